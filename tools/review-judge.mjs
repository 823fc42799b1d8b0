// The benchmark of a review's judgement: every position of some games searched by a UCI engine
// as the review searches them (from the last to the first, the table kept within a game), and a
// review held against a judge's, each move marked as the review marks it (a drop of its side's
// winning chances against the best move of 10, 20 or 30 points) and every position's chances
// compared. Needs `npm ci` (chess.js).
//   node tools/review-judge.mjs search GAMES.pgn OUT.json ENGINE [--go "depth 16"] [--jobs N]
//        [--option Name=Value]...
//   node tools/review-judge.mjs compare GAMES.pgn JUDGE.json REVIEW...
// A REVIEW is what `search` wrote, or what `tovek-tool review GAMES.pgn` wrote (its marks and
// evaluations are read as they are). A game with a tag `[Master "1"]` counts among the masters'.
import {spawn} from "node:child_process";
import {readFileSync, writeFileSync} from "node:fs";
import {createInterface} from "node:readline";
import {Chess} from "chess.js";

// The texts of the games of a PGN file, each from its first tag.
function gameTexts(path) {
    const text = readFileSync(path, "utf8").replace(/\r/g, "");
    return text.split(/\n\s*\n(?=\[)/).filter((part) => part.trim());
}

// The games of a PGN file, as the review replays them: start, moves, result and tags.
function readGames(path) {
    const games = [];
    for (const part of gameTexts(path)) {
        const chess = new Chess();
        chess.loadPgn(part);
        const history = chess.history({verbose: true});
        const tags = chess.getHeaders();
        games.push({
            tags,
            fen: history.length ? history[0].before : chess.fen(),
            moves: history.map((m) => m.from + m.to + (m.promotion || "")),
        });
    }
    return games;
}

// One engine's search of every position of a game: for each, the score from White's side
// ({cp} or {mate}, a mate in 0 being the side to move's loss) and the best move.
async function searchGame(game, command, options, go) {
    const engine = spawn(command, [], {stdio: ["pipe", "pipe", "ignore"]});
    const lines = createInterface({input: engine.stdout});
    const waiting = [];
    const queued = [];
    lines.on("line", (line) => (waiting.length ? waiting.shift()(line) : queued.push(line)));
    // An engine that ends mid-game ends the benchmark rather than leaving it waiting.
    let ended = false;
    lines.on("close", () => {
        ended = true;
        while (waiting.length) waiting.shift()(null);
    });
    const next = async () => {
        const line = await new Promise((resolve) =>
            queued.length ? resolve(queued.shift()) : ended ? resolve(null) : waiting.push(resolve));
        if (line === null) throw new Error(`${command} ended`);
        return line;
    };
    engine.stdin.on("error", () => {});  // an engine gone is reported by its output's end
    const send = (line) => engine.stdin.write(line + "\n");
    const until = async (word) => {
        for (;;) {
            const line = await next();
            if (line.startsWith(word)) return line;
        }
    };
    send("uci");
    await until("uciok");
    for (const [name, value] of options) send(`setoption name ${name} value ${value}`);
    send("ucinewgame");
    send("isready");
    await until("readyok");
    const whiteFirst = game.fen.split(" ")[1] === "w";
    const scores = new Array(game.moves.length + 1);
    for (let ply = game.moves.length; ply >= 0; ply--) {
        send(`position fen ${game.fen} moves ${game.moves.slice(0, ply).join(" ")}`.trim());
        send(`go ${go}`);
        let score = {cp: 0};
        let best = null;
        for (;;) {
            const words = (await next()).split(/\s+/);
            if (words[0] === "bestmove") {
                best = words[1];
                break;
            }
            const at = words.indexOf("score");
            const bound = words.includes("lowerbound") || words.includes("upperbound");
            if (words[0] !== "info" || at < 0 || bound) continue;
            const multipv = words.indexOf("multipv");
            if (multipv >= 0 && words[multipv + 1] !== "1") continue;
            score = {[words[at + 1]]: Number(words[at + 2])};
        }
        const white = (ply % 2 === 0) === whiteFirst;
        if ("mate" in score) {
            // From the side to move; a mate in 0 is its own.
            const wins = score.mate > 0;
            scores[ply] = {mate: white === wins ? 1 : -1, best};
        } else {
            scores[ply] = {cp: white ? score.cp : -score.cp, best};
        }
    }
    send("quit");
    return scores;
}

async function search(args) {
    const [pgn, out, command, ...rest] = args;
    let go = "movetime 250";
    let jobs = 1;
    const options = [];
    for (let k = 0; k < rest.length; k += 2) {
        if (rest[k] === "--go") go = rest[k + 1];
        else if (rest[k] === "--jobs") jobs = Number(rest[k + 1]);
        else if (rest[k] === "--option") options.push(rest[k + 1].split("="));
        else throw new Error(`unknown ${rest[k]}`);
    }
    const games = readGames(pgn);
    const results = new Array(games.length);
    let taken = 0;
    const worker = async () => {
        while (taken < games.length) {
            const index = taken++;
            results[index] = await searchGame(games[index], command, options, go);
        }
    };
    await Promise.all(Array.from({length: jobs}, worker));
    writeFileSync(out, JSON.stringify(results));
}

// White's winning chances, as the review has them.
function chances(score) {
    if ("mate" in score) return score.mate > 0 ? 100 : 0;
    return 100 / (1 + Math.exp(-0.00368208 * score.cp));
}

// Each move's mark: 0 none, 1 "?!", 2 "?", 3 "??".
function marksOf(game, scores) {
    const whiteFirst = game.fen.split(" ")[1] === "w";
    return game.moves.map((move, ply) => {
        const before = scores[ply];
        if (!before.best || before.best === move || before.best === "(none)") return 0;
        const white = (ply % 2 === 0) === whiteFirst;
        const drop = (chances(before) - chances(scores[ply + 1])) * (white ? 1 : -1);
        return drop >= 30 ? 3 : drop >= 20 ? 2 : drop >= 10 ? 1 : 0;
    });
}

// What `tovek-tool review` wrote: for each game, every move's mark and the score after it.
function readToolReview(path, games) {
    return gameTexts(path).map((part, index) => {
        let body = part.slice(part.lastIndexOf("]\n") + 2);
        while (body.includes("(")) body = body.replace(/\([^()]*\)/g, "");
        const move = /[A-Za-z][A-Za-z0-9+#=-]*(\?\?|\?!|\?)?\s*\{ \[%eval ([^\]]+)\] \}/g;
        const found = [...body.matchAll(move)];
        if (found.length !== games[index].moves.length)
            throw new Error(`${path}: game ${index + 1} does not match`);
        return {
            marks: found.map((m) => ({"??": 3, "?": 2, "?!": 1})[m[1]] || 0),
            after: found.map((m) =>
                m[2].startsWith("#") ? {mate: m[2].startsWith("#-") ? -1 : 1} : {cp: Number(m[2]) * 100}),
        };
    });
}

function compare(args) {
    const [pgn, judgePath, ...reviews] = args;
    const games = readGames(pgn);
    const judge = JSON.parse(readFileSync(judgePath, "utf8"));
    const judged = games.map((game, k) => marksOf(game, judge[k]));
    for (const path of reviews) {
        const reviewed = path.endsWith(".json")
            ? JSON.parse(readFileSync(path, "utf8")).map((scores, k) => ({
                  marks: marksOf(games[k], scores),
                  after: scores.slice(1),
              }))
            : readToolReview(path, games);
        const n = {judgeBlunders: 0, blundersFound: 0, blunders: 0, blundersReal: 0};
        Object.assign(n, {judgeMistakes: 0, mistakesFound: 0, mistakes: 0, mistakesReal: 0, masters: 0});
        const errors = [];
        games.forEach((game, k) => {
            const master = game.tags.Master === "1";
            judged[k].forEach((j, ply) => {
                const r = reviewed[k].marks[ply];
                if (j === 3) (n.judgeBlunders++, (n.blundersFound += r === 3));
                if (r === 3) (n.blunders++, (n.blundersReal += j >= 2));
                if (j >= 2) (n.judgeMistakes++, (n.mistakesFound += r >= 2));
                if (r >= 2) (n.mistakes++, (n.mistakesReal += j >= 1));
                if (master && r >= 2 && j === 0) n.masters++;
                errors.push(Math.abs(chances(judge[k][ply + 1]) - chances(reviewed[k].after[ply])));
            });
        });
        errors.sort((a, b) => a - b);
        const share = (part, whole) => `${part} of ${whole} (${Math.round((100 * part) / Math.max(whole, 1))} %)`;
        console.log(`${path}: the judge's blunders found ${share(n.blundersFound, n.judgeBlunders)}; ` +
            `its blunder marks a mistake or worse to the judge ${share(n.blundersReal, n.blunders)}; ` +
            `the judge's mistakes or worse found ${share(n.mistakesFound, n.judgeMistakes)}; ` +
            `its mistake-or-worse marks marked by the judge ${share(n.mistakesReal, n.mistakes)}; ` +
            `winning-chance error median ${errors[Math.floor(errors.length / 2)].toFixed(1)}, ` +
            `90th percentile ${errors[Math.floor(errors.length * 0.9)].toFixed(1)} points over ${errors.length} positions; ` +
            `masters' moves marked a mistake or worse that the judge passes: ${n.masters}`);
    }
}

const [command, ...args] = process.argv.slice(2);
if (command === "search") await search(args);
else if (command === "compare") compare(args);
else {
    console.error("usage: node tools/review-judge.mjs search GAMES.pgn OUT.json ENGINE [--go GO] [--jobs N] [--option Name=Value]...\n" +
        "       node tools/review-judge.mjs compare GAMES.pgn JUDGE.json REVIEW...");
    process.exit(2);
}
