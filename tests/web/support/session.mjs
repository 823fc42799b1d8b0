// A GUI's way with an engine, for the tests of the WebAssembly builds: one line at a time, the
// answer to "uci", "isready" and "go" awaited before the next line.
import {readdirSync, readFileSync} from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

export const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");

const transcripts = join(root, "tests", "search", "transcripts");

const hashLine = "option name Hash type spin default 32 min 1 max 1024\n";

// The options listed after Hash, with the rating range the engine's source declares.
function addedOptionLines() {
    const strength = readFileSync(join(root, "src", "play", "strength.h"), "latin1");
    const elo = (name) => strength.match(new RegExp(`${name} = ([0-9]+);`))[1];
    return (
        "option name MultiPV type spin default 1 min 1 max 256\n" +
        "option name UCI_LimitStrength type check default false\n" +
        `option name UCI_Elo type spin default ${elo("Elo_default")} min ${elo("Elo_min")} max ${elo("Elo_max")}\n` +
        "option name Search type combo default Classic var Classic var Deep\n" +
        "option name Move Overhead type spin default 10 min 0 max 5000\n" +
        "option name Threads type spin default 1 min 1 max 256\n" +
        "option name Ponder type check default false\n" +
        "option name SyzygyPath type string default <empty>\n" +
        "option name UCI_ShowWDL type check default false\n" +
        "option name UCI_Chess960 type check default false\n" +
        "option name OwnBook type check default true\n"
    );
}

// The sessions were recorded when Hash was the only option; the answer to "uci" has since listed
// the options added after it, and nothing else has changed.
function withAddedOptions(recorded) {
    const added = addedOptionLines();
    return recorded.split(hashLine).reduce((text, part) => text + hashLine + (part.startsWith(added) ? "" : added) + part);
}

// The recorded sessions: what a GUI sent, and what the native engine wrote back.
export function recordedSessions() {
    return readdirSync(transcripts)
        .filter((name) => name.endsWith(".in"))
        .sort()
        .map((name) => ({
            name: name.slice(0, -3),
            commands: readFileSync(join(transcripts, name), "latin1").split("\n").filter((line) => line !== ""),
            output: withAddedOptions(readFileSync(join(transcripts, `${name.slice(0, -3)}.out`), "latin1"))
        }));
}

// Speeds differ from run to run.
export function maskSpeeds(text) {
    return text.replace(/nps [0-9]+/g, "nps *");
}

function answerTo(command) {
    if (command === "uci") return "uciok";
    if (command === "isready") return "readyok";
    return command.startsWith("go") ? "bestmove " : null;
}

// engine: {send(line), nextLine(timeoutMs)} where nextLine gives null after the time.
export async function playSession(engine, commands, timeoutMs) {
    let output = "";
    for (const command of commands) {
        engine.send(command);
        const answer = answerTo(command);
        if (!answer) continue;
        for (;;) {
            const line = await engine.nextLine(timeoutMs);
            if (line === null) throw new Error(`no "${answer}" after "${command}":\n${output}`);
            output += `${line}\n`;
            if (line.startsWith(answer)) break;
        }
    }
    return output;
}

// Lines as they come, from chunks of text.
export class LineQueue {
    constructor() {
        this.pending = "";
        this.lines = [];
        this.waiters = [];
        this.ended = false;
    }

    push(text) {
        this.pending += text;
        let feed;
        while ((feed = this.pending.indexOf("\n")) >= 0) {
            this.lines.push(this.pending.slice(0, feed));
            this.pending = this.pending.slice(feed + 1);
        }
        this.wake();
    }

    end() {
        this.ended = true;
        this.wake();
    }

    wake() {
        for (const waiter of this.waiters.splice(0)) waiter();
    }

    async nextLine(timeoutMs) {
        const deadline = Date.now() + timeoutMs;
        while (!this.lines.length) {
            if (this.ended || Date.now() >= deadline) return null;
            await new Promise((resolve) => {
                const timer = setTimeout(resolve, Math.max(1, deadline - Date.now()));
                this.waiters.push(() => {
                    clearTimeout(timer);
                    resolve();
                });
            });
        }
        return this.lines.shift();
    }
}
