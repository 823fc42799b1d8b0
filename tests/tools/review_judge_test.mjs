// tools/review-judge.mjs: its counts on a small fixture whose marks are worked out by hand, the
// same counts from a review given as its JSON or as `tovek-tool review`'s PGN, a search with the
// engine that finds a blunder, and an engine that ends mid-game ending the run.
// Run: node --test tests/tools/review_judge_test.mjs (after the Release build, with npm ci)
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {root} from "../web/support/session.mjs";

const script = join(root, "tools", "review-judge.mjs");
const engine = join(root, "build", "tovek");

function run(...args) {
    const result = spawnSync("node", [script, ...args], {encoding: "utf8", timeout: 120000});
    return {status: result.status, stdout: result.stdout, stderr: result.stderr};
}

// Runs `body` with a writer of files in a new folder, which returns each file's path (and
// writes nothing without a text), and the folder's path.
function inFolder(body) {
    const folder = mkdtempSync(join(tmpdir(), "review-judge-"));
    const file = (name, text) => {
        if (text !== undefined) writeFileSync(join(folder, name), text);
        return join(folder, name);
    };
    try {
        return body(file);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

// Two games, the second a master's. Scores are White's, in centipawns; White's winning chances
// at 0, -120, -250, -400 and 400 are 50.0, 39.1, 28.5, 18.6 and 81.4, so that the judge marks the moves of
// the first game "??", "??", "?" and "?!", and the review marks them "??", none (it played its
// own move), "??" and "??", and the master's first move "?" where the judge passes it.
const games = `[Event "A"]
[Result "*"]

1. e4 e5 2. Nf3 Nc6 *

[Event "B"]
[Master "1"]
[Result "*"]

1. d4 d5 *
`;
const judge = [
    [
        {cp: 0, best: "d2d4"},
        {cp: -400, best: "c7c5"},
        {cp: 0, best: "d2d4"},
        {cp: -250, best: "c7c5"},
        {cp: -120, best: "d2d4"},
    ],
    [{cp: 0, best: "d2d4"}, {cp: 0, best: "d7d5"}, {cp: 400, best: "c2c4"}],
];
const review = [
    [
        {cp: 0, best: "d2d4"},
        {cp: -400, best: "e7e5"},
        {cp: 0, best: "d2d4"},
        {cp: -400, best: "c7c5"},
        {cp: 0, best: "d2d4"},
    ],
    [{cp: 0, best: "e2e4"}, {cp: -250, best: "d7d5"}, {mate: 1, best: "c2c4"}],
];
// The same review as `tovek-tool review` writes it: marks, evaluations in pawns, variations.
const toolReview = `[Event "A"]
[Result "*"]

1. e4?? { [%eval -4.00] } (1. d4) 1... e5 { [%eval 0.00] } 2. Nf3?? { [%eval -4.00] } (2. d4)
2... Nc6?? { [%eval 0.00] } (2... c5) *

[Event "B"]
[Master "1"]
[Result "*"]

1. d4? { [%eval -2.50] } (1. e4) 1... d5 { [%eval #3] } *
`;
// Errors per position: 0, 0, 9.8, 10.9 (the first game), 21.5, 18.6 (the second).
const figures =
    "the judge's blunders found 1 of 2 (50 %); " +
    "its blunder marks a mistake or worse to the judge 2 of 3 (67 %); " +
    "the judge's mistakes or worse found 2 of 3 (67 %); " +
    "its mistake-or-worse marks marked by the judge 3 of 4 (75 %); " +
    "winning-chance error median 10.9, 90th percentile 21.5 points over 6 positions; " +
    "masters' moves marked a mistake or worse that the judge passes: 1\n";

test("compare counts the marks and errors of a review given as JSON or as the tool's PGN", () =>
    inFolder((file) => {
        const pgn = file("games.pgn", games);
        const judgePath = file("judge.json", JSON.stringify(judge));
        const json = file("review.json", JSON.stringify(review));
        const tool = file("review.pgn", toolReview);
        const result = run("compare", pgn, judgePath, json, tool);
        assert.equal(result.status, 0, result.stderr);
        assert.equal(result.stdout, `${json}: ${figures}${tool}: ${figures}`);
    }));

test("compare refuses a review whose moves are not the games'", () =>
    inFolder((file) => {
        const short = toolReview.replace("2... Nc6?? { [%eval 0.00] } (2... c5) ", "");
        const result = run("compare", file("games.pgn", games), file("judge.json", JSON.stringify(judge)),
            file("short.pgn", short));
        assert.notEqual(result.status, 0);
        assert.match(result.stderr, /short\.pgn: game 1 does not match/);
    }));

test("search with the engine finds a blunder, and the mate after it is White's", () =>
    inFolder((file) => {
        assert.ok(existsSync(engine), `${engine} is not built`);
        const pgn = file("blunder.pgn", '[Result "1-0"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n');
        const out = file("scores.json");
        const searched = run("search", pgn, out, engine, "--go", "depth 6", "--option", "Search=Deep");
        assert.equal(searched.status, 0, searched.stderr);
        const [scores] = JSON.parse(readFileSync(out, "utf8"));
        assert.equal(scores.length, 8);
        assert.deepEqual(scores[7], {mate: 1, best: "(none)"});
        assert.notEqual(scores[5].best, "g8f6");
        // After 3...Nf6 White mates at once: Black's chances fall from the best move's to none.
        assert.deepEqual(scores[6], {mate: 1, best: "h5f7"});
        // Judged by itself, the game has a blunder, and every blunder it marks is its own.
        const compared = run("compare", pgn, out, out);
        assert.equal(compared.status, 0, compared.stderr);
        const [, found, of] = /blunders found (\d+) of (\d+) \(/.exec(compared.stdout);
        assert.ok(Number(found) >= 1 && found === of, compared.stdout);
    }));

test("search ends with a failure when the engine ends mid-game", () =>
    inFolder((file) => {
        const pgn = file("game.pgn", '[Result "*"]\n\n1. e4 e5 *\n');
        const result = run("search", pgn, file("out.json"), "true");
        assert.equal(result.status, 1);
        assert.match(result.stderr, /true ended/);
        assert.ok(!existsSync(file("out.json")), "no scores written");
    }));
