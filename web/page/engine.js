// The engine client: one Web Worker that speaks UCI, one line per message each way.
// It keeps the engine's state for the page (loading, ready, thinking, ended, failed), learns the
// options the engine offers, sends the options the page wants before each search, runs one
// search at a time and hands each search's info lines and best move back to whoever asked.

const LOAD_TIMEOUT_MS = 60000;

export const ENGINE_STATE = {
    loading: "loading",
    ready: "ready",
    thinking: "thinking",
    ended: "ended",
    failed: "failed"
};

// Reads an "option name ..." line: {name, type, default, min, max}, numbers as numbers.
export function parseOption(line) {
    const found = /^option name (.+?) type (\S+)(?: default (.*?))?(?: min (-?\d+))?(?: max (-?\d+))?\s*$/.exec(line.trim());
    if (!found) {
        return null;
    }
    const [, name, type, fallback, min, max] = found;
    const number = (text) => (text === undefined ? undefined : Number(text));
    return {name, type, default: type === "spin" ? number(fallback) : fallback, min: number(min), max: number(max)};
}

// Reads the fields of an "info" line that the page shows. Lines without a score (such as
// "info currmove ...") give null. `multipv` is the line's rank (1 when the engine names none);
// `partial` marks a line the classic search sends for one root move while an iteration goes on
// (it opens with "nps" and carries "seldepth"), as opposed to the ranked lines that close an
// iteration; every line of the deep search closes one, seldepth and all.
export function parseInfo(line) {
    const words = line.trim().split(/\s+/);
    if (words[0] !== "info") {
        return null;
    }
    const info = {};
    for (let i = 1; i < words.length; i++) {
        switch (words[i]) {
            case "depth":
            case "seldepth":
            case "nodes":
            case "nps":
            case "multipv":
                info[words[i]] = Number(words[++i]);
                break;
            case "score":
                info.score = {kind: words[i + 1], value: Number(words[i + 2])};
                i += 2;
                break;
            case "pv":
                info.pv = words.slice(i + 1);
                i = words.length;
                break;
        }
    }
    if (!info.score || !info.pv) {
        return null;
    }
    info.partial = info.seldepth !== undefined && words[1] === "nps";
    info.multipv = info.multipv || 1;
    return info;
}

export class Engine {
    /**
     * @param workerUrl the classic worker script
     * @param listener {state(state, detail), line(direction, text), options(options)}: direction
     *     is "in" or "out"; options(options) follows each "uciok" with what the engine offers
     */
    constructor(workerUrl, listener) {
        this.workerUrl = workerUrl;
        this.listener = listener;
        this.hashMegabytes = 32;
        this.worker = null;
        this.search = null;
        this.searching = false;
        this.idleWaiters = [];
        this.generation = 0;
        this.waitingFor = null;
        this.options = {};
        this.wanted = {};
        this.applied = {};
    }

    start() {
        this.stopWorker();
        this.search = null;
        this.setState(ENGINE_STATE.loading);
        let worker;
        try {
            worker = new Worker(this.workerUrl);
        } catch (error) {
            this.setState(ENGINE_STATE.failed, String(error.message || error));
            return;
        }
        this.worker = worker;
        worker.onmessage = (event) => this.received(worker, event.data);
        worker.onerror = (event) => {
            event.preventDefault();
            if (worker === this.worker) {
                this.fail(`the engine could not run (${event.message || "worker error"})`);
            }
        };
        this.loadTimer = setTimeout(() => {
            if (worker === this.worker && this.state === ENGINE_STATE.loading) {
                this.fail("the engine did not answer in time");
            }
        }, LOAD_TIMEOUT_MS);
        this.options = {};
        this.applied = {};
        this.expect("uciok", () => {
            this.listener.options?.(this.options);
            this.sendHashAndWait();
        });
        this.send("uci");
    }

    // A Hash change takes effect at once when the engine is idle, else before its next search.
    setHash(megabytes) {
        this.hashMegabytes = megabytes;
        if (this.state === ENGINE_STATE.ready) {
            this.sendHashAndWait();
        }
    }

    // Options other than Hash go to the engine before its next search, and only when changed.
    // An option the engine does not offer is not sent.
    setOption(name, value) {
        this.wanted[name] = String(value);
    }

    // Several options at once: {name: value}.
    setOptions(options) {
        for (const [name, value] of Object.entries(options)) {
            this.setOption(name, value);
        }
    }

    sendOptions() {
        for (const [name, value] of Object.entries(this.wanted)) {
            if (this.options[name] && this.applied[name] !== value) {
                this.applied[name] = value;
                this.send(`setoption name ${name} value ${value}`);
            }
        }
    }

