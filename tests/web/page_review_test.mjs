// The review that teaches, in Debian's Chromium, through the page's own controls: a recorded
// game with a known blunder (4...Qh4, the queen left to 5.Nxh4) reviewed with the board kept on
// the game, the better move drawn as an arrow, each side's accuracy as the formula gives it for
// the engine's scores (computed again here from the exported PGN), the next mistake found, the
// PGN's evaluations and glyphs read back by chess.js and by the page, and learning from the
// mistake: a wrong try refused, the best move accepted, the hints and the solution. At a
// laptop's first screen and a phone's with touch. Needs the site built (bash web/build.sh).
// Run: node --test tests/web/page_review_test.mjs
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {Chess} from "chess.js";
import {launchChromium} from "./support/chromium.mjs";
import {
    assertOnScreen, boardMove, LAPTOP, openPage, openTab, PHONE_TOUCH, press, replayPgn, root, screenshots,
    shownFen, site, startServer, text
} from "./support/page.mjs";
import {readMarks, readEval} from "../../web/page/annotations.js";

const games = join(root, "tests", "web", "games");
const QUEEN_GAME = join(games, "queen-left-en-prise.pgn");

let server;
let address;
let browser;
let profile;

before(async () => {
    assert.ok(existsSync(join(site, "index.html")), "build the site first: bash web/build.sh");
    mkdirSync(screenshots, {recursive: true});
    ({server, address} = await startServer(site));
    profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
    browser = await launchChromium(profile);
});

after(async () => {
    await browser?.close();
    server?.kill();
    if (profile) {
        rmSync(profile, {recursive: true, force: true});
    }
});

const reviewDone = (page, timeout = 60000) => page.waitForFunction(() => !document.getElementById("review-result").hidden &&
    document.getElementById("review-progress").hidden, {timeout});

// The formula, again: White's winning chances from a score, and each move's accuracy.
const whiteChance = (score) => {
    const cp = score.kind === "mate" ? (score.value > 0 || (score.value === 0 && score.mated === "b") ? 10000 : -10000) : score.value;
    return 100 / (1 + Math.exp(-0.00368208 * cp));
};
const moveAccuracy = (drop) => Math.min(100, Math.max(0, 103.1668 * Math.exp(-0.04354 * Math.max(0, drop)) - 3.1669));

// Each side's accuracy from the evaluations of an annotated PGN.
function accuracyOf(pgn) {
    const chess = replayPgn(pgn);
    const comments = new Map(chess.getComments().map(({fen, comment}) => [fen, comment]));
    const moves = chess.history({verbose: true});
    const scores = [moves[0].before, ...moves.map((move) => move.after)].map((fen) => {
        const score = readEval(comments.get(fen));
        assert.ok(score || new Chess(fen).isCheckmate(), `an evaluation for ${fen}`);
        return score || {kind: "mate", value: 0, mated: new Chess(fen).turn()};
    });
    const sums = {w: [], b: []};
    moves.forEach((move, index) => {
        const before = whiteChance(scores[index]);
        const after = whiteChance(scores[index + 1]);
        sums[move.color].push(moveAccuracy(move.color === "w" ? before - after : after - before));
    });
    const mean = (list) => list.reduce((sum, value) => sum + value, 0) / list.length;
    return {w: mean(sums.w), b: mean(sums.b), scores};
}

const shownAccuracy = (page) => page.$$eval("#review-counts tr", (rows) => Object.fromEntries(rows.map((row) =>
    [row.dataset.color, Number(row.querySelector("td.accuracy").textContent.replace("%", ""))])));

const arrowsOf = (page, kind) => page.$$eval(`#board g.arrow-${kind}`, (arrows) => arrows.map((arrow) => arrow.dataset.arrow));

