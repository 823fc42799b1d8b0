// The game as PGN: the seven-tag roster, TimeControl, the players' ratings where known,
// Variant for Chess960, SetUp/FEN for a set position, and the moves in SAN, numbered from the
// start position's move number. And a game read back from PGN text, for a review.
import {Chess, DEFAULT_POSITION} from "chess.js";
import {Game} from "./game.js";

function tag(name, value) {
    return `[${name} "${String(value).replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"]`;
}

function pgnDate(date) {
    const pad = (n) => String(n).padStart(2, "0");
    return `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`;
}

// Splits movetext into lines of at most 80 characters, as PGN export format asks.
function wrap(words) {
    const lines = [];
    let line = "";
    for (const word of words) {
        if (line && line.length + 1 + word.length > 80) {
            lines.push(line);
            line = word;
        } else {
            line = line ? `${line} ${word}` : word;
        }
    }
    if (line) {
        lines.push(line);
    }
    return lines.join("\n");
}

// SAN moves with their move numbers ("1.", or "1..." before a first move by black), counted
// from the move number of the FEN they start from.
export function numberedMoves(moves, startFen) {
    let number = Number(startFen.split(" ")[5]) || 1;
    const words = [];
    moves.forEach((move, index) => {
        if (move.color === "w") {
            words.push(`${number}.`);
        } else if (index === 0) {
            words.push(`${number}...`);
        }
        words.push(move.san);
        if (move.color === "b") {
            number++;
        }
    });
    return words;
}

const comment = (text) => `{ ${text.replace(/[{}]/g, "")} }`;

// The moves with a review's glyphs, comments and variations: a move number again for Black
// after a comment or a variation, as PGN export format asks.
function annotatedMoves(game, notes) {
    const words = [];
    if (notes.start) {
        words.push(comment(notes.start));
    }
    let number = Number(game.startFen.split(" ")[5]) || 1;
    let interrupted = true;
    game.moves.forEach((move, index) => {
        const note = notes.plies[index];
        const label = `${number}${move.color === "w" ? "." : "..."}`;
        if (move.color === "w" || interrupted) {
            words.push(label);
        }
        words.push(move.san);
        interrupted = false;
        if (note?.nag) {
            words.push(note.nag);
        }
        if (note?.comment) {
            words.push(comment(note.comment));
            interrupted = true;
        }
        if (note?.variation) {
            words.push("(", label, note.variation, ")");
            interrupted = true;
        }
        if (move.color === "b") {
            number++;
        }
    });
    return words;
}

/**
 * @param game {startFen, fromStart, chess960, moves: [{san, color}], ending}
 * @param info {white, black, whiteElo, blackElo, timeControl, date}
 * @param notes a review's, or null: {tags: [[name, value]], start (a comment on the start
 *     position), plies: [{nag, comment, variation (SAN)} | null] for each move}
 */
export function gamePgn(game, info, notes = null) {
    const result = game.ending ? game.ending.result : "*";
    const headers = [
        tag("Event", "Casual game"),
        tag("Site", "Tovek web page"),
        tag("Date", pgnDate(info.date)),
        tag("Round", "-"),
        tag("White", info.white),
        tag("Black", info.black),
        tag("Result", result),
        tag("TimeControl", info.timeControl)
    ];
    for (const [name, elo] of [["WhiteElo", info.whiteElo], ["BlackElo", info.blackElo]]) {
        if (elo) {
            headers.push(tag(name, elo));
        }
    }
    if (game.chess960) {
        headers.push(tag("Variant", "Chess960"));
    }
    if (!game.fromStart) {
        headers.push(tag("SetUp", "1"), tag("FEN", game.startFen));
    }
    if (game.ending) {
        headers.push(tag("Termination", game.ending.byTime ? "time forfeit" : "normal"));
    }
    for (const [name, value] of notes?.tags || []) {
        headers.push(tag(name, value));
    }
    const words = notes ? annotatedMoves(game, notes) : numberedMoves(game.moves, game.startFen);
    if (game.ending) {
        const last = words[words.length - 1];
        if (last?.startsWith("{")) {
            // Two comments in a row are more than some readers take: the reason joins the last.
            words[words.length - 1] = `${last.slice(0, -1).trimEnd()}; ${game.ending.reason} }`;
        } else {
            words.push(`{${game.ending.reason}}`);
        }
    }
    words.push(result);
    return `${headers.join("\n")}\n\n${wrap(words)}\n`;
}

/**
 * The first game of a PGN text: {game, headers}, or {error} with a sentence for the page.
 * The moves are replayed from the game's start position (its FEN tag, if any).
 */
export function readPgn(text) {
    const starts = [...text.matchAll(/^\s*\[Event /gm)].map((found) => found.index);
    const first = starts.length > 1 ? text.slice(0, starts[1]) : text;
    const chess = new Chess();
    try {
        chess.loadPgn(first);
    } catch (error) {
        return {error: `Not a game in PGN: ${error.message}`};
    }
    const headers = chess.getHeaders();
    const moves = chess.history({verbose: true});
    if (!moves.length) {
        return {error: "The PGN holds no moves to review."};
    }
    const game = Game.replay(moves[0].before || headers.FEN || DEFAULT_POSITION, moves.map((move) => move.lan));
    if (!game) {
        return {error: "The PGN's moves could not be replayed."};
    }
    // The result the PGN gives, where the board does not end the game itself.
    const result = headers.Result;
    if (!game.ending && ["1-0", "0-1", "1/2-1/2"].includes(result)) {
        const winner = result === "1-0" ? "w" : result === "0-1" ? "b" : undefined;
        game.ending = {result, reason: headers.Termination === "time forfeit" ? "time" : "as recorded", ...(winner ? {winner} : {})};
    }
    return {game, headers, comments: chess.getComments(), text: first};
}
