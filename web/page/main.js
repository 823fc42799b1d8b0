// The page: creates its parts and wires them to each other and to the page's controls. What
// each part does is in its own module.
import {Analysis} from "./analysis.js";
import {Board} from "./board.js";
import {Clocks} from "./clocks.js";
import {Confirm} from "./confirm.js";
import {Engine, ENGINE_STATE} from "./engine.js";
import {checkFen, DEFAULT_POSITION} from "./game.js";
import {GameEnd} from "./gameend.js";
import {Hint} from "./hint.js";
import {Layout} from "./layout.js";
import {Learning} from "./learn.js";
import {Navigation} from "./navigation.js";
import {startOffline} from "./offline.js";
import {Openings} from "./openings.js";
import {copyPgn, downloadPgn} from "./pgnout.js";
import {Play} from "./play.js";
import {Reviews} from "./reviewpanel.js";
import {Settings} from "./settings.js";
import {TEMPO_NOTE} from "./tempo.js";
import {createState, viewedChess} from "./state.js";
import {savedGame, savedReview} from "./storage.js";
import {UciLog} from "./ucilog.js";
import {View} from "./view.js";

const $ = (id) => document.getElementById(id);
const state = createState();
const ctx = {state, $, render: () => view.render(), renderOverlay: () => view.renderOverlay()};
const settings = new Settings($);
const layout = ctx.layout = new Layout($);
const confirm = new Confirm($);
const log = new UciLog($("uci-log"), $("uci-panel"), $("uci-brief"));
ctx.engine = new Engine("tovek-worker.js", {state: engineState, line: (direction, text) => log.add(direction, text),
    options: (options) => {
        settings.offerLevels(options);
        reviews.describe();
        analysis.describe();
    }});
ctx.board = new Board($("board"), {
    legalMoves: (square) => viewedChess(state).moves({square, verbose: true}),
    isPromotion: (from, to) => viewedChess(state).moves({square: from, verbose: true})
        .some((move) => move.to === to && move.promotion),
    play: (move) => (state.learning ? learning.tryMove(move) : play.personMoves(move)),
    cancelled: () => view.render()
});
let clocksKept = 0;
ctx.clocks = new Clocks((left) => {
    view.showClocks(left);
    // The game is kept with its clocks about every second while one runs.
    if (state.mode === "playing" && performance.now() - clocksKept > 1000) {
        clocksKept = performance.now();
        play.save();
    }
}, (color) => play.flagFall(color));
ctx.openings = new Openings("openings.json");
const analysis = ctx.analysis = new Analysis(ctx);
const reviews = ctx.reviews = new Reviews(ctx);
const learning = ctx.learning = new Learning(ctx);
ctx.hint = new Hint(ctx);
const play = ctx.play = new Play(ctx);
const view = new View(ctx);

function engineState(engineState, detail) {
    $("engine-state").textContent = engineState;
    $("engine-state").dataset.state = engineState;
    $("engine-detail").textContent = detail;
    const over = engineState === ENGINE_STATE.ended || engineState === ENGINE_STATE.failed;
    $("restart-engine").hidden = !over;
    if (over) {
        analysis.active = false;
        state.enginePlays = false;
    }
    if (engineState === ENGINE_STATE.ready) {
        play.engineReady();
    }
    $("game-status").textContent = view.statusText();
    view.updateButtons();
}

// ---- The controls

// A game in progress is thrown away only when the person says so.
const leaveGame = (question, action) => (state.mode === "playing" ? confirm.ask(question, action) : Promise.resolve(true));

