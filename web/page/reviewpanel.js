// The Review panel: which game to review (the one on the board, pasted PGN or a PGN file), the
// progress of the engine through its positions with a Cancel, and the outcome: the graph, the
// counts for each side, and the marks in the move list (movelist.js). A point of the graph or a
// move shows its position. The last review is kept in the browser.
import {Game} from "./game.js";
import {EvalGraph} from "./graph.js";
import {numberedMoves, gamePgn, readPgn} from "./pgn.js";
import {JUDGEMENTS, REVIEW_NODES, judgeMoves, searchPositions} from "./review.js";
import {reviewShown} from "./state.js";
import {savedGame, savedReview} from "./storage.js";

const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;

// Each position's name for the graph: "Start", then "1. e4", "1... e5", ...
function positionLabels(game) {
    const labels = ["Start"];
    let number = "";
    for (const word of numberedMoves(game.moves, game.startFen)) {
        if (/^\d+\.+$/.test(word)) {
            number = word;
        } else {
            labels.push(`${number} ${word}`);
            number = `${number.replace(/\.+$/, "")}...`;
        }
    }
    return labels;
}

export class Reviews {
    /** @param ctx {state, engine, analysis, $, render()} */
    constructor(ctx) {
        this.ctx = ctx;
        this.running = false;
        this.token = null;
        this.graph = new EvalGraph(ctx.$("review-graph"), (ply) => this.goTo(ply));
        const thresholds = JUDGEMENTS.slice().reverse()
            .map(({label, sign, drop}) => `${label.toLowerCase()} (${sign}) ${drop}`).join(", ");
        ctx.$("review-method").textContent = `The engine searches every position of the game for ` +
            `${REVIEW_NODES.toLocaleString("en-US")} nodes. A move is marked when it lowers its side's ` +
            `winning chances, against the engine's best move there, by at least these percentage points: ` +
            `${thresholds}.`;
    }

    // The game on the board, as it stands.
    reviewBoard() {
        const {state} = this.ctx;
        const game = Game.replay(state.game.startFen, state.game.uciMoves());
        game.ending = state.game.ending;
        this.review(game, state.players);
    }

    reviewPgn(text) {
        const read = readPgn(text);
        if (read.error) {
            this.ctx.$("review-message").textContent = read.error;
            return;
        }
        const {White: white = "?", Black: black = "?", WhiteElo: whiteElo, BlackElo: blackElo,
            TimeControl: timeControl = "-"} = read.headers;
        this.review(read.game, {white, black, whiteElo, blackElo, timeControl, date: new Date()});
    }

    async review(game, players) {
        const {state, engine, $} = this.ctx;
        if (state.mode === "playing") {
            return;
        }
        this.ctx.analysis.cancel();
        if (state.mode === "over") {
            savedGame.clear();
        }
        state.game = game;
        state.view = 0;
        state.mode = "free";
        state.preview = null;
        state.review = null;
        state.players = players;
        this.running = true;
        const token = {cancelled: false};
        this.token = token;
        $("review-message").textContent = "";
        $("review-result").hidden = true;
        $("review-progress").hidden = false;
        this.progress(0, game.moves.length + 1);
        this.ctx.render();
        const started = performance.now();
        const positions = await searchPositions(engine, game, REVIEW_NODES, (done, total) => this.progress(done, total), token);
        if (token !== this.token) {
            return;
        }
        this.running = false;
        $("review-progress").hidden = true;
        if (!positions) {
            $("review-message").textContent = token.cancelled ? "Review cancelled." : "The review stopped: the engine ended.";
            this.ctx.render();
            return;
        }
        const seconds = (performance.now() - started) / 1000;
        this.show({game, positions, seconds, nodes: REVIEW_NODES});
        savedReview.save({pgn: gamePgn(game, players), positions, seconds, nodes: REVIEW_NODES});
        this.ctx.render();
    }

    progress(done, total) {
        this.ctx.$("review-bar").max = total;
        this.ctx.$("review-bar").value = done;
        this.ctx.$("review-progress-text").textContent = `Position ${done} of ${total}`;
    }

    cancel() {
        if (this.running) {
            this.token.cancelled = true;
            this.ctx.engine.cancel();
        }
    }

    // Shows a finished review and attaches it to its game.
    show({game, positions, seconds, nodes}) {
        const {state, $} = this.ctx;
        const {marks, counts} = judgeMoves(game, positions);
        state.review = {game, positions, marks, counts};
        this.graph.draw(positions, marks, positionLabels(game));
        $("review-counts").replaceChildren(...["w", "b"].map((color) => {
            const row = document.createElement("tr");
            row.dataset.color = color;
            const name = Object.assign(document.createElement("th"), {scope: "row", textContent: color === "w" ? "White" : "Black"});
            row.append(name, ...JUDGEMENTS.slice().reverse().map(({kind}) => {
                const cell = Object.assign(document.createElement("td"), {textContent: String(counts[color][kind])});
                cell.dataset.kind = kind;
                return cell;
            }));
            return row;
        }));
        $("review-summary").textContent = `${plural(positions.length, "position")} searched for ` +
            `${nodes.toLocaleString("en-US")} nodes each, in ${seconds.toFixed(1)} s.`;
        $("review-result").hidden = false;
    }

    // A point of the graph: the reviewed game's position, unless a game is being played.
    goTo(ply) {
        const {state, $} = this.ctx;
        if (!state.review) {
            return;
        }
        if (state.mode === "playing") {
            $("review-message").textContent = "Finish the game first: the board belongs to it.";
            return;
        }
        state.game = state.review.game;
        state.view = ply;
        state.mode = "free";
        state.preview = null;
        this.ctx.render();
        this.ctx.analysis.follow();
    }

    // The graph's cursor follows the position on the board.
    showPosition() {
        if (reviewShown(this.ctx.state)) {
            this.graph.show(this.ctx.state.view);
        }
    }

    // The last review, kept from an earlier visit; its game goes on the board unless a game
    // against the engine was taken up.
    restore(record) {
        if (!record || typeof record.pgn !== "string" || !Array.isArray(record.positions)) {
            return;
        }
        const read = readPgn(record.pgn);
        if (read.error || read.game.moves.length + 1 !== record.positions.length) {
            savedReview.clear();
            return;
        }
        const {state} = this.ctx;
        this.show({game: read.game, positions: record.positions, seconds: record.seconds, nodes: record.nodes});
        if (state.mode === "free" && state.game.moves.length === 0) {
            state.game = read.game;
            state.view = 0;
            const headers = read.headers;
            state.players = {white: headers.White, black: headers.Black, whiteElo: headers.WhiteElo,
                blackElo: headers.BlackElo, timeControl: headers.TimeControl || "-", date: new Date()};
        }
    }
}
