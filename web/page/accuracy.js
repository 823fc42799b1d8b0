// Each side's accuracy in a reviewed game, from the winning chances, as the big sites publish
// it: for each move, 103.1668 × e^(−0.04354 × drop) − 3.1669, where drop is how far the move
// lowered its side's winning chances (percentage points, from the position before it to the one
// after it, by the engine's scores; 0 when they rose), kept within 0 to 100; a side's accuracy
// is the average over its moves.
import {whiteChance} from "./score.js";

export const ACCURACY_FORMULA = "Accuracy: for each move, 103.1668 × e^(−0.04354 × d) − 3.1669, kept " +
    "within 0 to 100, where d is how many percentage points the move lowered its side's winning chances " +
    "(by the engine's scores before and after it; 0 when they rose); a side's accuracy is the average over its moves.";

export function moveAccuracy(drop) {
    const value = 103.1668 * Math.exp(-0.04354 * Math.max(0, drop)) - 3.1669;
    return Math.min(100, Math.max(0, value));
}

/**
 * @param moves [{color}] the game's moves
 * @param positions [{score}] each position's score from White's side, the start's first
 * @returns {w, b}: each side's accuracy in percent, null for a side without a move
 */
export function accuracies(moves, positions) {
    const sums = {w: 0, b: 0};
    const counts = {w: 0, b: 0};
    moves.forEach((move, index) => {
        const before = whiteChance(positions[index].score);
        const after = whiteChance(positions[index + 1].score);
        const drop = move.color === "w" ? before - after : after - before;
        sums[move.color] += moveAccuracy(drop);
        counts[move.color]++;
    });
    return {w: counts.w ? sums.w / counts.w : null, b: counts.b ? sums.b / counts.b : null};
}
