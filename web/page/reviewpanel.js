// The Review panel: which game to review (the one on the board, pasted PGN or a PGN file), the
// progress of the engine through its positions with a Cancel, and the outcome: the graph, each
// side's accuracy and counts with its previous and next mistake, the move shown judged in a
// line, the marks in the move list (movelist.js) and the better move as an arrow (view.js). The
// game stays on the board as it was, with its players and result; a point of the graph or a
// move shows its position. A PGN that carries a review's annotations (annotations.js) is shown
// from them without a search. The last review is kept in the browser.
import {ACCURACY_FORMULA, accuracies} from "./accuracy.js";
import {readReview} from "./annotations.js";
import {COLOR_NAME, Game} from "./game.js";
import {EvalGraph} from "./graph.js";
import {numberedMoves, gamePgn, readPgn} from "./pgn.js";
import {JUDGEMENTS, REVIEW_NODES, judgeMoves, searchPositions} from "./review.js";
import {whiteChance} from "./score.js";
import {reviewShown} from "./state.js";
import {savedGame, savedReview} from "./storage.js";

const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;

// Each position's name: "Start", then "1. e4", "1... e5", ...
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

const chanceOf = (color, score) => (color === "w" ? whiteChance(score) : 100 - whiteChance(score));

// The search that judges: the deep one when the engine offers it.
export function judgingSearch(engine) {
    return engine.options.Search ? "deep search" : "classic search";
}

export class Reviews {
    /** @param ctx {state, engine, analysis, layout, $, render(), goTo(ply)} */
    constructor(ctx) {
        this.ctx = ctx;
        this.running = false;
        this.token = null;
        this.graph = new EvalGraph(ctx.$("review-graph"), (ply) => this.goTo(ply));
        this.describe();
        ctx.$("accuracy-method").textContent = ACCURACY_FORMULA;
        ctx.$("review-counts").addEventListener("click", (event) => {
            const button = event.target.closest("button[data-step]");
            if (button) {
                this.jumpToMistake(button.dataset.color, Number(button.dataset.step));
            }
        });
    }

    // What the review does, with the search the engine judges with.
    describe() {
        const thresholds = JUDGEMENTS.slice().reverse()
            .map(({label, sign, drop}) => `${label.toLowerCase()} (${sign}) ${drop}`).join(", ");
        this.ctx.$("review-method").textContent = `The engine's ${judgingSearch(this.ctx.engine)} searches every ` +
            `position of the game for ${REVIEW_NODES.toLocaleString("en-US")} nodes, from the last back to the first, ` +
            `so that each search knows what the game went on to show. A move is marked when it lowers ` +
            `its side's winning chances, against the engine's best move there, by at least these percentage points: ` +
            `${thresholds}.`;
    }

    // The game on the board, as it stands, with the position shown kept.
    reviewBoard() {
        const {state} = this.ctx;
        if (state.game.chess960) {
            return;
        }
        const game = Game.replay(state.game.startFen, state.game.uciMoves());
        game.ending = state.game.ending;
        this.review(game, state.players, state.view);
    }

    reviewPgn(text) {
        const read = readPgn(text);
        if (read.error) {
            this.ctx.$("review-message").textContent = read.error;
            return;
        }
        const {White: white = "?", Black: black = "?", WhiteElo: whiteElo, BlackElo: blackElo,
            TimeControl: timeControl = "-"} = read.headers;
        const players = {white, black, whiteElo, blackElo, timeControl, date: new Date()};
        const annotated = readReview(read.text, read.game, read.headers, read.comments);
        if (annotated && this.ctx.state.mode !== "playing") {
            // A review written by the page (or any with every evaluation): shown from the PGN.
            this.cancel();
            this.place(read.game, players, read.game.moves.length);
            this.ctx.$("review-message").textContent = "";
            this.show({game: read.game, positions: annotated.positions, seconds: 0, nodes: null,
                search: annotated.annotator ? `the annotations of ${annotated.annotator}` : "the PGN's annotations",
                annotator: annotated.annotator || "the PGN's annotations"});
            this.save(read.game, players);
            this.ctx.render();
            return;
        }
        this.review(read.game, players, read.game.moves.length);
    }

    // Puts a game on the board for its review, at a position.
    place(game, players, view) {
        const {state} = this.ctx;
        this.ctx.analysis.cancel();
        this.ctx.learning?.stop();
        if (state.mode === "over") {
            savedGame.clear();
        }
        state.game = game;
        state.view = Math.min(view, game.moves.length);
        state.mode = "free";
        state.preview = null;
        state.review = null;
        state.players = players;
    }

    async review(game, players, view) {
        const {state, engine, $} = this.ctx;
        if (state.mode === "playing") {
            return;
        }
        this.place(game, players, view);
        this.describe();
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
        this.show({game, positions, seconds, nodes: REVIEW_NODES, search: `the engine's ${judgingSearch(engine)}`});
        this.save(game, players);
        this.ctx.render();
    }

