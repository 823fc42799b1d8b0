// The page: wires the board, the game, the clocks, the engine and the PGN to the page's controls.
import {Chess} from "chess.js";
import {Board} from "./board.js";
import {Clocks, formatClock} from "./clocks.js";
import {Engine, ENGINE_STATE} from "./engine.js";
import {checkFen, COLOR_NAME, DEFAULT_POSITION, Game} from "./game.js";
import {gamePgn, numberedMoves} from "./pgn.js";
import {UciLog} from "./ucilog.js";

const $ = (id) => document.getElementById(id);

const page = {
    game: new Game(),
    view: 0, // plies of the game shown on the board
    mode: "free", // "free": moves for both sides; "playing": a game against the engine; "over"
    human: "w",
    timeControl: null,
    players: {white: "?", black: "?", timeControl: "-", date: new Date()},
    analysing: false,
    bestMove: null,
    enginePlays: false
};

const log = new UciLog($("uci-log"), $("uci-panel"), $("uci-brief"));
const engine = new Engine("tovek-worker.js", {
    state: engineState,
    line: (direction, text) => log.add(direction, text)
});
const board = new Board($("board"), {
    legalMoves: (square) => new Chess(page.game.fenAfter(page.view)).moves({square, verbose: true}),
    isPromotion: (from, to) => new Chess(page.game.fenAfter(page.view)).moves({square: from, verbose: true})
        .some((move) => move.to === to && move.promotion),
    play: (move) => personMoves(move),
    cancelled: () => render()
});
const clocks = new Clocks(showClocks, flagFall);

// ---- The engine's state

function engineState(state, detail) {
    $("engine-state").textContent = state;
    $("engine-state").dataset.state = state;
    $("engine-detail").textContent = detail;
    $("restart-engine").hidden = state !== ENGINE_STATE.ended && state !== ENGINE_STATE.failed;
    if (state === ENGINE_STATE.ended || state === ENGINE_STATE.failed) {
        page.analysing = false;
        page.enginePlays = false;
    }
    if (state === ENGINE_STATE.ready && page.mode === "playing" && !page.enginePlays &&
        page.game.turn !== page.human) {
        engineMoves();
    }
    $("game-status").textContent = statusText();
    updateButtons();
}

// ---- Playing a game

function parseTimeControl(value) {
    const fixed = /^move(\d+)$/.exec(value);
    if (fixed) {
        return {moveTimeMs: Number(fixed[1]) * 1000, pgn: "-"};
    }
    const [base, increment] = value.split("+").map(Number);
    return {baseMs: base * 1000, incrementMs: increment * 1000, pgn: value};
}

function newGame(event) {
    event.preventDefault();
    stopAnalysis();
    const startFen = $("start-from").value === "board" ? page.game.fenAfter(page.view) : DEFAULT_POSITION;
    const game = new Game(startFen);
    if (game.legalMoves().length === 0) {
        $("move-message").textContent = "The position on the board has no legal move: no game can start from it.";
        return;
    }
    const side = $("side").value;
    page.human = side === "random" ? (Math.random() < 0.5 ? "w" : "b") : side;
    page.game = game;
    page.view = 0;
    page.mode = "playing";
    page.timeControl = parseTimeControl($("time-control").value);
    page.players = {
        white: page.human === "w" ? "You" : "Tovek",
        black: page.human === "b" ? "You" : "Tovek",
        timeControl: page.timeControl.pgn,
        date: new Date()
    };
    $("move-message").textContent = "";
    engine.cancel();
    engine.newGame();
    board.orient(page.human);
    clocks.reset(page.timeControl.baseMs || 0, page.timeControl.incrementMs || 0);
    if (page.timeControl.baseMs) {
        clocks.start(game.turn);
    }
    render();
    if (game.turn !== page.human) {
        engineMoves();
    }
}

