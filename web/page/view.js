// Shows the page's state: the board with its marks, arrows and evaluation bar, the clocks, the
// game's status, the opening and the moves, the PGN, and which buttons can be used.
import {chess960Number} from "./chess960.js";
import {formatClock} from "./clocks.js";
import {ENGINE_STATE} from "./engine.js";
import {showEvalBar} from "./evalbar.js";
import {COLOR_NAME} from "./game.js";
import {renderChess960Start, renderMoves, renderOpening} from "./movelist.js";
import {reviewNotes} from "./annotations.js";
import {hintNotes} from "./hint.js";
import {gamePgn} from "./pgn.js";
import {reviewShown, viewedFen} from "./state.js";

export class View {
    /** @param ctx {state, engine, board, clocks, openings, analysis, reviews, $} */
    constructor(ctx) {
        this.ctx = ctx;
    }

    statusText() {
        const {state, engine} = this.ctx;
        const game = state.game;
        if (state.mode === "over") {
            return game.describeEnding();
        }
        if (state.mode === "playing") {
            if (state.view < game.moves.length) {
                return `Looking back at ${this.plyName(state.view)}; the game goes on (End: back to it)`;
            }
            if (state.paused) {
                return "Waiting for the engine to start: the game and its clocks go on with it";
            }
            if (game.turn === state.human) {
                const waiting = state.timeControl.baseMs && game.moves.length < 2 ? "; the clocks start after each side's first move" : "";
                return `Your move (${COLOR_NAME[state.human]})${waiting}`;
            }
            if (state.enginePlays) {
                return "Tovek is thinking…";
            }
            return engine.state === ENGINE_STATE.loading
                ? "Waiting for the engine to start" : "Waiting for the engine: restart it if it has ended";
        }
        if (reviewShown(state) || this.ctx.reviews.running) {
            // A review keeps its game's players and result in view.
            const {white, black} = state.players;
            return `${white || "?"} – ${black || "?"}: ${game.describeEnding() || "unfinished"}`;
        }
        const ending = state.view === game.moves.length ? game.describeEnding() : "";
        return ending || `Free board: ${COLOR_NAME[game.rulesAt(viewedFen(state)).turn()]} to move`;
    }

    // "the start" or "move 12" (the position after White's 12th) or "12..." (after Black's).
    plyName(ply) {
        const game = this.ctx.state.game;
        if (ply === 0) {
            return "the start";
        }
        const move = game.moves[ply - 1];
        const number = move.before.split(" ")[5];
        return `${number}${move.color === "w" ? "." : "..."} ${move.san}`;
    }

    render() {
        const {state, board, $} = this.ctx;
        const game = state.game;
        const fen = viewedFen(state);
        const preview = state.preview;
        const shown = game.rulesAt(preview ? preview.fen : fen);
        const last = preview ? preview.lastMove : state.view > 0 ? game.moves[state.view - 1] : null;
        const king = shown.inCheck() ? shown.findPiece({type: "k", color: shown.turn()})[0] : null;
        board.show(shown.fen(), last, king);
        if (preview) {
            board.blockInput();
        } else if (state.learning) {
            const color = this.ctx.learning.inputColor();
            if (color) {
                board.allowInput(color);
            } else {
                board.blockInput();
            }
        } else if (state.mode === "playing") {
            if (game.turn === state.human && state.view === game.moves.length && !state.paused) {
                board.allowInput(state.human);
            } else {
                board.blockInput();
            }
        } else {
            board.allowInput("both");
        }
        $("preview").hidden = !preview;
        $("preview-text").textContent = preview ? preview.text : "";
        $("game-status").textContent = this.statusText();
        $("game-status").dataset.result = state.mode === "over" && game.ending ? game.ending.result : "";
        if (document.activeElement !== $("fen-input")) {
            $("fen-input").value = fen;
        }
        const review = reviewShown(state) ? state.review : null;
        $("pgn").value = gamePgn(game, state.players, review ? reviewNotes(review) : hintNotes(game, state.hints));
        renderMoves($("moves"), state, review);
        if (game.chess960) {
            renderChess960Start($("opening"), chess960Number(game.startFen));
        } else {
            renderOpening($("opening"), this.ctx.openings.reached((ply) => game.fenAfter(ply), state.view));
        }
        this.showClocks(this.ctx.clocks.remaining());
        this.renderOverlay();
        this.ctx.reviews.showPosition();
        this.ctx.navigation.update();
        this.ctx.gameEnd.show(state);
        this.updateButtons();
    }