    save(game, players) {
        const review = this.ctx.state.review;
        savedReview.save({pgn: gamePgn(game, players), positions: review.positions, seconds: review.seconds,
            nodes: review.nodes, search: review.search, annotator: review.annotator});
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
    show({game, positions, seconds, nodes, search, annotator}) {
        const {state, $} = this.ctx;
        const {marks, counts} = judgeMoves(game, positions);
        const accuracy = accuracies(game.moves, positions);
        search = search || "the engine";
        annotator = annotator || (nodes ? `Tovek, ${search}, ${nodes.toLocaleString("en-US")} nodes a position` : `Tovek, ${search}`);
        state.review = {game, positions, marks, counts, accuracy, seconds, nodes, search, annotator};
        this.graph.draw(positions, marks, positionLabels(game));
        $("review-counts").replaceChildren(...["w", "b"].map((color) => {
            const row = document.createElement("tr");
            row.dataset.color = color;
            const name = Object.assign(document.createElement("th"), {scope: "row", textContent: COLOR_NAME[color]});
            const score = Object.assign(document.createElement("td"), {className: "accuracy",
                textContent: accuracy[color] === null ? "-" : `${accuracy[color].toFixed(1)}%`});
            score.dataset.accuracy = accuracy[color] === null ? "" : String(accuracy[color]);
            const steps = document.createElement("td");
            for (const [step, symbol, words] of [[-1, "◀", "previous"], [1, "▶", "next"]]) {
                const button = Object.assign(document.createElement("button"), {type: "button", textContent: symbol,
                    id: `mistake-${step < 0 ? "prev" : "next"}-${color}`, title: `${COLOR_NAME[color]}'s ${words} mistake`});
                button.setAttribute("aria-label", `${COLOR_NAME[color]}'s ${words} inaccuracy, mistake or blunder`);
                button.dataset.step = String(step);
                button.dataset.color = color;
                steps.append(button);
            }
            row.append(name, score, ...JUDGEMENTS.slice().reverse().map(({kind}) => {
                const cell = Object.assign(document.createElement("td"), {textContent: String(counts[color][kind])});
                cell.dataset.kind = kind;
                return cell;
            }), steps);
            return row;
        }));
        $("review-summary").textContent = nodes
            ? `Judged by ${state.review.search}: ${plural(positions.length, "position")} searched for ` +
              `${nodes.toLocaleString("en-US")} nodes each, in ${seconds.toFixed(1)} s.`
            : `Judged by ${state.review.search}: ${plural(positions.length, "position")}.`;
        $("review-result").hidden = false;
        $("learn-side").value = state.players.black === "You" && state.players.white !== "You" ? "b" : "w";
    }

    // A point of the graph: the reviewed game's position, unless a game is being played.
    goTo(ply) {
        const {state, $} = this.ctx;
        if (!state.review || state.learning) {
            return;
        }
        if (state.mode === "playing") {
            $("review-message").textContent = "Finish the game first: the board belongs to it.";
            return;
        }
        state.game = state.review.game;
        state.mode = "free";
        this.ctx.goTo(ply);
    }

    // The position after a side's next (step 1) or previous (step -1) marked move.
    jumpToMistake(color, step) {
        const {state} = this.ctx;
        if (!reviewShown(state)) {
            return;
        }
        const {marks, game} = state.review;
        const plies = marks.map((mark, ply) => (mark && game.moves[ply - 1].color === color ? ply : null))
            .filter((ply) => ply !== null);
        const target = step > 0 ? plies.find((ply) => ply > state.view) : plies.findLast((ply) => ply < state.view);
        if (target !== undefined) {
            this.goTo(target);
        }
    }

    // The graph's cursor and the line about the move shown follow the position on the board.
    showPosition() {
        const {state, $} = this.ctx;
        const line = $("review-move");
        if (!reviewShown(state)) {
            line.replaceChildren();
            return;
        }
        this.graph.show(state.view);
        const {game, positions, marks} = state.review;
        const ply = state.view;
        if (ply === 0) {
            line.textContent = `Start: White's winning chances ${whiteChance(positions[0].score).toFixed(0)}%.`;
            return;
        }
        const move = game.moves[ply - 1];
        const mark = marks[ply];
        const name = positionLabels(game)[ply];
        const before = chanceOf(move.color, positions[ply - 1].score).toFixed(0);
        const after = chanceOf(move.color, positions[ply].score).toFixed(0);
        const parts = [document.createTextNode(`${name}${mark ? mark.sign : ""} `)];
        if (mark) {
            parts.push(Object.assign(document.createElement("span"), {className: `kind-${mark.kind}`, textContent: mark.label}));
            parts.push(document.createTextNode(`: ${COLOR_NAME[move.color]}'s winning chances ${before}% → ${after}%; ` +
                `better ${mark.better} (the green arrow).`));
        } else {
            parts.push(document.createTextNode(`${COLOR_NAME[move.color]}'s winning chances ${before}% → ${after}%.`));
        }
        line.replaceChildren(...parts);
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
        this.show({game: read.game, positions: record.positions, seconds: record.seconds, nodes: record.nodes,
            search: record.search, annotator: record.annotator});
        if (state.mode === "free" && state.game.moves.length === 0) {
            state.game = read.game;
            state.view = read.game.moves.length;
            const headers = read.headers;
            state.players = {white: headers.White, black: headers.Black, whiteElo: headers.WhiteElo,
                blackElo: headers.BlackElo, timeControl: headers.TimeControl || "-", date: new Date()};
        }
    }
}
