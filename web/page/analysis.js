// Analysis of the position shown: the engine at full strength with 1 to 5 lines (MultiPV), each
// with its score from White's side and its moves in SAN, updated as the engine finds them; the
// lines' first moves as arrows, the best strongest; the best line's score on the evaluation bar.
// A move of a line, clicked, shows its position on the board.
import {Chess} from "chess.js";
import {FULL_STRENGTH_OPTIONS} from "./levels.js";
import {judgingSearch} from "./reviewpanel.js";
import {numberedMoves} from "./pgn.js";
import {scoreText, whiteScore} from "./score.js";
import {viewedChess, viewedFen} from "./state.js";

const DRAW_EVERY_MS = 100;

const uciMove = (uci) => ({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]});

// The engine's moves as chess.js moves from a position, as far as they are legal.
function legalPrefix(fen, uciMoves) {
    const line = new Chess(fen);
    const moves = [];
    for (const uci of uciMoves) {
        try {
            moves.push(line.move(uciMove(uci)));
        } catch {
            break;
        }
    }
    return moves;
}

export class Analysis {
    /** @param ctx {state, engine, $, render()} */
    constructor(ctx) {
        this.ctx = ctx;
        this.active = false;
        this.bestMove = null;
        this.fen = null; // the position the lines are for
        this.lines = [];
        this.latest = null;
        this.timer = null;
        this.count = 1;
        ctx.$("an-lines").addEventListener("click", (event) => this.previewClicked(event));
    }

    // Which of the engine's searches analyses.
    describe() {
        const search = judgingSearch(this.ctx.engine);
        this.ctx.$("an-search").textContent = `By the engine's ${search}.`;
    }

    setCount(count) {
        this.count = count;
        if (this.active) {
            this.analyse();
        }
    }

    async analyse() {
        const {state, engine, $} = this.ctx;
        // Its lines are read by chess.js: standard chess only.
        if (state.mode === "playing" || state.learning || state.game.chess960) {
            return;
        }
        const chess = viewedChess(state);
        $("fen-message").textContent = "";
        if (chess.moves().length === 0) {
            $("fen-message").textContent = chess.isCheckmate()
                ? "Checkmate: there is nothing to analyse." : "Stalemate: there is nothing to analyse.";
            this.cancel();
            return;
        }
        this.fen = chess.fen();
        this.expected = Math.min(this.count, chess.moves().length);
        this.pending = [];
        this.lines = [];
        this.latest = null;
        this.nodes = {total: 0, base: 0, last: 0};
        this.active = true;
        this.bestMove = null;
        state.preview = null;
        this.draw();
        this.ctx.render();
        engine.setOptions({...FULL_STRENGTH_OPTIONS, MultiPV: this.count});
        const game = state.game;
        const moves = game.uciMoves().slice(0, state.view);
        const best = await engine.go(game.fromStart ? null : game.startFen, moves, "infinite",
            (info) => this.received(info, chess.turn()));
        if (best === null) {
            return;
        }
        this.active = false;
        const played = legalPrefix(this.fen, [best])[0];
        this.bestMove = played ? best : null;
        this.draw();
        $("an-best").textContent = played ? played.san : `${best} (not legal here)`;
        this.ctx.render();
    }

    // With several lines, only the ranked lines that close an iteration count: a line sent for
    // one root move in the meantime would stand beside lines of the iteration before. They are
    // shown together once the last of them has come, so that they are always in order.
    received(info, turn) {
        this.latest = info;
        // The search's total: a count that starts again (a search that reports each iteration's
        // own count) adds to what came before, so that the total only rises.
        const nodes = this.nodes;
        if (info.nodes !== undefined) {
            if (info.nodes < nodes.last) {
                nodes.base += nodes.last;
            }
            nodes.last = info.nodes;
            nodes.total = Math.max(nodes.total, nodes.base + info.nodes);
        }
        const line = {score: whiteScore(info.score, turn), pv: info.pv};
        if (this.expected === 1) {
            this.lines = [line];
        } else if (!info.partial) {
            this.pending[info.multipv - 1] = line;
            if (info.multipv === this.expected) {
                this.lines = this.pending;
                this.pending = [];
            }
        }
        if (!this.timer) {
            this.timer = setTimeout(() => this.draw(), DRAW_EVERY_MS);
        }
    }

    stop() {
        this.ctx.engine.stop();
    }

    // Ends the analysis without waiting for the engine's move; the lines stay as they are.
    cancel() {
        if (this.active) {
            this.active = false;
            this.ctx.engine.cancel();
        }
        this.ctx.render();
    }

    // The position shown changed: the analysis follows it.
    follow() {
        if (this.active) {
            this.analyse();
        }
    }

    // Whether the lines belong to the position on the board.
    current() {
        return this.fen !== null && this.fen === viewedFen(this.ctx.state) && !this.ctx.state.preview;
    }

    arrows() {
        if (!this.current()) {
            return [];
        }
        return this.lines.filter(Boolean).map((line, index) =>
            ({from: line.pv[0].slice(0, 2), to: line.pv[0].slice(2, 4), rank: index + 1}));
    }

    score() {
        return this.current() && this.lines[0] ? this.lines[0].score : null;
    }

    draw() {
        clearTimeout(this.timer);
        this.timer = null;
        const {$} = this.ctx;
        const info = this.latest;
        const number = (n) => (n === undefined ? "-" : n.toLocaleString("en-US"));
        $("an-depth").textContent = info?.depth ?? "-";
        $("an-score").textContent = this.lines[0] ? scoreText(this.lines[0].score) : "-";
        $("an-nodes").textContent = info ? number(this.nodes.total) : "-";
        $("an-nps").textContent = number(info?.nps);
        if (!info) {
            $("an-best").textContent = "-";
        }
        const list = $("an-lines");
        list.replaceChildren(...this.lines.filter(Boolean).map((line, index) => this.lineItem(line, index)));
        this.ctx.renderOverlay();
    }

    lineItem(line, index) {
        const item = document.createElement("li");
        const score = Object.assign(document.createElement("span"), {className: "line-score", textContent: scoreText(line.score)});
        const moves = Object.assign(document.createElement("span"), {className: "line-moves"});
        const played = legalPrefix(this.fen, line.pv);
        let san = 0;
        numberedMoves(played, this.fen).forEach((word, position) => {
            if (position) {
                moves.append(" ");
            }
            if (/^\d+\.+$/.test(word)) {
                moves.append(word);
                return;
            }
            const button = Object.assign(document.createElement("button"), {type: "button", textContent: word});
            button.dataset.line = String(index);
            button.dataset.moves = String(++san);
            moves.append(button);
        });
        item.append(score, " ", moves);
        return item;
    }

    // Shows the position after a move of a line, until the person goes back.
    previewClicked(event) {
        const button = event.target.closest("button[data-line]");
        if (!button) {
            return;
        }
        const line = this.lines[Number(button.dataset.line)];
        const played = legalPrefix(this.fen, line.pv).slice(0, Number(button.dataset.moves));
        const last = played.at(-1);
        const number = `${last.before.split(" ")[5]}${last.color === "w" ? "." : "..."}`;
        this.ctx.state.preview = {
            fen: last.after,
            lastMove: last,
            text: `Line ${Number(button.dataset.line) + 1} after ${number} ${last.san}`
        };
        this.ctx.render();
    }
}
