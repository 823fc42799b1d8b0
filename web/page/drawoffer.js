// A draw offered to the engine. It answers as a player would: by how it judges the position
// (a short search of its own, from its side) and by the move number: no draw in the opening,
// none when it stands better.
export const DRAW_FROM_MOVE = 20;
// The engine takes the draw when its own score is below this, in centipawns.
export const DRAW_BELOW_CENTIPAWNS = 25;
// The search that judges the offer: the engine at full strength, briefly.
export const DRAW_JUDGING_NODES = 100000;

/**
 * @param score the engine's score from its own side: {kind: "cp" | "mate", value}, or null
 * @param moveNumber the game's move number now
 * @returns {accepted, reason}: reason a sentence for the page
 */
export function answerDraw(score, moveNumber) {
    if (moveNumber < DRAW_FROM_MOVE) {
        return {accepted: false, reason: `Tovek declines the draw: it is only move ${moveNumber}; ask again from move ${DRAW_FROM_MOVE}.`};
    }
    if (!score) {
        return {accepted: false, reason: "Tovek declines the draw: it could not judge the position."};
    }
    const better = score.kind === "mate" ? score.value > 0 : score.value >= DRAW_BELOW_CENTIPAWNS;
    if (better) {
        const judged = score.kind === "mate" ? `a mate in ${score.value}` : `${(score.value / 100).toFixed(2)} for itself`;
        return {accepted: false, reason: `Tovek declines the draw: it judges the position ${judged}.`};
    }
    return {accepted: true, reason: "Tovek accepts the draw."};
}
