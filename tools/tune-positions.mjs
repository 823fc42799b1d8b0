// Positions for `tovek-tool tune`: every position of the games in the PGN files given, from
// the tenth ply on, each with its game's result, as "<FEN> | <result>" lines on standard
// output. Games without a result are passed over. Uses the page's rules library.
//   node tools/tune-positions.mjs games.pgn [more.pgn ...] > positions.txt
import {readFileSync} from "node:fs";
import {Chess} from "chess.js";

const FIRST_PLY = 10;

function* gamesOf(text) {
    // A game starts at a tag section that follows moves (or the start of the file).
    const parts = text.split(/\r?\n(?=\[Event )/);
    for (const part of parts) {
        if (part.trim()) yield part;
    }
}

let games = 0;
let positions = 0;
for (const file of process.argv.slice(2)) {
    for (const pgn of gamesOf(readFileSync(file, "utf8"))) {
        const result = /\[Result "([^"]+)"\]/.exec(pgn)?.[1];
        if (!["1-0", "0-1", "1/2-1/2"].includes(result)) continue;
        const chess = new Chess();
        try {
            chess.loadPgn(pgn);
        } catch {
            continue;
        }
        const moves = chess.history();
        const start = /\[FEN "([^"]+)"\]/.exec(pgn)?.[1];
        const replay = start ? new Chess(start) : new Chess();
        const lines = [];
        moves.forEach((move, ply) => {
            replay.move(move);
            if (ply + 1 >= FIRST_PLY) lines.push(`${replay.fen()} | ${result}`);
        });
        if (lines.length) process.stdout.write(lines.join("\n") + "\n");
        games++;
        positions += lines.length;
    }
}
process.stderr.write(`${games} games, ${positions} positions\n`);
