// The page's layout and the flow of a game, in Debian's Chromium, through the page's own
// controls at a laptop's first screen (1280x800) and a phone's (390x844, with touch): the board
// and each mode's main content on the first screen, going through the moves during a game
// without touching it. Needs the site built (bash web/build.sh).
// Run: node --test tests/web/page_flow_test.mjs
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {Chess} from "chess.js";
import {launchChromium} from "./support/chromium.mjs";
import {
    answerConfirm, assertOnScreen, boardMove, choose, clockTimes, LAPTOP, moveCount, openPage, openTab, pagePgn,
    pageResult, PHONE_TOUCH, press, replayPgn, screenshots, seconds, setFen, setInstantReplies, shownFen, site, startGame,
    startServer, tapMove, text, waitForEngine, watch
} from "./support/page.mjs";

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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const statusText = (page) => text(page, "#game-status");

// The person's move is taken once it is their move at the live position.
async function personToMove(page) {
    await page.waitForFunction(() => document.getElementById("game-status").textContent.startsWith("Your move"),
        {timeout: 30000});
}

// A move by the person: tapped on a phone, clicked on a laptop. The move wanted if it is
// legal, else the first legal one (the engine's replies at the lowest level vary).
async function move(page, touch, wanted, color) {
    const legal = new Chess(await shownFen(page)).moves({verbose: true});
    const uci = (legal.find((candidate) => candidate.lan === wanted) || legal[0]).lan;
    const from = uci.slice(0, 2);
    const to = uci.slice(2, 4);
    const before = await moveCount(page);
    if (touch) {
        await page.waitForFunction((square) => document.querySelector(`#board g[data-square="${square}"][data-piece]`) &&
            !document.querySelector("#board g[data-piece][style]"), {}, from);
        await tapMove(page, from, to);
    } else {
        await boardMove(page, {from, to, color}, false);
    }
    await page.waitForFunction((count) => document.querySelectorAll("#moves button").length > count, {}, before);
}

// The lowest level with instant replies, at 1+0: the engine answers at once.
async function quickGame(page, side = "w") {
    await openTab(page, "play");
    const levels = await page.$$eval("#level option", (options) => options.map((option) => option.value));
    await choose(page, "#level", levels[0]);
    await setInstantReplies(page, true);
    await choose(page, "#side", side);
    await choose(page, "#time-control", "60+0");
    await choose(page, "#start-from", "initial");
    await page.click("#new-game");
}

