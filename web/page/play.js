// A game against the engine: its start, the person's and the engine's moves, the clocks, take
// back, resignation and the end; and the person's moves on a free board. A game in progress is
// kept in the browser after every move and while the page is away, so that a reload goes on
// with it.
import {chess960Fen, randomChess960} from "./chess960.js";
import {DEFAULT_POSITION, Game} from "./game.js";
import {answerDraw, DRAW_JUDGING_NODES} from "./drawoffer.js";
import {ENGINE_STATE} from "./engine.js";
import {engineName, FULL_STRENGTH_OPTIONS, levelOptions} from "./levels.js";
import {viewedFen} from "./state.js";
import {savedGame} from "./storage.js";
import {moveBudget, replyPause} from "./tempo.js";

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The clocks run from each side's first move on: White's first move and Black's are free.
const clocksRun = (game) => game.moves.length >= 2;

export function parseTimeControl(value) {
    const fixed = /^move(\d+)$/.exec(value);
    if (fixed) {
        return {value, moveTimeMs: Number(fixed[1]) * 1000, pgn: "-"};
    }
    const [base, increment] = value.split("+").map(Number);
    return {value, baseMs: base * 1000, incrementMs: increment * 1000, pgn: value};
}

// The PGN's players: the person, and the engine with its level and rating where it has one.
function players(human, level, timeControl) {
    const engine = engineName(level);
    return {
        white: human === "w" ? "You" : engine,
        black: human === "b" ? "You" : engine,
        whiteElo: human === "w" ? null : level.elo,
        blackElo: human === "b" ? null : level.elo,
        timeControl: timeControl.pgn,
        date: new Date()
    };
}

export class Play {
    /** @param ctx {state, engine, board, clocks, analysis, $, render()} */
    constructor(ctx) {
        this.ctx = ctx;
    }

    /**
     * @param options {startFen, chess960 (a Chess960 game from startFen), side ("w", "b",
     *     "random"), timeControl (text), level}
     */
    start({startFen, chess960 = false, side, timeControl, level}) {
        const {state, engine, board, clocks, $} = this.ctx;
        this.ctx.learning.stop();
        this.ctx.analysis.cancel();
        const game = new Game(startFen, {chess960});
        if (game.legalMoves().length === 0) {
            $("move-message").textContent = "The position on the board has no legal move: no game can start from it.";
            return;
        }
        this.reply = null;
        this.ctx.hint.clear();
        state.hints = {};
        state.human = side === "random" ? (Math.random() < 0.5 ? "w" : "b") : side;
        state.game = game;
        state.view = 0;
        state.preview = null;
        state.paused = false;
        state.mode = "playing";
        state.level = level;
        state.timeControl = parseTimeControl(timeControl);
        state.players = players(state.human, level, state.timeControl);
        $("move-message").textContent = "";
        engine.cancel();
        engine.newGame();
        board.orient(state.human);
        clocks.reset(state.timeControl.baseMs || 0, state.timeControl.incrementMs || 0);
        this.goOn();
    }

    // The side to move's clock runs, and the engine moves if it is its turn.
    goOn() {
        const {state, clocks} = this.ctx;
        if (state.timeControl.baseMs && clocksRun(state.game)) {
            clocks.start(state.game.turn);
        } else {
            clocks.stop();
        }
        this.save();
        this.ctx.render();
        if (state.game.turn !== state.human) {
            this.engineMoves();
        }
    }

    // The engine is ready (again): a game taken up from an earlier visit goes on, its clocks
    // with it, and the engine moves if it is its turn.
    engineReady() {
        const {state, clocks} = this.ctx;
        if (state.paused) {
            state.paused = false;
            if (state.mode === "playing" && state.timeControl.baseMs && clocksRun(state.game)) {
                clocks.start(state.game.turn);
            }
            this.ctx.render();
        }
        if (state.mode === "playing" && !state.enginePlays && state.game.turn !== state.human) {
            this.engineMoves();
        }
    }