    sendHash() {
        this.appliedHash = this.hashMegabytes;
        this.send(`setoption name Hash value ${this.hashMegabytes}`);
    }

    sendHashAndWait() {
        this.setState(ENGINE_STATE.loading);
        this.sendHash();
        this.expect("readyok", () => {
            clearTimeout(this.loadTimer);
            this.setState(ENGINE_STATE.ready);
        });
        this.send("isready");
    }

    newGame() {
        if (this.state === ENGINE_STATE.ready) {
            this.send("ucinewgame");
        }
    }

    /**
     * Searches a position. `goParameters` is the rest of the "go" line ("infinite",
     * "movetime 1000", "wtime ..."). `onInfo(info)` gets each parsed info line; the promise
     * resolves with the best move (UCI text), or null when the search was cancelled or the
     * engine ended. `chess960` says the position is of a Chess960 game: the engine is told so
     * before it, and told again when a standard position follows one.
     */
    async go(startFen, uciMoves, goParameters, onInfo, chess960 = false) {
        this.cancel();
        const generation = ++this.generation;
        if (this.searching) {
            // One search at a time: the cancelled one answers "bestmove" first.
            await new Promise((resolve) => this.idleWaiters.push(resolve));
        }
        if (generation !== this.generation || this.state !== ENGINE_STATE.ready) {
            return null;
        }
        if (this.appliedHash !== this.hashMegabytes) {
            this.sendHash();
        }
        if (chess960 || "UCI_Chess960" in this.wanted) {
            this.setOption("UCI_Chess960", chess960);
        }
        this.sendOptions();
        const position = startFen ? `position fen ${startFen}` : "position startpos";
        this.send(uciMoves.length ? `${position} moves ${uciMoves.join(" ")}` : position);
        return new Promise((resolve) => {
            this.search = {resolve, onInfo, cancelled: false};
            this.searching = true;
            this.setState(ENGINE_STATE.thinking);
            this.send(`go ${goParameters}`);
        });
    }

    // Asks for the best move now; the search's promise resolves with it.
    stop() {
        if (this.state === ENGINE_STATE.thinking) {
            this.send("stop");
        }
    }

    // Ends the search without using its move: its promise resolves with null at once, and
    // the engine's late "bestmove" is dropped.
    cancel() {
        if (this.search && !this.search.cancelled) {
            this.search.cancelled = true;
            this.search.resolve(null);
            this.stop();
        }
    }

    restart() {
        this.start();
    }

    send(line) {
        if (this.worker) {
            this.listener.line("out", line);
            this.worker.postMessage(line);
        }
    }

    expect(word, then) {
        this.waitingFor = {word, then};
    }

    received(worker, data) {
        if (worker !== this.worker) {
            return;
        }
        if (typeof data !== "string") {
            if (data && data.type === "exit") {
                this.listener.line("in", `(the engine ended with status ${data.status})`);
                this.ended(`the engine ended (status ${data.status})`, ENGINE_STATE.ended);
            }
            return;
        }
        this.listener.line("in", data);
        const line = data.trim();
        if (!line) {
            return;
        }
        if (line.startsWith("option ")) {
            const option = parseOption(line);
            if (option) {
                this.options[option.name] = option;
            }
            return;
        }
        if (this.waitingFor && line === this.waitingFor.word) {
            const {then} = this.waitingFor;
            this.waitingFor = null;
            then();
            return;
        }
        const search = this.search;
        if (line.startsWith("bestmove")) {
            this.search = null;
            this.searching = false;
            if (this.state === ENGINE_STATE.thinking) {
                this.setState(ENGINE_STATE.ready);
            }
            if (search && !search.cancelled) {
                search.resolve(line.split(/\s+/)[1] || null);
            }
            this.wakeIdleWaiters();
        } else if (search && !search.cancelled && line.startsWith("info")) {
            const info = parseInfo(line);
            if (info) {
                search.onInfo(info);
            }
        }
    }

    fail(reason) {
        this.ended(reason, ENGINE_STATE.failed);
    }

    ended(reason, state) {
        clearTimeout(this.loadTimer);
        this.stopWorker();
        if (this.search) {
            this.search.resolve(null);
            this.search = null;
        }
        this.setState(state, reason);
    }

    stopWorker() {
        if (this.worker) {
            this.worker.terminate();
            this.worker = null;
        }
        this.waitingFor = null;
        this.searching = false;
        this.wakeIdleWaiters();
    }

    wakeIdleWaiters() {
        const waiters = this.idleWaiters;
        this.idleWaiters = [];
        waiters.forEach((wake) => wake());
    }

    setState(state, detail = "") {
        this.state = state;
        this.listener.state(state, detail);
    }
}