for (const [width, viewport] of [["laptop", LAPTOP], ["phone", PHONE_TOUCH]]) {
    const touch = Boolean(viewport.hasTouch);
    describe(`at the ${width}'s first screen`, () => {
        test("play: the board and the moves with their navigation in view; looking back leaves the game as it is", async () => {
            const {page, problems} = await openPage(browser, address, viewport);
            await quickGame(page);
            await assertOnScreen(page, ["#board", "#movebar", "#nav-first", "#nav-last", "#clock-top", "#clock-bottom"],
                `${width}, a new game`);
            await assertOnScreen(page, ["#game-settings summary"], `${width}, the settings folded`);
            assert.equal(await page.$eval("#game-settings", (details) => details.open), false, "the settings fold away");
            const white = ["e2e4", "g1f3", "f1c4"];
            for (const uci of white) {
                await personToMove(page);
                await move(page, touch, uci, "w");
            }
            await personToMove(page);
            const pgn = await pagePgn(page);
            const live = await shownFen(page);
            assert.equal(await moveCount(page), 6);
            await assertOnScreen(page, ["#board", "#movebar", "#moves", "#nav-prev"], `${width}, mid-game`);
            // Back to the start by the button, then a move forward by the key.
            await press(page, "#nav-first", touch);
            assert.equal(await shownFen(page), new Chess().fen());
            assert.match(await statusText(page), /^Looking back at the start/);
            await page.keyboard.press("ArrowRight");
            const afterE4 = new Chess();
            afterE4.move("e4");
            assert.equal(await shownFen(page), afterE4.fen());
            await press(page, "#nav-next", touch);
            await page.keyboard.press("ArrowLeft");
            assert.equal(await shownFen(page), afterE4.fen());
            // No move is made from a position looked back at: typed, it is refused; on the board,
            // the pieces do not move.
            await page.type("#move-input", "d4");
            await page.keyboard.press("Enter");
            assert.match(await text(page, "#move-message"), /Go back to the game's position first/);
            await page.$eval("#move-input", (input) => {
                input.value = "";
                input.blur();
            });
            assert.equal(await moveCount(page), 6);
            assert.equal(await pagePgn(page), pgn, "the game is unchanged after looking back");
            // The live position: End, then the last button (already there: disabled).
            await page.keyboard.press("End");
            assert.equal(await shownFen(page), live);
            assert.equal(await page.$eval("#nav-last", (button) => button.disabled), true);
            await press(page, "#nav-prev", touch);
            await press(page, "#nav-last", touch);
            assert.equal(await shownFen(page), live);
            await personToMove(page);
            await move(page, touch, "e1g1", "w");
            await personToMove(page);
            assert.equal(await moveCount(page), 8, "the game goes on from the live position");
            await page.screenshot({path: join(screenshots, `${width}-play-mid-game.png`)});
            assert.deepEqual(problems, []);
            await page.close();
        });

        test("analysis: the board and three lines in view", async () => {
            const {page, problems} = await openPage(browser, address, viewport);
            await setFen(page, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
            await page.$eval("#position-details", (details) => {
                details.open = false;
            });
            await choose(page, "#lines", "3");
            await press(page, "#analyse", touch);
            await page.waitForFunction(() => document.querySelectorAll("#an-lines li").length === 3 &&
                Number(document.getElementById("an-depth").textContent) >= 8, {timeout: 30000});
            await page.evaluate(() => window.scrollTo(0, 0));
            await assertOnScreen(page, ["#board", "#an-lines", "#movebar"], `${width}, analysis`);
            await page.screenshot({path: join(screenshots, `${width}-analysis-three-lines.png`)});
            // The node count is the search's total: it only rises.
            const counts = [];
            for (let i = 0; i < 8; i++) {
                counts.push(Number((await text(page, "#an-nodes")).replace(/,/g, "")));
                await pause(250);
            }
            assert.ok(counts.every((count, at) => at === 0 || count >= counts[at - 1]), `nodes: ${counts}`);
            await press(page, "#stop", touch);
            await page.waitForFunction(() => document.getElementById("an-best").textContent !== "-");
            assert.deepEqual(problems, []);
            await page.close();
        });
    });
}

describe("a game as the big sites play it", () => {
    test("Resign, New game and Set position ask first; resigned, the end panel; Rematch swaps the sides", async () => {
        const {page, problems} = await openPage(browser, address, LAPTOP);
        await quickGame(page);
        await personToMove(page);
        await move(page, false, "e2e4", "w");
        await personToMove(page);
        const pgn = await pagePgn(page);
        // Each asks, and Cancel (or Escape) keeps the game as it was.
        await page.click("#resign");
        assert.match(await text(page, "#confirm-text"), /^Resign this game\?/);
        assert.equal(await text(page, "#confirm-yes"), "Resign");
        await answerConfirm(page, "no");
        await page.click("#new-game");
        assert.match(await text(page, "#confirm-text"), /start a new one\?/);
        await page.keyboard.press("Escape");
        await page.waitForFunction(() => !document.getElementById("confirm").open);
        await setFen(page, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
        assert.match(await text(page, "#confirm-text"), /for this position\?/);
        await answerConfirm(page, "no");
        assert.equal(await pagePgn(page), pgn, "the game is as it was");
        assert.equal(await pageResult(page), "");
        assert.match(await statusText(page), /^Your move/);
        // Resigned for real: the end panel says so.
        await openTab(page, "play");
        await page.click("#resign");
        await answerConfirm(page, "yes");
        await page.waitForSelector("#game-over:not([hidden])");
        assert.equal(await text(page, "#game-over-result"), "Tovek won");
        assert.equal(await text(page, "#game-over-reason"), "0-1: Black wins (White resigns)");
        // The rematch: the person plays Black, the engine opens.
        await page.click("#rematch");
        await page.waitForFunction(() => document.getElementById("game-over").hidden);
        assert.match(await text(page, "#clock-bottom"), /^Black: You/);
        assert.match(await text(page, "#clock-top"), /^White: Tovek level 1/);
        await personToMove(page);
        assert.equal(await moveCount(page), 1, "the engine made the first move");
        assert.match(await pagePgn(page), /^\[White "Tovek level 1"\]$/m);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test("a 1+0 game left alone does not lose on time: the clocks start after each side's first move", async () => {
        const {page, problems} = await openPage(browser, address, LAPTOP);
        await startGame(page, {side: "b", timeControl: "60+0"});
        // Full strength opens as White; then the person waits.
        await personToMove(page);
        assert.equal(await moveCount(page), 1);
        assert.match(await statusText(page), /the clocks start after each side's first move/);
        await pause(3000);
        assert.deepEqual(await clockTimes(page), {w: "1:00", b: "1:00"});
        assert.equal(await pageResult(page), "");
        // Black's first move starts White's clock.
        const fen = await shownFen(page);
        const reply = new Chess(fen).moves({verbose: true})[0];
        await boardMove(page, {from: reply.from, to: reply.to, color: "b"}, true);
        await page.waitForFunction(() => document.querySelector(".clock.running"), {timeout: 5000});
        await personToMove(page);
        // Black's first move took three seconds and more, and cost nothing; White's second move
        // was timed, and Black's clock runs now.
        const times = await clockTimes(page);
        assert.ok(seconds(times.b) >= 58, `Black's clock: ${times.b}`);
        assert.ok(seconds(times.w) < 60, `White's clock: ${times.w}`);
        assert.equal(await page.$eval(".clock.running", (clock) => clock.dataset.color), "b");
        assert.deepEqual(problems, []);
        await page.close();
    });

    test("the end panel after a mate, with Review and Download PGN; and after a flag falls", async () => {
        const {page, problems} = await openPage(browser, address, LAPTOP);
        const downloads = mkdtempSync(join(tmpdir(), "tovek-downloads-"));
        const session = await page.createCDPSession();
        await session.send("Page.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
        await setFen(page, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
        await startGame(page, {from: "board", side: "w", timeControl: "180+2"});
        await personToMove(page);
        await boardMove(page, {from: "a1", to: "a8", color: "w"}, true);
        await page.waitForSelector("#game-over:not([hidden])");
        assert.equal(await text(page, "#game-over-result"), "You won");
        assert.equal(await text(page, "#game-over-reason"), "1-0: White wins (checkmate)");
        await page.click("#download-this");
        const file = await new Promise((resolve, reject) => {
            const started = Date.now();
            const look = () => {
                const found = readdirSync(downloads).find((name) => name.endsWith(".pgn"));
                if (found) {
                    resolve(join(downloads, found));
                } else if (Date.now() - started > 5000) {
                    reject(new Error("no PGN downloaded"));
                } else {
                    setTimeout(look, 100);
                }
            };
            look();
        });
        const downloaded = replayPgn(readFileSync(file, "utf8"));
        assert.deepEqual(downloaded.history(), ["Ra8#"]);
        assert.equal(downloaded.getHeaders().Result, "1-0");
        await page.click("#review-this");
        await page.waitForFunction(() => !document.getElementById("panel-review").hidden &&
            !document.getElementById("review-result").hidden, {timeout: 30000});
        rmSync(downloads, {recursive: true, force: true});
        assert.deepEqual(problems, []);
        await page.close();

        // A game kept from an earlier visit, White's clock all but run out (written in before
        // the page's scripts run): it goes on, and White's flag falls.
        const context = await browser.createBrowserContext();
        const timed = await context.newPage();
        const timedProblems = watch(timed, address);
        await timed.setViewport(LAPTOP);
        await timed.evaluateOnNewDocument(() => localStorage.setItem("tovek.game", JSON.stringify({
            startFen: "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", moves: ["e2e4", "e7e5"], human: "w",
            timeControl: "60+0", level: {id: "full", number: null, elo: null},
            players: {white: "You", black: "Tovek", timeControl: "60+0", date: new Date().toISOString()},
            clocks: {w: 1200, b: 58000}, ending: null
        })));
        await timed.goto(address);
        await waitForEngine(timed, "ready", 60000);
        await timed.waitForSelector("#game-over:not([hidden])", {timeout: 10000});
        assert.equal(await text(timed, "#game-over-result"), "Tovek won");
        assert.equal(await text(timed, "#game-over-reason"), "0-1: Black wins (White's time ran out)");
        assert.deepEqual(timedProblems, []);
        await context.close();
    });
});

describe("tempo", () => {
    test("a level's replies paced as a player's, instant with the setting; full strength's first move at 5+3", async () => {
        const {page, problems} = await openPage(browser, address, LAPTOP);
        await page.click("#uci-panel summary");
        const levels = await page.$$eval("#level option", (options) => options.map((option) => option.value));
        // The times of the engine's first two replies at 3+2, from the person's move to the reply.
        const replies = async (level, instant) => {
            await openTab(page, "play");
            await choose(page, "#level", level);
            await setInstantReplies(page, instant);
            await choose(page, "#side", "w");
            await choose(page, "#time-control", "180+2");
            await page.click("#new-game");
            if (await page.$("#confirm[open]")) {
                await answerConfirm(page, "yes");
            }
            // The dialog's answer starts the new game a moment after it shuts, and the last game
            // said "Your move" too: its position must not be the one moved from.
            await page.waitForFunction(() => document.querySelectorAll("#moves button").length === 0, {timeout: 5000});
            const times = [];
            for (const wanted of ["e2e4", "g1f3"]) {
                await personToMove(page);
                await move(page, false, wanted, "w");
                const started = Date.now();
                await page.waitForFunction((count) => document.querySelectorAll("#moves button").length === count,
                    {timeout: 30000}, times.length * 2 + 2);
                times.push(Date.now() - started);
            }
            return times;
        };
        const measured = {};
        for (const [name, level] of [["lowest level", levels[0]], ["highest level", levels[7]]]) {
            measured[name] = {paused: await replies(level, false), instant: await replies(level, true)};
        }
        console.log(`replies at 3+2 (ms): ${JSON.stringify(measured)}`);
        for (const {paused, instant} of Object.values(measured)) {
            assert.ok(paused.every((ms) => ms >= 250), `paused replies: ${paused}`);
            assert.ok(Math.max(...instant) < Math.min(...paused), `instant ${instant} against paused ${paused}`);
        }
        // Full strength at 5+3, the engine White: its first move from its budget, not its own
        // clock management.
        await choose(page, "#level", "full");
        await choose(page, "#side", "b");
        await choose(page, "#time-control", "300+3");
        const started = Date.now();
        await page.click("#new-game");
        await answerConfirm(page, "yes");
        await page.waitForFunction(() => document.querySelectorAll("#moves button").length === 1, {timeout: 30000});
        const first = Date.now() - started;
        console.log(`full strength's first move at 5+3: ${first} ms`);
        assert.ok(first < 8000, `the first move took ${first} ms`);
        assert.match(await text(page, "#uci-log"), /> go movetime 3750/);
        assert.deepEqual(problems, []);
        await page.close();
    });
});
