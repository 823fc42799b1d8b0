// Learning from the mistakes of a reviewed game: for one side's inaccuracies, mistakes and
// blunders, one after the other, the position before the move is shown and the person looks
// for a better move on the board. A move within a few points of the engine's best (its winning
// chances, by a search of the position after it) is accepted, and the engine's best shown after
// it; the move played, or one that loses more, is refused. A hint shows first the piece, then
// the move; "Show the solution" shows the move. Those found are counted.
import {Chess} from "chess.js";
import {COLOR_NAME} from "./game.js";
import {scorePosition} from "./review.js";
import {whiteChance} from "./score.js";

// A try is right when it keeps the side's winning chances within this many points of the best.
export const ACCEPT_POINTS = 5;
// The search of the position after a try.
export const TRY_NODES = 100000;

const PIECE_NAME = {p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king"};
const chanceOf = (color, score) => (color === "w" ? whiteChance(score) : 100 - whiteChance(score));

export class Learning {
    /** @param ctx {state, engine, board, $, render(), layout} */
    constructor(ctx) {
        this.ctx = ctx;
        const {$} = ctx;
        $("learn-start").addEventListener("click", () => this.start($("learn-side").value));
        $("learn-hint").addEventListener("click", () => this.hint());
        $("learn-solution").addEventListener("click", () => this.solution());
        $("learn-next").addEventListener("click", () => this.next());
        $("learn-stop").addEventListener("click", () => this.stop());
    }

    get active() {
        return Boolean(this.ctx.state.learning);
    }

    start(color) {
        const {state, $} = this.ctx;
        const review = state.review;
        if (!review || state.mode === "playing") {
            return;
        }
        const items = review.marks.map((mark, ply) => (mark && review.game.moves[ply - 1].color === color ? ply : null))
            .filter((ply) => ply !== null);
        if (!items.length) {
            $("review-message").textContent = `${COLOR_NAME[color]} made no inaccuracy, mistake or blunder to learn from.`;
            return;
        }
        this.ctx.analysis.cancel();
        $("review-message").textContent = "";
        state.learning = {color, items, index: 0, found: 0, hints: 0, solved: false, checking: false};
        this.ctx.board.orient(color);
        $("learn-panel").hidden = false;
        $("review-result").hidden = true;
        this.showItem();
    }

    current() {
        const {state} = this.ctx;
        const learning = state.learning;
        const ply = learning.items[learning.index];
        const review = state.review;
        return {learning, ply, review, move: review.game.moves[ply - 1], mark: review.marks[ply],
            best: review.positions[ply - 1].best, bestScore: review.positions[ply - 1].score};
    }

    showItem() {
        const {state, board, $} = this.ctx;
        const {learning, ply, review, move, mark} = this.current();
        learning.hints = 0;
        learning.solved = false;
        learning.checking = false;
        state.game = review.game;
        state.mode = "free";
        state.view = ply - 1;
        state.preview = null;
        board.showHint(null);
        const number = `${move.before.split(" ")[5]}${move.color === "w" ? "." : "..."}`;
        $("learn-prompt").textContent = `${number} ${move.san} was ${mark.kind === "inaccuracy" ? "an" : "a"} ` +
            `${mark.kind}. Find a better move for ${COLOR_NAME[move.color]}.`;
        this.feedback("", "");
        this.buttons();
        this.ctx.render();
        this.ctx.layout.boardIntoView();
    }

    feedback(text, verdict) {
        const element = this.ctx.$("learn-feedback");
        element.textContent = text;
        element.dataset.verdict = verdict;
    }

    buttons() {
        const {$} = this.ctx;
        const learning = this.ctx.state.learning;
        const done = learning.index >= learning.items.length;
        $("learn-hint").hidden = done || learning.solved;
        $("learn-solution").hidden = done || learning.solved;
        $("learn-hint").disabled = learning.checking || learning.hints >= 2;
        $("learn-solution").disabled = learning.checking;
        $("learn-next").hidden = done || !learning.solved;
        $("learn-next").textContent = learning.index + 1 < learning.items.length ? "Next mistake" : "Finish";
        const total = learning.items.length;
        $("learn-count").textContent = `Found ${learning.found} of ${total}; ` +
            `${Math.min(learning.index + (learning.solved ? 1 : 0), total)} of ${total} done.`;
    }

    // Whether the board takes the person's moves now, and for which side.
    inputColor() {
        const learning = this.ctx.state.learning;
        if (!learning || learning.solved || learning.checking || learning.index >= learning.items.length) {
            return null;
        }
        return learning.color;
    }

    // A move tried on the board or typed: true when it was taken for judging.
    async tryMove(wanted) {
        const {state, engine} = this.ctx;
        if (!this.inputColor()) {
            return false;
        }
        const {learning, ply, review, move, bestScore, best} = this.current();
        const game = review.game;
        const chess = new Chess(game.fenAfter(ply - 1));
        let tried;
        try {
            tried = chess.move(typeof wanted === "string" && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(wanted)
                ? {from: wanted.slice(0, 2), to: wanted.slice(2, 4), promotion: wanted[4]} : wanted);
        } catch {
            return false;
        }
        const color = move.color;
        const bestChance = chanceOf(color, bestScore);
        if (tried.lan === move.lan) {
            this.feedback(`${tried.san} is the move played: look for a better one.`, "wrong");
            this.ctx.render();
            return true;
        }
        let chance = bestChance;
        if (tried.lan !== best) {
            learning.checking = true;
            state.preview = {fen: tried.after, lastMove: tried, text: `Your try ${tried.san}`};
            this.feedback(`Checking ${tried.san}…`, "");
            this.buttons();
            this.ctx.render();
            const judged = await scorePosition(engine, game.fromStart ? null : game.startFen,
                [...game.uciMoves().slice(0, ply - 1), tried.lan], TRY_NODES);
            if (state.learning !== learning || learning.items[learning.index] !== ply) {
                return true;
            }
            learning.checking = false;
            state.preview = null;
            if (!judged) {
                this.feedback("The engine stopped before judging the move; try again.", "wrong");
                this.buttons();
                this.ctx.render();
                return true;
            }
            chance = chanceOf(color, judged.score);
        }
        const bestSan = review.positions[ply - 1].bestSan || best;
        if (bestChance - chance <= ACCEPT_POINTS) {
            learning.solved = true;
            learning.found++;
            this.feedback(`Right: ${tried.san} keeps ${COLOR_NAME[color]}'s winning chances at ${chance.toFixed(0)}% ` +
                `(the engine's best: ${bestSan}, the green arrow).`, "right");
            state.view = ply - 1;
        } else {
            this.feedback(`${tried.san} is no better: ${COLOR_NAME[color]}'s winning chances ${chance.toFixed(0)}% ` +
                `against ${bestChance.toFixed(0)}% with the best move. Try again.`, "wrong");
        }
        this.ctx.board.showHint(null);
        this.buttons();
        this.ctx.render();
        return true;
    }

    // First the piece to move, then the move itself.
    hint() {
        const {board} = this.ctx;
        const {learning, best, review, ply} = this.current();
        if (learning.solved || !best) {
            return;
        }
        learning.hints = Math.min(2, learning.hints + 1);
        const from = best.slice(0, 2);
        if (learning.hints === 1) {
            const piece = new Chess(review.game.fenAfter(ply - 1)).get(from);
            board.showHint(from);
            this.feedback(`Hint: move the ${PIECE_NAME[piece?.type] || "piece"} on ${from}.`, "");
        } else {
            this.feedback("Hint: the move is the orange arrow.", "");
        }
        this.buttons();
        this.ctx.renderOverlay();
    }

    solution() {
        const {learning, review, ply, best} = this.current();
        if (learning.solved || learning.checking) {
            return;
        }
        learning.solved = true;
        learning.hints = 0;
        this.ctx.board.showHint(null);
        this.feedback(`The solution: ${review.positions[ply - 1].bestSan || best} (the green arrow).`, "");
        this.buttons();
        this.ctx.render();
    }

    next() {
        const {state, $} = this.ctx;
        const learning = state.learning;
        learning.index++;
        if (learning.index < learning.items.length) {
            this.showItem();
            return;
        }
        learning.solved = false;
        $("learn-prompt").textContent = `Done: you found ${learning.found} of ${learning.items.length}.`;
        this.feedback("", "");
        this.ctx.board.showHint(null);
        this.buttons();
        this.ctx.render();
    }

    stop() {
        const {state, $} = this.ctx;
        if (!state.learning) {
            return;
        }
        const learning = state.learning;
        state.learning = null;
        state.preview = null;
        if (learning.checking) {
            this.ctx.engine.cancel();
        }
        this.ctx.board.showHint(null);
        $("learn-panel").hidden = true;
        $("review-result").hidden = !state.review;
        this.ctx.render();
    }

    // The best move as an arrow once solved, or as the second hint.
    arrows() {
        const learning = this.ctx.state.learning;
        if (!learning || learning.index >= learning.items.length || this.ctx.state.preview) {
            return [];
        }
        const {best} = this.current();
        if (!best || !(learning.solved || learning.hints >= 2)) {
            return [];
        }
        return [{from: best.slice(0, 2), to: best.slice(2, 4), kind: learning.solved ? "better" : "hint"}];
    }
}