    async engineMoves() {
        const {state, engine, clocks, $} = this.ctx;
        const game = state.game;
        const tc = state.timeControl;
        const token = {};
        this.reply = token;
        const level = state.level;
        const engineLeft = clocks.remaining()[game.turn];
        let go = `movetime ${tc.moveTimeMs}`;
        if (tc.baseMs && level.elo === null) {
            // Full strength: a budget for this move from the engine's own clock.
            const engineMoves = game.moves.filter((move) => move.color === game.turn).length;
            go = `movetime ${moveBudget({leftMs: engineLeft, incrementMs: tc.incrementMs, engineMoves})}`;
        } else if (tc.baseMs) {
            const left = clocks.remaining();
            go = `wtime ${Math.max(1, Math.round(left.w))} btime ${Math.max(1, Math.round(left.b))} ` +
                `winc ${tc.incrementMs} binc ${tc.incrementMs}`;
        }
        engine.setOptions({...levelOptions(level), MultiPV: 1});
        state.enginePlays = true;
        this.ctx.render();
        const started = performance.now();
        const move = await engine.go(game.fromStart ? null : game.startFen, game.uciMoves(), go, () => {}, game.chess960);
        if (game !== state.game || state.mode !== "playing" || this.reply !== token) {
            return;
        }
        if (!move) {
            // Cancelled, or the engine was not ready or has ended: it moves once it is ready again.
            if (engine.state !== ENGINE_STATE.thinking) {
                state.enginePlays = false;
                this.ctx.render();
            }
            return;
        }
        if (level.elo !== null && !$("instant-replies").checked) {
            // A level's reply after a person's pause; its clock runs meanwhile.
            const pause = replyPause({elo: level.elo, eloRange: engine.options.UCI_Elo, baseMs: tc.baseMs,
                incrementMs: tc.incrementMs, leftMs: engineLeft, legalMoves: game.legalMoves().length,
                ply: game.moves.length, inCheck: game.chess.inCheck(), random: Math.random()});
            const rest = pause - (performance.now() - started);
            if (rest > 0) {
                await wait(rest);
                if (game !== state.game || state.mode !== "playing" || this.reply !== token) {
                    return;
                }
            }
        }
        this.reply = null;
        state.enginePlays = false;
        const played = game.play(move);
        if (!played) {
            $("move-message").textContent = `Tovek sent a move that is not legal here: ${move}`;
            this.finish();
            return;
        }
        this.moveMade(played);
    }

    // A move by the person, on the board or typed: true when it was played.
    personMoves(move) {
        const {state, $} = this.ctx;
        if (state.preview || state.paused) {
            return false;
        }
        if (state.mode === "playing" && (state.game.turn !== state.human || state.view !== state.game.moves.length)) {
            this.ctx.render();
            return false;
        }
        if (state.mode !== "playing" && (state.view < state.game.moves.length || state.game === state.review?.game)) {
            // A move from an earlier position starts a new line from there; a reviewed game is
            // kept as it was, for its review.
            const game = Game.replay(state.game.startFen, state.game.uciMoves().slice(0, state.view),
                {chess960: state.game.chess960});
            state.game = game;
            state.mode = "free";
        }
        const played = state.game.play(move);
        if (!played) {
            this.ctx.render();
            return false;
        }
        $("move-message").textContent = "";
        this.moveMade(played);
        return true;
    }

    moveMade(played) {
        const {state, clocks} = this.ctx;
        const game = state.game;
        this.ctx.hint.clear();
        // During a game a person looking back at an earlier position stays there.
        if (state.mode !== "playing" || state.view >= game.moves.length - 1) {
            state.view = game.moves.length;
        }
        if (state.mode === "playing") {
            if (state.timeControl.baseMs && game.moves.length > 2) {
                clocks.press(played.color);
            } else if (state.timeControl.baseMs && game.moves.length === 2) {
                clocks.start(game.turn);
            }
            if (game.over) {
                this.finish();
                return;
            }
            this.save();
            this.ctx.render();
            if (game.turn !== state.human) {
                this.engineMoves();
            }
            return;
        }
        this.ctx.render();
        this.ctx.analysis.follow();
    }

    flagFall(color) {
        const {state} = this.ctx;
        if (state.mode === "playing") {
            state.game.flagFall(color);
            this.finish();
        }
    }

    finish() {
        const {state, clocks, engine} = this.ctx;
        this.reply = null;
        state.mode = "over";
        state.enginePlays = false;
        clocks.stop();
        engine.cancel();
        this.save();
        this.ctx.render();
    }

    takeBack() {
        const {state, engine} = this.ctx;
        const game = state.game;
        if (state.mode !== "playing") {
            return;
        }
        if (state.enginePlays) {
            // The engine is thinking about the person's last move: take that move back.
            this.reply = null;
            engine.cancel();
            state.enginePlays = false;
            game.takeBack(1);
        } else if (game.moves.length >= 2) {
            game.takeBack(2);
        } else {
            return;
        }
        state.view = game.moves.length;
        for (const ply of Object.keys(state.hints)) {
            if (Number(ply) >= game.moves.length) {
                delete state.hints[ply];
            }
        }
        this.ctx.hint.clear();
        this.goOn();
    }

    // The same game again with the sides swapped: the same start, clock and level.
    rematch() {
        const {state} = this.ctx;
        if (state.mode !== "over" || !state.timeControl) {
            return;
        }
        this.start({startFen: state.game.startFen, chess960: state.game.chess960, side: state.human === "w" ? "b" : "w",
            timeControl: state.timeControl.value, level: state.level});
    }