async function engineMoves() {
    const game = page.game;
    const tc = page.timeControl;
    let go = `movetime ${tc.moveTimeMs}`;
    if (tc.baseMs) {
        const left = clocks.remaining();
        go = `wtime ${Math.max(1, Math.round(left.w))} btime ${Math.max(1, Math.round(left.b))} ` +
            `winc ${tc.incrementMs} binc ${tc.incrementMs}`;
    }
    page.enginePlays = true;
    render();
    const move = await engine.go(game.fromStart ? null : game.startFen, game.uciMoves(), go, () => {});
    if (game !== page.game || page.mode !== "playing") {
        return;
    }
    if (!move) {
        // Cancelled, or the engine was not ready or has ended: it moves once it is ready again.
        if (engine.state !== ENGINE_STATE.thinking) {
            page.enginePlays = false;
            render();
        }
        return;
    }
    page.enginePlays = false;
    const played = game.play(move);
    if (!played) {
        $("move-message").textContent = `Tovek sent a move that is not legal here: ${move}`;
        finish();
        return;
    }
    moveMade(played);
}

function personMoves(move) {
    const game = page.game;
    if (page.mode === "playing" && (game.turn !== page.human || page.view !== game.moves.length)) {
        render();
        return false;
    }
    if (page.view < game.moves.length) {
        // A move from an earlier position of the game starts a new line from there.
        game.takeBack(game.moves.length - page.view);
        page.mode = "free";
    }
    const played = game.play(move);
    if (!played) {
        render();
        return false;
    }
    $("move-message").textContent = "";
    moveMade(played);
    return true;
}

function moveMade(played) {
    const game = page.game;
    page.view = game.moves.length;
    if (page.mode === "playing") {
        if (page.timeControl.baseMs) {
            clocks.press(played.color);
        }
        if (game.over) {
            finish();
            return;
        }
        render();
        if (game.turn !== page.human) {
            engineMoves();
        }
        return;
    }
    render();
    if (page.analysing) {
        analyse();
    }
}

function flagFall(color) {
    if (page.mode === "playing") {
        page.game.flagFall(color);
        finish();
    }
}

function finish() {
    page.mode = "over";
    page.enginePlays = false;
    clocks.stop();
    engine.cancel();
    render();
}

function takeBack() {
    const game = page.game;
    if (page.mode !== "playing") {
        return;
    }
    if (page.enginePlays) {
        // The engine is thinking about the person's last move: take that move back.
        engine.cancel();
        page.enginePlays = false;
        game.takeBack(1);
    } else if (game.moves.length >= 2) {
        game.takeBack(2);
    } else {
        return;
    }
    page.view = game.moves.length;
    if (page.timeControl.baseMs) {
        clocks.start(game.turn);
    }
    render();
    if (game.turn !== page.human) {
        engineMoves();
    }
}

function resign() {
    if (page.mode === "playing") {
        page.game.resign(page.human);
        finish();
    }
}

// ---- Analysis

function analysedPosition() {
    const game = page.game;
    return {
        startFen: game.fromStart ? null : game.startFen,
        moves: game.uciMoves().slice(0, page.view),
        chess: new Chess(game.fenAfter(page.view))
    };
}

function scoreText(score, turn) {
    const sign = turn === "w" ? 1 : -1;
    if (score.kind === "mate") {
        return `#${sign * score.value}`;
    }
    const pawns = (sign * score.value) / 100;
    return `${pawns > 0 ? "+" : ""}${pawns.toFixed(2)}`;
}

// The engine's moves as SAN from the analysed position, as far as they are legal.
function sanLine(chess, uciMoves) {
    const line = new Chess(chess.fen());
    const moves = [];
    for (const uci of uciMoves) {
        try {
            moves.push(line.move({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]}));
        } catch {
            break;
        }
    }
    return numberedMoves(moves, chess.fen()).join(" ");
}

function showInfo(info, chess) {
    const number = (n) => (n === undefined ? "-" : n.toLocaleString("en-US"));
    $("an-depth").textContent = info.depth ?? "-";
    $("an-score").textContent = scoreText(info.score, chess.turn());
    $("an-nodes").textContent = number(info.nodes);
    $("an-nps").textContent = number(info.nps);
    $("an-pv").textContent = sanLine(chess, info.pv);
}