    // The arrows and the evaluation bar: the analysis's for its position, else the review's
    // (the better move than the one played, beside it), or a hint while learning.
    renderOverlay() {
        const {state, board, analysis, $} = this.ctx;
        let arrows = analysis.arrows();
        if (state.mode === "playing") {
            arrows = this.ctx.hint.arrows();
        } else if (state.learning) {
            arrows = this.ctx.learning.arrows();
        } else if (!arrows.length && reviewShown(state) && !state.preview && state.view > 0) {
            const mark = state.review.marks[state.view];
            const best = state.review.positions[state.view - 1].best;
            if (mark && best) {
                arrows = [{from: best.slice(0, 2), to: best.slice(2, 4), kind: "better"}];
            }
        }
        board.showArrows(arrows);
        let score = analysis.score();
        if (!score && reviewShown(state) && !state.preview) {
            score = state.review.positions[state.view].score;
        }
        showEvalBar($("eval-bar"), score);
    }

    showClocks(left) {
        const {state, board, clocks, $} = this.ctx;
        const top = board.orientation === "w" ? "b" : "w";
        const timed = state.timeControl && state.timeControl.baseMs;
        for (const [id, color] of [["clock-top", top], ["clock-bottom", top === "w" ? "b" : "w"]]) {
            const clock = $(id);
            const name = state.players[color === "w" ? "white" : "black"];
            clock.querySelector(".clock-name").textContent = name && name !== "?" ? `${COLOR_NAME[color]}: ${name}` : COLOR_NAME[color];
            clock.querySelector(".clock-time").textContent = timed ? formatClock(left[color]) : "";
            clock.dataset.color = color;
            clock.classList.toggle("running", clocks.running === color);
            clock.classList.toggle("low", Boolean(timed) && left[color] < 10000);
        }
    }

    updateButtons() {
        const {state, engine, analysis, reviews, $} = this.ctx;
        const playing = state.mode === "playing";
        const usable = engine.state !== ENGINE_STATE.ended && engine.state !== ENGINE_STATE.failed;
        $("take-back").disabled = !playing;
        $("resign").disabled = !playing;
        const personsTurn = this.ctx.hint.available() && engine.state === ENGINE_STATE.ready;
        $("hint").disabled = !personsTurn || this.ctx.hint.thinking || this.ctx.play.judgingDraw;
        $("offer-draw").disabled = !personsTurn || this.ctx.hint.thinking || this.ctx.play.judgingDraw;
        // Analysis and review read standard chess only.
        const chess960 = state.game.chess960;
        for (const note of document.querySelectorAll(".chess960-note")) {
            note.hidden = !chess960;
        }
        $("analyse").disabled = playing || chess960 || analysis.active || reviews.running || engine.state !== ENGINE_STATE.ready;
        $("stop").disabled = !analysis.active;
        $("play-best").disabled = playing || analysis.active || !analysis.bestMove;
        $("new-game").disabled = !usable;
        $("review-game").disabled = playing || chess960 || reviews.running || !usable || state.game.moves.length === 0;
        $("review-this").disabled = chess960;
        $("review-this").title = chess960 ? "Review is not offered for Chess960 games" : "";
        $("review-pgn-start").disabled = playing || reviews.running || !usable;
        $("review-file").disabled = playing || reviews.running || !usable;
    }
}
