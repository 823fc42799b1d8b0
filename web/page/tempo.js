// The engine's tempo in a game. At the levels its reply comes after a pause such as a player
// of its rating would take on that clock: longer with a longer time control, a stronger level
// and a position with more moves to choose from, short in the opening and when the move is
// forced, never more than a small share of its clock. At full strength on a clock the page
// gives the engine a budget for each move from its own clock's time.

// The typical time a move takes in a game of 40 moves on a clock: base / 40 + increment.
const sharePerMove = (baseMs, incrementMs) => baseMs / 40 + incrementMs;

/**
 * The pause before a level's reply is shown, in ms (the search's own time counts toward it).
 * @param p {elo, eloRange {min, max}, baseMs, incrementMs, leftMs (the engine's clock),
 *     legalMoves, ply (of the game, from 0), inCheck, random (0 to 1)}
 */
export function replyPause({elo, eloRange, baseMs, incrementMs, leftMs, legalMoves, ply, inCheck, random}) {
    if (!baseMs) {
        return 0;
    }
    const span = eloRange && eloRange.max > eloRange.min ? eloRange.max - eloRange.min : 1;
    const strength = eloRange ? Math.min(1, Math.max(0, (elo - eloRange.min) / span)) : 0.5;
    // A player in blitz spends about half the typical share, a stronger one more of it.
    const typical = 0.5 * sharePerMove(baseMs, incrementMs) * (0.6 + 0.6 * strength);
    const choice = legalMoves <= 1 ? 0.15 : Math.min(1.6, Math.max(0.4, legalMoves / 30));
    const opening = ply < 10 ? 0.35 : 1;
    const check = inCheck ? 0.7 : 1;
    const pause = typical * choice * opening * check * (0.6 + 0.8 * random);
    return Math.round(Math.max(250, Math.min(pause, 0.05 * leftMs)));
}

/**
 * The full-strength engine's time for a move on a clock, in ms: a fiftieth of what is left
 * plus half the increment, halved for its first four moves, within 15% of what is left.
 * @param p {leftMs, incrementMs, engineMoves (made so far in the game)}
 */
export function moveBudget({leftMs, incrementMs, engineMoves}) {
    let budget = leftMs / 50 + incrementMs / 2;
    if (engineMoves < 4) {
        budget /= 2;
    }
    return Math.round(Math.max(50, Math.min(budget, 0.15 * leftMs)));
}

export const TEMPO_NOTE = "At the levels Tovek pauses before its reply about as a player of its rating would " +
    "on this clock (less in the opening, within 5% of its time); at full strength it spends a fiftieth of its " +
    "clock and half the increment on a move (half that on its first four).";