async function analyse() {
    if (page.mode === "playing") {
        return;
    }
    const {startFen, moves, chess} = analysedPosition();
    $("fen-message").textContent = "";
    if (chess.moves().length === 0) {
        $("fen-message").textContent = chess.isCheckmate()
            ? "Checkmate: there is nothing to analyse." : "Stalemate: there is nothing to analyse.";
        stopAnalysis();
        return;
    }
    for (const id of ["an-depth", "an-score", "an-nodes", "an-nps", "an-pv", "an-best"]) {
        $(id).textContent = "-";
    }
    page.analysing = true;
    page.bestMove = null;
    updateButtons();
    const best = await engine.go(startFen, moves, "infinite", (info) => showInfo(info, chess));
    if (best === null) {
        return;
    }
    page.analysing = false;
    let san = best;
    try {
        san = new Chess(chess.fen()).move({from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4]}).san;
        page.bestMove = best;
    } catch {
        san = `${best} (not legal here)`;
    }
    $("an-best").textContent = san;
    updateButtons();
}

function stopAnalysis() {
    if (page.analysing) {
        page.analysing = false;
        engine.cancel();
    }
    updateButtons();
}

function setPosition(fen) {
    stopAnalysis();
    clocks.stop();
    page.game = new Game(fen);
    page.view = 0;
    page.mode = "free";
    page.players = {white: "?", black: "?", timeControl: "-", date: new Date()};
    clocks.reset(0, 0);
    render();
}

function setFen(event) {
    event.preventDefault();
    const checked = checkFen($("fen-input").value);
    if (checked.error) {
        $("fen-message").textContent = checked.error;
        return;
    }
    $("fen-message").textContent = "";
    setPosition(checked.fen);
}

// ---- Showing it all

function showClocks(left) {
    const top = board.orientation === "w" ? "b" : "w";
    const timed = page.timeControl && page.timeControl.baseMs;
    for (const [id, color] of [["clock-top", top], ["clock-bottom", top === "w" ? "b" : "w"]]) {
        const clock = $(id);
        clock.querySelector(".clock-name").textContent =
            page.mode === "free" ? COLOR_NAME[color] : `${COLOR_NAME[color]}: ${page.players[color === "w" ? "white" : "black"]}`;
        clock.querySelector(".clock-time").textContent = timed ? formatClock(left[color]) : "";
        clock.dataset.color = color;
        clock.classList.toggle("running", clocks.running === color);
        clock.classList.toggle("low", Boolean(timed) && left[color] < 10000);
    }
}

function renderMoves() {
    const list = $("moves");
    list.replaceChildren();
    const game = page.game;
    const firstNumber = Number(game.startFen.split(" ")[5]) || 1;
    let item = null;
    game.moves.forEach((move, index) => {
        if (!item || move.color === "w") {
            const number = firstNumber + Math.floor((index + (game.startFen.split(" ")[1] === "b" ? 1 : 0)) / 2);
            item = document.createElement("li");
            item.value = number;
            list.append(item);
            if (move.color === "b") {
                item.append(Object.assign(document.createElement("span"), {textContent: "…", className: "gap"}));
            }
        }
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = move.san;
        button.dataset.ply = String(index + 1);
        button.disabled = page.mode === "playing";
        if (index + 1 === page.view) {
            button.setAttribute("aria-current", "true");
        }
        item.append(button);
    });
    list.scrollTop = list.scrollHeight;
}

function statusText() {
    const game = page.game;
    if (page.mode === "over") {
        return game.describeEnding();
    }
    if (page.mode === "playing") {
        if (game.turn === page.human) {
            return `Your move (${COLOR_NAME[page.human]})`;
        }
        return page.enginePlays ? "Tovek is thinking…" : "Waiting for the engine: restart it if it has ended";
    }
    const ending = page.view === game.moves.length ? game.describeEnding() : "";
    return ending || `Free board: ${COLOR_NAME[new Chess(game.fenAfter(page.view)).turn()]} to move`;
}

