// The end of a game against the engine: a panel with the result and why (mate, resignation,
// time, repetition, stalemate, the fifty-move rule, too little material), and what to do next:
// a rematch with the sides swapped, a review of the game, or its PGN as a file.
import {COLOR_NAME} from "./game.js";

// "You won", "Tovek won" or "Draw", for the person's side.
export function verdict(ending, human) {
    if (!ending.winner) {
        return "Draw";
    }
    return ending.winner === human ? "You won" : "Tovek won";
}

export class GameEnd {
    /**
     * @param $ the page's element lookup
     * @param actions {rematch(), review(), download()}
     */
    constructor($, actions) {
        this.$ = $;
        $("rematch").addEventListener("click", () => actions.rematch());
        $("review-this").addEventListener("click", () => actions.review());
        $("download-this").addEventListener("click", () => actions.download());
    }

    /** Shows the panel for a game over, or hides it (`state` as state.js makes it). */
    show(state) {
        const ending = state.mode === "over" ? state.game.ending : null;
        this.$("game-over").hidden = !ending;
        if (!ending) {
            return;
        }
        this.$("game-over-result").textContent = verdict(ending, state.human);
        const how = ending.winner ? `${COLOR_NAME[ending.winner]} wins` : "draw";
        this.$("game-over-reason").textContent = `${ending.result}: ${how} (${ending.reason})`;
    }
}
