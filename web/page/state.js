// What the page holds: the game on the board and how it is shown, the game against the engine
// if one is played, and what the analysis and the review attach to the positions.
import {Game} from "./game.js";
import {FULL_STRENGTH} from "./levels.js";

export function createState() {
    return {
        game: new Game(),
        view: 0, // plies of the game shown on the board
        mode: "free", // "free": moves for both sides; "playing": a game against the engine; "over"
        human: "w",
        timeControl: null,
        level: FULL_STRENGTH,
        players: {white: "?", black: "?", timeControl: "-", date: new Date()},
        enginePlays: false,
        // A game taken up from an earlier visit, waiting for the engine to start
        paused: false,
        // A position from an analysis line shown on the board instead: {fen, lastMove, text}
        preview: null,
        // The review of the game on the board, when there is one: see review.js
        review: null,
        // Learning from the review's mistakes, while it goes on: see learn.js
        learning: null,
        // The plies of the game against the engine played after a hint: "the piece" or "the move"
        hints: {}
    };
}

export const viewedFen = (state) => state.game.fenAfter(state.view);

export const viewedChess = (state) => state.game.rulesAt(viewedFen(state));

// The review's findings apply while its game is the one on the board.
export const reviewShown = (state) => Boolean(state.review && state.review.game === state.game);