$("new-game-form").addEventListener("submit", async (event) => {
    event.preventDefault();
    if (!(await leaveGame("Abandon the game in progress and start a new one?", "New game"))) {
        return;
    }
    reviews.cancel();
    play.start({...play.startOf($("start-from").value, settings.chess960Number()), side: $("side").value,
        timeControl: $("time-control").value, level: settings.level()});
    if (state.mode === "playing") {
        layout.foldSettings(settings.summary(state.game));
        layout.boardIntoView();
    }
});
$("start-from").addEventListener("change", () => settings.showStartNumber());
$("take-back").addEventListener("click", () => play.takeBack());
$("offer-draw").addEventListener("click", () => play.offerDraw());
$("hint").addEventListener("click", () => ctx.hint.ask());
$("resign").addEventListener("click", async () => {
    if (state.mode === "playing" && await confirm.ask("Resign this game?", "Resign")) {
        play.resign();
    }
});
ctx.gameEnd = new GameEnd($, {
    rematch: () => {
        play.rematch();
        layout.showTab("play");
        layout.boardIntoView();
    },
    review: () => {
        layout.showTab("review");
        reviews.reviewBoard();
    },
    download: () => downloadPgn($("pgn").value, state.players.date)
});
$("flip").addEventListener("click", () => {
    ctx.board.flip();
    view.showClocks(ctx.clocks.remaining());
});
$("move-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const text = $("move-input").value.trim();
    if (!text) {
        return;
    }
    if (state.learning) {
        learning.tryMove(text).then((taken) => {
            $("move-message").textContent = taken ? "" : `Not a legal move here: ${text}`;
        });
        $("move-input").value = "";
    } else if (play.personMoves(text)) {
        $("move-input").value = "";
    } else if (state.mode === "playing" && state.view !== state.game.moves.length) {
        $("move-message").textContent = "Go back to the game's position first (the last one: End).";
    } else if (state.mode === "playing" && state.game.turn !== state.human) {
        $("move-message").textContent = "Wait for Tovek's move.";
    } else {
        $("move-message").textContent = `Not a legal move here: ${text}`;
    }
});
// A position of the game shown, by the move list, the navigation or the review: during a game
// only the board changes, the game goes on.
function goTo(ply) {
    state.view = ply;
    state.preview = null;
    view.render();
    analysis.follow();
    layout.boardIntoView();
}
ctx.goTo = goTo;
ctx.navigation = new Navigation($, () => ({view: state.view, plies: state.game.moves.length,
    locked: Boolean(state.learning)}), goTo);
$("moves").addEventListener("click", (event) => {
    const ply = event.target.dataset && event.target.dataset.ply;
    if (ply && !state.learning) {
        goTo(Number(ply));
    }
});
$("preview-back").addEventListener("click", () => {
    state.preview = null;
    view.render();
});
document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && state.preview) {
        state.preview = null;
        view.render();
    }
});
$("fen-form").addEventListener("submit", async (event) => {
    event.preventDefault();
    const checked = checkFen($("fen-input").value);
    $("fen-message").textContent = checked.error || "";
    if (!checked.error && await leaveGame("Abandon the game in progress for this position?", "Set position")) {
        reviews.cancel();
        play.setPosition(checked.fen);
    }
});
$("start-position").addEventListener("click", async () => {
    $("fen-message").textContent = "";
    if (await leaveGame("Abandon the game in progress for the start position?", "Start position")) {
        reviews.cancel();
        play.setPosition(DEFAULT_POSITION);
    }
});
$("analyse").addEventListener("click", () => analysis.analyse());
$("stop").addEventListener("click", () => analysis.stop());
$("lines").addEventListener("change", () => analysis.setCount(Number($("lines").value)));
$("play-best").addEventListener("click", () => {
    const move = analysis.bestMove;
    analysis.bestMove = null;
    if (move) {
        play.personMoves(move);
    }
});
$("review-game").addEventListener("click", () => reviews.reviewBoard());
$("tempo-note").textContent = TEMPO_NOTE;
$("review-pgn-form").addEventListener("submit", (event) => {
    event.preventDefault();
    reviews.reviewPgn($("review-pgn").value);
});
$("review-file").addEventListener("change", async () => {
    const file = $("review-file").files[0];
    if (file) {
        $("review-pgn").value = await file.text();
        $("review-file").value = "";
        reviews.reviewPgn($("review-pgn").value);
    }
});
$("review-cancel").addEventListener("click", () => reviews.cancel());
$("hash").addEventListener("change", () => ctx.engine.setHash(Number($("hash").value)));
for (const id of ["level", "side", "time-control", "lines", "hash", "instant-replies"]) {
    $(id).addEventListener("change", () => settings.save());
}
$("restart-engine").addEventListener("click", () => ctx.engine.restart());
$("copy-pgn").addEventListener("click", () => copyPgn($("pgn"), $("move-message")));
$("download-pgn").addEventListener("click", () => downloadPgn($("pgn").value, state.players.date));
// Leaving the page keeps the game with its clocks as they stand.
addEventListener("pagehide", () => play.save());
document.addEventListener("visibilitychange", () => play.save());

// ---- Start: what was kept from the last visit, then the engine

$("move-message").textContent = (savedGame.load() && play.restore(savedGame.load())) || "";
reviews.restore(savedReview.load());
analysis.count = Number($("lines").value);
ctx.engine.setHash(Number($("hash").value));
view.render();
ctx.engine.start();
ctx.openings.load().then(() => view.render());
startOffline($("offline-state"), $("update-page"));
