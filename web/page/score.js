// Scores as the page shows them: from White's side, in pawns or as "#n" for a mate, and as
// White's winning chances, which the evaluation bar, the graph and the review's thresholds use
// so that a pawn counts for more in a level position than in a won one.

// The engine's score {kind: "cp" | "mate", value} is from the side to move's view.
export function whiteScore(score, turn) {
    return turn === "w" ? score : {kind: score.kind, value: -score.value};
}

// The score of a position where `color` is checkmated, from White's view.
export function matedScore(color) {
    return {kind: "mate", value: 0, mated: color};
}

export function scoreText(score) {
    if (score.kind === "mate") {
        return score.value === 0 ? `${score.mated === "w" ? "0-1" : "1-0"} mate` : `#${score.value}`;
    }
    const pawns = score.value / 100;
    return `${pawns > 0 ? "+" : ""}${pawns.toFixed(2)}`;
}

// A mate counts as this many centipawns: a certain win, or a certain loss.
const MATE_CP = 10000;
// The logistic curve that turns centipawns into winning chances (50 at 0, about 73 at +3).
const SLOPE = 0.00368208;

export function centipawns(score) {
    if (score.kind === "mate") {
        const whiteWins = score.value === 0 ? score.mated === "b" : score.value > 0;
        return whiteWins ? MATE_CP : -MATE_CP;
    }
    return score.value;
}

// White's winning chances in percent, 0 to 100.
export function whiteChance(score) {
    return 100 / (1 + Math.exp(-SLOPE * centipawns(score)));
}
