// The review of a game: the engine searches every position of it for a fixed number of nodes,
// and each move is judged by how much it lowered its side's winning chances against the
// engine's best move there. No page elements here: reviewpanel.js shows it.
import {Chess} from "chess.js";
import {FULL_STRENGTH_OPTIONS} from "./levels.js";
import {matedScore, whiteChance, whiteScore} from "./score.js";

// Enough for the deep search's sound verdict on a move (about a quarter of a second of it on a
// desktop processor), and few enough that a 40-move game takes well under a minute in a browser.
export const REVIEW_NODES = 200000;

// How far a move lowered its side's winning chances (percentage points, 0 to 100), from the
// engine's best move there to the move played. The largest that applies.
export const JUDGEMENTS = [
    {kind: "blunder", drop: 30, sign: "??", label: "Blunder"},
    {kind: "mistake", drop: 20, sign: "?", label: "Mistake"},
    {kind: "inaccuracy", drop: 10, sign: "?!", label: "Inaccuracy"}
];

const sanOf = (fen, uci) => {
    try {
        return new Chess(fen).move({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]}).san;
    } catch {
        return null;
    }
};

// A position where the game is over needs no search: a mate, or a draw the board shows.
function finalScore(chess) {
    if (chess.isCheckmate()) {
        return matedScore(chess.turn());
    }
    if (chess.isStalemate() || chess.isInsufficientMaterial() || chess.isThreefoldRepetition() ||
        chess.isDrawByFiftyMoves()) {
        return {kind: "cp", value: 0};
    }
    return null;
}

/**
 * The engine's score (from White's side) and best move for one position, reached from the
 * game's start (`startFen`, null for the initial position) by `uciMoves`; null when cancelled.
 */
export async function scorePosition(engine, startFen, uciMoves, nodes) {
    const chess = new Chess(startFen || undefined);
    for (const uci of uciMoves) {
        chess.move({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]});
    }
    const over = finalScore(chess);
    if (over) {
        return {score: over, best: null};
    }
    engine.setOptions({...FULL_STRENGTH_OPTIONS, MultiPV: 1});
    const infos = [];
    const best = await engine.go(startFen, uciMoves, `nodes ${nodes}`, (info) => infos.push(info));
    if (best === null) {
        return null;
    }
    const info = infos.findLast((line) => line.pv[0] === best) || infos.at(-1);
    return {score: info ? whiteScore(info.score, chess.turn()) : {kind: "cp", value: 0}, best};
}

/**
 * Searches the positions of a game, from its last move back to its start, so that each search
 * finds in the engine's table what the searches after it learnt about the line the game took:
 * for each, the score from White's side and the engine's best move (UCI and SAN; null where the
 * game is over). `progress(done, total)` follows each position. Resolves with the positions in
 * the game's order, or null when `token.cancelled` was set (the engine's search is cancelled
 * with it) or the engine ended.
 */
export async function searchPositions(engine, game, nodes, progress, token) {
    const uci = game.uciMoves();
    const positions = new Array(uci.length + 1);
    engine.setOptions({...FULL_STRENGTH_OPTIONS, MultiPV: 1});
    for (let ply = uci.length; ply >= 0; ply--) {
        if (token.cancelled) {
            return null;
        }
        const fen = game.fenAfter(ply);
        const chess = new Chess(fen);
        const over = finalScore(chess);
        if (over && (ply === uci.length || chess.isCheckmate() || chess.isStalemate())) {
            positions[ply] = {score: over, best: null, bestSan: null};
        } else {
            const infos = [];
            const best = await engine.go(game.fromStart ? null : game.startFen, uci.slice(0, ply),
                `nodes ${nodes}`, (info) => infos.push(info));
            if (best === null || token.cancelled) {
                return null;
            }
            // The score of the move the engine chose, from its latest line that starts with it.
            const info = infos.findLast((line) => line.pv[0] === best) || infos.at(-1);
            const score = info ? whiteScore(info.score, chess.turn()) : {kind: "cp", value: 0};
            positions[ply] = {score, best, bestSan: sanOf(fen, best)};
        }
        progress(uci.length + 1 - ply, uci.length + 1);
    }
    return positions;
}

// The winning chances of `color` in a position scored from White's side.
const chanceOf = (color, score) => (color === "w" ? whiteChance(score) : 100 - whiteChance(score));

/**
 * Judges each move of a game from its positions' scores: marks[ply] is null, or {kind, sign,
 * label, better (SAN), drop}; counts[color][kind] adds them up for each side.
 */
export function judgeMoves(game, positions) {
    const marks = [null];
    const counts = {w: {}, b: {}};
    for (const color of ["w", "b"]) {
        for (const {kind} of JUDGEMENTS) {
            counts[color][kind] = 0;
        }
    }
    game.moves.forEach((move, index) => {
        const before = positions[index];
        const after = positions[index + 1];
        const drop = chanceOf(move.color, before.score) - chanceOf(move.color, after.score);
        const judgement = before.best && before.best !== move.lan
            ? JUDGEMENTS.find((candidate) => drop >= candidate.drop) : null;
        if (judgement) {
            marks.push({...judgement, better: before.bestSan || before.best, drop});
            counts[move.color][judgement.kind]++;
        } else {
            marks.push(null);
        }
    });
    return {marks, counts};
}