    // The person offers a draw on their move: the engine judges the position briefly at full
    // strength and answers by its score and the move number.
    async offerDraw() {
        const {state, engine, $} = this.ctx;
        const game = state.game;
        const ply = game.moves.length;
        if (!this.ctx.hint.available() || this.judgingDraw) {
            return;
        }
        this.judgingDraw = true;
        $("move-message").textContent = "Tovek thinks about your offer…";
        this.ctx.render();
        engine.setOptions({...FULL_STRENGTH_OPTIONS, MultiPV: 1});
        let score = null;
        const best = await engine.go(game.fromStart ? null : game.startFen, game.uciMoves(), `nodes ${DRAW_JUDGING_NODES}`,
            (info) => {
                if (info.multipv === 1) {
                    score = info.score;
                }
            }, game.chess960);
        this.judgingDraw = false;
        if (!best || game !== state.game || game.moves.length !== ply || state.mode !== "playing") {
            return;
        }
        // The search's score is the person's, whose move it is; the engine's is its opposite.
        const own = score ? {kind: score.kind, value: -score.value} : null;
        const moveNumber = Number(game.fenAfter(ply).split(" ")[5]);
        const answer = answerDraw(own, moveNumber);
        $("move-message").textContent = answer.reason;
        if (answer.accepted) {
            game.agreeDraw();
            this.finish();
        } else {
            this.ctx.render();
        }
    }

    resign() {
        const {state} = this.ctx;
        if (state.mode === "playing") {
            state.game.resign(state.human);
            this.finish();
        }
    }

    // Starts a free board from a position.
    setPosition(fen) {
        const {state, clocks} = this.ctx;
        this.ctx.learning.stop();
        this.ctx.analysis.cancel();
        clocks.stop();
        if (state.mode !== "free") {
            savedGame.clear();
        }
        state.game = new Game(fen);
        state.view = 0;
        state.mode = "free";
        state.preview = null;
        state.paused = false;
        state.timeControl = null;
        state.players = {white: "?", black: "?", timeControl: "-", date: new Date()};
        clocks.reset(0, 0);
        this.ctx.render();
    }

    // A new game's start: the initial position, the position on the board (a Chess960 game's
    // stays one), or Chess960's start position `number` (at random when null).
    startOf(from, number) {
        const {state} = this.ctx;
        if (from === "board") {
            return {startFen: viewedFen(state), chess960: state.game.chess960};
        }
        if (from === "chess960") {
            return {startFen: chess960Fen(number === null ? randomChess960() : number), chess960: true};
        }
        return {startFen: DEFAULT_POSITION, chess960: false};
    }

    // Keeps the game against the engine, with the clocks as they stand now: the time the page
    // is away is not counted.
    save() {
        const {state, clocks} = this.ctx;
        if (state.mode !== "playing" && state.mode !== "over") {
            return;
        }
        const game = state.game;
        savedGame.save({
            startFen: game.startFen,
            chess960: game.chess960,
            moves: game.uciMoves(),
            human: state.human,
            timeControl: state.timeControl.value,
            level: state.level,
            players: {...state.players, date: state.players.date.toISOString()},
            clocks: clocks.remaining(),
            hints: state.hints,
            ending: state.mode === "over" ? game.ending : null
        });
    }

    // Takes up the game kept from an earlier visit. Returns a sentence when it cannot go on.
    restore(record) {
        const {state, board, clocks} = this.ctx;
        const game = record && Array.isArray(record.moves)
            ? Game.replay(record.startFen, record.moves, {chess960: record.chess960 === true}) : null;
        const valid = game && ["w", "b"].includes(record.human) && record.level && record.clocks &&
            /^(\d+\+\d+|move\d+)$/.test(record.timeControl);
        if (!valid) {
            savedGame.clear();
            return "The game kept from your last visit cannot go on: it could not be read back.";
        }
        state.game = game;
        state.view = game.moves.length;
        state.human = record.human;
        state.level = record.level;
        state.timeControl = parseTimeControl(record.timeControl);
        state.players = {...record.players, date: new Date(record.players.date)};
        state.hints = record.hints && typeof record.hints === "object" ? record.hints : {};
        state.mode = "playing";
        board.orient(state.human);
        clocks.restore(record.clocks, state.timeControl.incrementMs || 0);
        if (record.ending) {
            game.ending = record.ending;
            state.mode = "over";
        } else if (game.over) {
            state.mode = "over";
        } else if (state.timeControl.baseMs && Math.min(record.clocks.w, record.clocks.b) <= 0) {
            state.mode = "over";
            game.flagFall(record.clocks.w <= 0 ? "w" : "b");
        } else {
            // The clocks wait for the engine: the time the page takes to start is not counted.
            state.paused = true;
        }
        return null;
    }
}
