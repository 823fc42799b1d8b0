// A review written into its game's PGN, and read back from one: each position's evaluation as
// a comment ([%eval 0.35], [%eval #-3] from White's side; none for a position where the side to
// move is mated), each inaccuracy, mistake and blunder as its standard glyph ($6, $2, $4) with
// the better move as a variation, and the accuracy of each side in tags (WhiteAccuracy,
// BlackAccuracy) and in the Annotator tag with the search that judged.
import {Chess} from "chess.js";
import {matedScore} from "./score.js";

export const GLYPHS = {inaccuracy: "$6", mistake: "$2", blunder: "$4"};
const KIND_OF_GLYPH = {$6: "inaccuracy", $2: "mistake", $4: "blunder", "?!": "inaccuracy", "?": "mistake", "??": "blunder"};

export function evalText(score) {
    if (score.kind === "mate") {
        return `#${score.value}`;
    }
    return (score.value / 100).toFixed(2);
}

/**
 * The notes for gamePgn (pgn.js) from a review {positions, marks, accuracy, annotator}.
 */
export function reviewNotes(review) {
    const evalComment = (position) =>
        (position.score.kind === "mate" && position.score.value === 0 ? null : `[%eval ${evalText(position.score)}]`);
    const tags = [["Annotator", review.annotator]];
    for (const [color, name] of [["w", "WhiteAccuracy"], ["b", "BlackAccuracy"]]) {
        if (review.accuracy[color] !== null) {
            tags.push([name, review.accuracy[color].toFixed(1)]);
        }
    }
    return {
        tags,
        start: evalComment(review.positions[0]),
        plies: review.positions.slice(1).map((position, index) => {
            const mark = review.marks[index + 1];
            return {
                nag: mark ? GLYPHS[mark.kind] : null,
                comment: evalComment(position),
                variation: mark ? mark.better : null
            };
        })
    };
}

// Reads "[%eval 0.35]" or "[%eval #-3]" in a comment: a score from White's side, or null.
export function readEval(text) {
    const found = /\[%eval\s+(#?)(-?\d+(?:\.\d+)?)\s*\]/.exec(text || "");
    if (!found) {
        return null;
    }
    return found[1] ? {kind: "mate", value: Number(found[2])} : {kind: "cp", value: Math.round(Number(found[2]) * 100)};
}

/**
 * The main line's glyphs and each variation's first move, from PGN movetext: for each ply,
 * {kind (from $6 $2 $4 or ?! ? ??) or null, variation (SAN) or null}.
 */
export function readMarks(text) {
    const body = text.split(/\r?\n/).filter((line) => !/^\s*\[/.test(line)).join("\n");
    const plies = [];
    let depth = 0;
    let awaitingFirst = false;
    const tokens = body.match(/\{[^}]*\}|;[^\n]*|\(|\)|\$\d+|[^\s(){};]+/g) || [];
    for (const token of tokens) {
        if (token.startsWith("{") || token.startsWith(";")) {
            continue;
        }
        if (token === "(") {
            depth++;
            awaitingFirst = depth === 1;
            continue;
        }
        if (token === ")") {
            depth = Math.max(0, depth - 1);
            continue;
        }
        if (/^\d+\.*$/.test(token) || /^(1-0|0-1|1\/2-1\/2|\*)$/.test(token)) {
            continue;
        }
        const last = plies.at(-1);
        if (token.startsWith("$")) {
            if (depth === 0 && last && KIND_OF_GLYPH[token]) {
                last.kind = KIND_OF_GLYPH[token];
            }
            continue;
        }
        const move = token.replace(/^\d+\.+/, "");
        const suffix = /[?!]+$/.exec(move)?.[0];
        if (depth === 0) {
            plies.push({kind: suffix ? KIND_OF_GLYPH[suffix] || null : null, variation: null});
        } else if (depth === 1 && awaitingFirst && last) {
            last.variation = move.replace(/[?!]+$/, "");
            awaitingFirst = false;
        }
    }
    return plies;
}

/**
 * A review read back from an annotated PGN: {positions, accuracy} when every position has its
 * evaluation (a mated side's needs none), else null. `game` is the game read from it (pgn.js).
 */
export function readReview(text, game, headers, comments) {
    const byFen = new Map(comments.map(({fen, comment}) => [fen, comment]));
    const marks = readMarks(text);
    const positions = [];
    for (let ply = 0; ply <= game.moves.length; ply++) {
        const fen = game.fenAfter(ply);
        const chess = new Chess(fen);
        let score = readEval(byFen.get(fen));
        if (!score && chess.isCheckmate()) {
            score = matedScore(chess.turn());
        }
        if (!score) {
            return null;
        }
        // The best move: the variation for a marked move, else the move played.
        const next = game.moves[ply];
        const mark = marks[ply];
        let best = null;
        let bestSan = null;
        if (next) {
            bestSan = mark?.kind && mark.variation ? mark.variation : next.san;
            try {
                best = new Chess(fen).move(bestSan).lan;
            } catch {
                best = next.lan;
                bestSan = next.san;
            }
        }
        positions.push({score, best, bestSan});
    }
    const accuracy = {w: headers.WhiteAccuracy ? Number(headers.WhiteAccuracy) : null,
        b: headers.BlackAccuracy ? Number(headers.BlackAccuracy) : null};
    return {positions, accuracy, annotator: headers.Annotator || null};
}
