// The engine client: one Web Worker that speaks UCI, one line per message each way.
// It keeps the engine's state for the page (loading, ready, thinking, ended, failed), runs one
// search at a time and hands each search's info lines and best move back to whoever asked.

const LOAD_TIMEOUT_MS = 60000;

export const ENGINE_STATE = {
    loading: "loading",
    ready: "ready",
    thinking: "thinking",
    ended: "ended",
    failed: "failed"
};

// Reads the fields of an "info" line that the page shows. Lines without a score (such as
// "info currmove ...") give null.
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
    return info.score && info.pv ? info : null;
}

export class Engine {
    /**
     * @param workerUrl the classic worker script
     * @param listener {state(state, detail), line(direction, text)}: direction is "in" or "out"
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
        this.expect("uciok", () => this.sendHashAndWait());
        this.send("uci");
    }

    // A Hash change takes effect at once when the engine is idle, else before its next search.
    setHash(megabytes) {
        this.hashMegabytes = megabytes;
        if (this.state === ENGINE_STATE.ready) {
            this.sendHashAndWait();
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
     * engine ended.
     */
    async go(startFen, uciMoves, goParameters, onInfo) {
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