describe("review", () => {
    test("a recorded blunder: board kept, arrow, accuracy by the formula, next mistake, PGN with evals and glyphs; learning from it", async () => {
        const context = await browser.createBrowserContext();
        const {page, problems} = await openPage(context, address, LAPTOP);
        const history = replayPgn(readFileSync(QUEEN_GAME, "utf8")).history({verbose: true});
        await openTab(page, "review");
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#review-file")]);
        await chooser.accept([QUEEN_GAME]);
        await reviewDone(page);
        // The board stays on the game, at its end, with its players and its opening.
        assert.equal(await shownFen(page), history.at(-1).after);
        assert.match(await text(page, "#game-status"), /^White – Black: unfinished$/);
        assert.match(await text(page, "#opening"), /^C5\d /);
        assert.match(await text(page, "#review-summary"), /^Judged by the engine's deep search: 21 positions searched for 200,000 nodes each/);
        assert.match(await text(page, "#review-method"), /^The engine's deep search searches every position/);
        await assertOnScreen(page, ["#board", "#review-graph", "#review-counts", "#movebar"], "laptop, review");

        // "Next mistake" for Black, from the start, reaches 4...Qh4?? (the eighth ply).
        await press(page, "#nav-first", false);
        const blackMarks = await page.$$eval("#moves button[data-mark]", (buttons) => buttons.map((button) => Number(button.dataset.ply))
            .filter((ply) => ply % 2 === 0));
        assert.ok(blackMarks.includes(8), `Black's marked plies: ${blackMarks}`);
        for (const ply of blackMarks.filter((mark) => mark <= 8)) {
            await page.click("#mistake-next-b");
            assert.equal(await page.$eval("#moves button[aria-current]", (button) => Number(button.dataset.ply)), ply);
        }
        assert.equal(await shownFen(page), history[7].after);
        const note = await page.$eval("#moves button[data-ply='8']", (button) => button.nextElementSibling.textContent);
        const better = /^Blunder; better (\S+)$/.exec(note)[1];
        const betterMove = new Chess(history[7].before).move(better);
        assert.notEqual(betterMove.san, "Qh4");
        // The better move as an arrow beside the move played, and the line about the move.
        await page.waitForFunction(() => document.querySelector("#board g.arrow-better"));
        assert.deepEqual(await arrowsOf(page, "better"), [betterMove.from + betterMove.to]);
        assert.match(await text(page, "#review-move"), new RegExp(`^4\\.\\.\\. Qh4\\?\\? Blunder: Black's winning chances \\d+% → \\d+%; better ${better.replace(/[+]/g, "\\+")}`));
        await page.screenshot({path: join(screenshots, "laptop-review-graph-arrow.png")});

        // The PGN: an evaluation for each position, the glyphs with the better move as a
        // variation, and the accuracy; the accuracy shown is the formula's for those scores.
        const pgn = await page.$eval("#pgn", (area) => area.value);
        const replay = replayPgn(pgn);
        assert.deepEqual(replay.history(), history.map((move) => move.san), "chess.js reads the annotated PGN");
        const recomputed = accuracyOf(pgn);
        const shown = await shownAccuracy(page);
        for (const color of ["w", "b"]) {
            assert.ok(Math.abs(shown[color] - recomputed[color]) <= 0.051, `${color}: shown ${shown[color]}, formula ${recomputed[color]}`);
        }
        assert.match(pgn, new RegExp(`^\\[BlackAccuracy "${recomputed.b.toFixed(1)}"\\]$`, "m"));
        assert.match(pgn, /^\[Annotator "Tovek, the engine's deep search, 200,000 nodes a position"\]$/m);
        const marks = readMarks(pgn);
        assert.equal(marks[7].kind, "blunder");
        assert.equal(marks[7].variation, better);
        assert.match(pgn, new RegExp(`4\\.\\.\\.\\s+Qh4\\s+\\$4\\s+\\{ \\[%eval [-\\d.#]+\\] \\}\\s+\\(\\s+4\\.\\.\\.\\s+${better.replace(/[+]/g, "\\+")}\\s+\\)`));
        const glyphs = (await page.$$eval("#moves button[data-mark]", (buttons) => buttons.map((button) => button.dataset.mark)));
        assert.equal(marks.filter((mark) => mark.kind).length, glyphs.length, "a glyph for each mark");

        // Read back by the page: pasted, the review is shown from its annotations at once.
        await page.$eval("#review-pgn", (area, value) => {
            area.value = value;
        }, pgn);
        await page.click("#review-pgn-start");
        await reviewDone(page, 5000);
        assert.match(await text(page, "#review-summary"), /^Judged by the annotations of Tovek/);
        assert.equal(await page.$eval("#moves button[data-ply='8']", (button) => button.dataset.mark), "blunder");
        assert.deepEqual(await shownAccuracy(page), shown);

        // Learning from Black's mistakes: the position before 4...Qh4, Black to find a better move.
        await page.select("#learn-side", "b");
        await page.click("#learn-start");
        for (;;) {
            const prompt = await text(page, "#learn-prompt");
            if (prompt.startsWith("4... Qh4 was a blunder")) {
                break;
            }
            assert.match(prompt, /was an? (inaccuracy|mistake|blunder)\. Find a better move for Black\.$/);
            await page.click("#learn-solution");
            await page.click("#learn-next");
        }
        assert.equal(await shownFen(page), history[7].before);
        await assertOnScreen(page, ["#board", "#learn-panel"], "laptop, learning");
        // The move played is refused at once; Qg5, which loses the queen to Nxg5, after a search.
        await page.type("#move-input", "Qh4");
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.getElementById("learn-feedback").dataset.verdict === "wrong");
        assert.match(await text(page, "#learn-feedback"), /^Qh4 is the move played/);
        await boardMove(page, {from: "d8", to: "g5", color: "b"}, false);
        await page.waitForFunction(() => /^Qg5 is no better/.test(document.getElementById("learn-feedback").textContent), {timeout: 20000});
        assert.equal(await shownFen(page), history[7].before, "the board is back at the position");
        // The hints: the piece, then the move as an arrow.
        await page.click("#learn-hint");
        const pieceNames = {p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king"};
        assert.equal(await text(page, "#learn-feedback"), `Hint: move the ${pieceNames[betterMove.piece]} on ${betterMove.from}.`);
        await page.click("#learn-hint");
        await page.waitForFunction(() => document.querySelector("#board g.arrow-hint"));
        assert.deepEqual(await arrowsOf(page, "hint"), [betterMove.from + betterMove.to]);
        await page.screenshot({path: join(screenshots, "laptop-learning.png")});
        // The best move is accepted, and counted.
        await boardMove(page, {from: betterMove.from, to: betterMove.to, color: "b"}, true);
        await page.waitForFunction(() => document.getElementById("learn-feedback").dataset.verdict === "right", {timeout: 20000});
        assert.match(await text(page, "#learn-feedback"), new RegExp(`^Right: ${better.replace(/[+]/g, "\\+")} keeps Black's winning chances`));
        assert.match(await text(page, "#learn-count"), /^Found 1 of \d+/);
        // Again from the start, the solution shown instead.
        await page.click("#learn-stop");
        await page.click("#learn-start");
        await page.click("#learn-solution");
        assert.match(await text(page, "#learn-feedback"), /^The solution: \S+ \(the green arrow\)\.$/);
        await page.waitForFunction(() => document.querySelector("#board g.arrow-better"));
        assert.match(await text(page, "#learn-count"), /^Found 0 of \d+; 1 of \d+ done\.$/);
        await page.click("#learn-stop");
        assert.deepEqual(problems, []);
        await page.close();

        // On a phone, with touch: the review kept from the page before, the graph and the
        // learning panel on the first screen with the board.
        const phone = await openPage(context, address, PHONE_TOUCH);
        await press(phone.page, "#tab-review", true);
        await phone.page.waitForFunction(() => !document.getElementById("review-result").hidden);
        await press(phone.page, "#nav-first", true);
        for (const ply of blackMarks.filter((mark) => mark <= 8)) {
            await press(phone.page, "#mistake-next-b", true);
            assert.equal(await phone.page.$eval("#moves button[aria-current]", (button) => Number(button.dataset.ply)), ply);
        }
        await phone.page.waitForFunction(() => document.querySelector("#board g.arrow-better"));
        await assertOnScreen(phone.page, ["#board", "#review-graph", "#movebar"], "phone, review");
        await phone.page.screenshot({path: join(screenshots, "phone-review-graph-arrow.png")});
        await phone.page.select("#learn-side", "b");
        await press(phone.page, "#learn-start", true);
        await assertOnScreen(phone.page, ["#board", "#learn-panel"], "phone, learning");
        await phone.page.screenshot({path: join(screenshots, "phone-learning.png")});
        assert.deepEqual(phone.problems, []);
        await context.close();
    });
});
