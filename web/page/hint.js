// A hint in a casual game: the engine's best move for the person at the live position, first
// only its piece (a circle on it), then the move itself (an arrow). The move the person plays
// after a hint is noted as such in the game's PGN.
import {FULL_STRENGTH_OPTIONS} from "./levels.js";

export const HINT_NODES = 200000;
const PIECE_NAME = {p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king"};

export class Hint {
    /** @param ctx {state, engine, board, $, render(), renderOverlay()} */
    constructor(ctx) {
        this.ctx = ctx;
        // {game, ply, best (UCI), shown: 1 the piece, 2 the move}, while a hint stands
        this.current = null;
        this.thinking = false;
    }

    // The person's turn at the live position of a game against the engine.
    available() {
        const {state} = this.ctx;
        return state.mode === "playing" && !state.enginePlays && !state.paused &&
            state.game.turn === state.human && state.view === state.game.moves.length;
    }

    async ask() {
        const {state, engine, board, $} = this.ctx;
        if (!this.available() || this.thinking) {
            return;
        }
        const game = state.game;
        const ply = game.moves.length;
        if (this.current && this.current.game === game && this.current.ply === ply) {
            this.current.shown = 2;
            state.hints[ply] = "the move";
            $("move-message").textContent = `Hint: ${this.current.san}, the arrow on the board.`;
            this.ctx.render();
            return;
        }
        this.thinking = true;
        $("move-message").textContent = "Hint: Tovek is looking for your best move…";
        this.ctx.render();
        engine.setOptions({...FULL_STRENGTH_OPTIONS, MultiPV: 1});
        const best = await engine.go(game.fromStart ? null : game.startFen, game.uciMoves(), `nodes ${HINT_NODES}`, () => {},
            game.chess960);
        this.thinking = false;
        if (!best || game !== state.game || game.moves.length !== ply || state.mode !== "playing") {
            if (game === state.game) {
                $("move-message").textContent = "";
                this.ctx.render();
            }
            return;
        }
        const chess = game.rulesAt(game.fenAfter(ply));
        const from = best.slice(0, 2);
        const piece = chess.get(from);
        let san = best;
        try {
            san = chess.move({from, to: best.slice(2, 4), promotion: best[4] || "q"}).san;
        } catch {
            // An engine move the rules library refuses is shown as the engine wrote it.
        }
        this.current = {game, ply, best, san, shown: 1};
        state.hints[ply] = "the piece";
        board.showHint(from);
        $("move-message").textContent = `Hint: move the ${PIECE_NAME[piece?.type] || "piece"} on ${from}. Ask again for the move.`;
        this.ctx.render();
    }

    // The hint's arrow, once the move is shown, while its position is the one on the board.
    arrows() {
        const {state} = this.ctx;
        const hint = this.current;
        if (!hint || hint.shown < 2 || hint.game !== state.game || state.view !== hint.ply || state.game.moves.length !== hint.ply) {
            return [];
        }
        return [{from: hint.best.slice(0, 2), to: hint.best.slice(2, 4), kind: "hint"}];
    }

    // After the move it was for, or a new game: the hint goes.
    clear() {
        if (this.current) {
            this.current = null;
            this.ctx.board.showHint(null);
        }
    }
}

// The PGN's notes for the moves played after a hint, or null when there were none.
export function hintNotes(game, hints) {
    if (!hints || !Object.keys(hints).length) {
        return null;
    }
    return {
        tags: [],
        start: null,
        plies: game.moves.map((_, ply) => (hints[ply] ? {comment: `played after a hint (${hints[ply]})`} : null))
    };
}