function render() {
    const game = page.game;
    const fen = game.fenAfter(page.view);
    const chess = new Chess(fen);
    const last = page.view > 0 ? game.moves[page.view - 1] : null;
    const king = chess.inCheck() ? chess.findPiece({type: "k", color: chess.turn()})[0] : null;
    board.show(fen, last, king);
    if (page.mode === "playing") {
        if (game.turn === page.human && page.view === game.moves.length) {
            board.allowInput(page.human);
        } else {
            board.blockInput();
        }
    } else {
        board.allowInput("both");
    }
    $("game-status").textContent = statusText();
    $("game-status").dataset.result = page.mode === "over" && game.ending ? game.ending.result : "";
    if (document.activeElement !== $("fen-input")) {
        $("fen-input").value = fen;
    }
    $("pgn").value = gamePgn(game, page.players);
    renderMoves();
    showClocks(clocks.remaining());
    updateButtons();
}

function updateButtons() {
    const playing = page.mode === "playing";
    const state = engine.state;
    $("take-back").disabled = !playing;
    $("resign").disabled = !playing;
    $("analyse").disabled = playing || page.analysing || state !== ENGINE_STATE.ready;
    $("stop").disabled = !page.analysing;
    $("play-best").disabled = playing || page.analysing || !page.bestMove;
    $("new-game").disabled = state === ENGINE_STATE.ended || state === ENGINE_STATE.failed;
}

// ---- PGN out

function pgnFileName() {
    const date = page.players.date.toISOString().slice(0, 10);
    return `tovek-${date}.pgn`;
}

async function copyPgn() {
    const text = $("pgn").value;
    try {
        await navigator.clipboard.writeText(text);
        $("move-message").textContent = "PGN copied.";
    } catch {
        $("pgn").closest("details").open = true;
        $("pgn").select();
        $("move-message").textContent = "Select and copy the PGN below.";
    }
}

function downloadPgn() {
    const url = URL.createObjectURL(new Blob([$("pgn").value], {type: "application/x-chess-pgn"}));
    const link = Object.assign(document.createElement("a"), {href: url, download: pgnFileName()});
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// ---- The controls

$("new-game-form").addEventListener("submit", newGame);
$("take-back").addEventListener("click", takeBack);
$("resign").addEventListener("click", resign);
$("flip").addEventListener("click", () => {
    board.flip();
    showClocks(clocks.remaining());
});
$("move-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const text = $("move-input").value.trim();
    if (!text) {
        return;
    }
    if (personMoves(text)) {
        $("move-input").value = "";
    } else if (page.mode === "playing" && page.game.turn !== page.human) {
        $("move-message").textContent = "Wait for Tovek's move.";
    } else {
        $("move-message").textContent = `Not a legal move here: ${text}`;
    }
});
$("moves").addEventListener("click", (event) => {
    const ply = event.target.dataset && event.target.dataset.ply;
    if (ply && page.mode !== "playing") {
        page.view = Number(ply);
        render();
        if (page.analysing) {
            analyse();
        }
    }
});
$("fen-form").addEventListener("submit", setFen);
$("start-position").addEventListener("click", () => {
    $("fen-message").textContent = "";
    setPosition(DEFAULT_POSITION);
});
$("analyse").addEventListener("click", analyse);
$("stop").addEventListener("click", () => engine.stop());
$("play-best").addEventListener("click", () => {
    const move = page.bestMove;
    page.bestMove = null;
    if (move) {
        personMoves(move);
    }
});
$("hash").addEventListener("change", () => engine.setHash(Number($("hash").value)));
$("restart-engine").addEventListener("click", () => engine.restart());
$("copy-pgn").addEventListener("click", copyPgn);
$("download-pgn").addEventListener("click", downloadPgn);

render();
engine.start();
