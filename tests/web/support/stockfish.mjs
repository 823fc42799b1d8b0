// Debian's stockfish as the tests' player: it chooses the moves that the test then makes on the
// page as a person would. It is a separate program, the test's opponent for the engine, and
// nothing of the engine's.
import {spawn} from "node:child_process";
import {existsSync} from "node:fs";
import {LineQueue} from "./session.mjs";

export const stockfishPath = ["/usr/games/stockfish", "/usr/bin/stockfish"].find((path) => existsSync(path));

export class Stockfish {
    constructor() {
        this.process = spawn(stockfishPath, [], {stdio: ["pipe", "pipe", "ignore"]});
        this.lines = new LineQueue();
        this.process.stdout.on("data", (data) => this.lines.push(String(data)));
        this.process.on("exit", () => this.lines.end());
    }

    async until(word) {
        for (;;) {
            const line = await this.lines.nextLine(30000);
            if (line === null) {
                throw new Error(`stockfish did not answer "${word}"`);
            }
            if (line.startsWith(word)) {
                return line;
            }
        }
    }

    async start() {
        this.process.stdin.write("uci\nsetoption name Threads value 1\nsetoption name Hash value 16\nisready\n");
        await this.until("readyok");
    }

    // Its best move (UCI text) in a position, searched to a depth.
    async bestMove(fen, depth) {
        this.process.stdin.write(`position fen ${fen}\ngo depth ${depth}\n`);
        return (await this.until("bestmove")).split(/\s+/)[1];
    }

    quit() {
        this.process.stdin.end("quit\n");
    }
}
