// Openings for the games `tovek-tool tune` learns from: each position of a file of FENs (one
// a line, as EPD or FEN) followed by two random legal plies, neither a capture nor a check,
// up to a given number of different ones a position, shuffled; the same seed gives the same
// openings. Games of a search that counts nodes repeat themselves from the same opening, so a
// few hundred openings give only a few hundred different games.
//   node tools/tune-openings.mjs openings.epd [per-position] [seed] > wide.epd
import {readFileSync} from "node:fs";
import {Chess} from "chess.js";

const [file, perText = "40", seedText = "20261219"] = process.argv.slice(2);
const per = Number(perText);
let seed = Number(seedText);
// A small linear congruential generator: reproducible, and enough to pick moves.
const random = () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x80000000;
};

const seen = new Set();
const out = [];
for (const line of readFileSync(file, "utf8").split("\n")) {
    const fields = line.trim().split(/\s+/);
    if (fields.length < 4) continue;
    // EPD has four fields; the clocks are then the usual ones.
    const fen = fields.length >= 6 ? fields.slice(0, 6).join(" ") : `${fields.slice(0, 4).join(" ")} 0 1`;
    for (let tries = 0, kept = 0; tries < per * 3 && kept < per; tries++) {
        const chess = new Chess(fen);
        let played = true;
        for (let ply = 0; ply < 2 && played; ply++) {
            const moves = chess.moves({verbose: true}).filter((m) => !m.captured && !m.san.includes("+"));
            played = moves.length > 0;
            if (played) chess.move(moves[Math.floor(random() * moves.length)]);
        }
        const key = chess.fen().split(" ").slice(0, 4).join(" ");
        if (!played || seen.has(key)) continue;
        seen.add(key);
        out.push(chess.fen());
        kept++;
    }
}
for (let i = out.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
}
process.stdout.write(out.join("\n") + "\n");
