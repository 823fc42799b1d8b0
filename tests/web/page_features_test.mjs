// The page's levels, lines, review, openings, memory and offline use, in Debian's Chromium,
// through the page's own controls: moves typed in its move field, its buttons and fields, a PGN
// pasted or uploaded, the graph clicked. The human side's moves come from Debian's stockfish.
// Screenshots go to build-web/screenshots. Needs the site built (bash web/build.sh).
// Run: node --test tests/web/page_features_test.mjs
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {Chess} from "chess.js";
import {launchChromium} from "./support/chromium.mjs";
import {
    answerConfirm, choose, clockTimes, DESKTOP, openPage, openPosition, openTab, pagePgn, pageResult, PHONE, replayPgn, root, screenshot, screenshots,
    seconds, setFen, setInstantReplies, shownFen, site, startGame, startServer, text, timeStop, waitForEngine, watch
} from "./support/page.mjs";
import {Stockfish, stockfishPath} from "./support/stockfish.mjs";

const games = join(root, "tests", "web", "games");

let server;
let address;
let browser;
let profile;
let stockfish;

before(async () => {
    assert.ok(existsSync(join(site, "service-worker.js")), "build the site first: bash web/build.sh");
    assert.ok(stockfishPath, "Debian's stockfish plays the human side");
    mkdirSync(screenshots, {recursive: true});
    ({server, address} = await startServer(site));
    profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
    browser = await launchChromium(profile);
    stockfish = new Stockfish();
    await stockfish.start();
});

after(async () => {
    stockfish?.quit();
    await browser?.close();
    server?.kill();
    if (profile) {
        rmSync(profile, {recursive: true, force: true});
    }
});

const open = (viewport = DESKTOP) => openPage(browser, address, viewport);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until it is the person's move in a game, or the game is over.
async function personToMove(page) {
    await page.waitForFunction(() => {
        const status = document.getElementById("game-status");
        return status.dataset.result || status.textContent.startsWith("Your move");
    }, {timeout: 60000});
}

// Types a move (SAN) in the page's move field, as a person does, and waits for the board.
async function typeMove(page, san) {
    const before = await shownFen(page);
    await page.type("#move-input", san);
    await page.keyboard.press("Enter");
    await page.waitForFunction((fen) => document.getElementById("fen-input").value !== fen, {}, before);
}

// Stockfish's move in the position on the board, as SAN.
async function stockfishMove(page, depth) {
    const fen = await shownFen(page);
    const uci = await stockfish.bestMove(fen, depth);
    return new Chess(fen).move({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]}).san;
}

const levelOptions = (page) => page.$$eval("#level option", (options) =>
    options.map((option) => ({value: option.value, text: option.textContent})));

// The SAN moves shown in the move list.
const listedMoves = (page) => page.$$eval("#moves button", (buttons) => buttons.map((button) => button.textContent));

describe("levels", () => {
    const cases = [
        {name: "the lowest level", index: 0, screenshots: false},
        {name: "a middle level", index: 4, screenshots: true}
    ];
    for (const {name, index, screenshots: shoot} of cases) {
        test(`a whole game at ${name} ends properly, with the level in the PGN and the options sent`, async () => {
            const {page, problems} = await open();
            await page.click("#uci-panel summary");
            // The levels: eight from the engine's lowest UCI_Elo, as its own option line says, then
            // full strength, which stays the default.
            const levels = await levelOptions(page);
            assert.equal(levels.length, 9);
            assert.deepEqual(levels.at(-1), {value: "full", text: "Full strength"});
            assert.equal(await page.$eval("#level", (select) => select.value), "full");
            const offered = /option name UCI_Elo type spin default \d+ min (\d+) max (\d+)/.exec(await text(page, "#uci-log"));
            assert.ok(offered, "the UCI panel shows the engine's UCI_Elo option");
            const ratings = levels.slice(0, 8).map((level) => Number(/about (\d+) Elo/.exec(level.text)[1]));
            assert.equal(ratings[0], Number(offered[1]));
            ratings.forEach((rating, at) => assert.ok(rating < Number(offered[2]) && (at === 0 || rating > ratings[at - 1]), String(ratings)));

            await choose(page, "#level", levels[index].value);
            // The pause before a level's reply is tested on its own (page_flow_test.mjs).
            await setInstantReplies(page, true);
            await startGame(page, {side: "w", timeControl: "600+5"});
            let plies = 0;
            let checkedOptions = false;
            for (;;) {
                await personToMove(page);
                if (await pageResult(page)) {
                    break;
                }
                if (plies > 0 && !checkedOptions) {
                    // The options as sent, before the engine's first search of the game.
                    await page.waitForFunction(() => document.getElementById("uci-log").textContent.includes("> go wtime"));
                    const log = await text(page, "#uci-log");
                    const go = log.indexOf("> go wtime");
                    for (const line of ["> setoption name UCI_LimitStrength value true",
                        `> setoption name UCI_Elo value ${ratings[index]}`]) {
                        assert.ok(log.includes(line) && log.indexOf(line) < go, `${line} before the first go:\n${log}`);
                    }
                    checkedOptions = true;
                }
                if (plies >= 200) {
                    await page.click("#resign");
                    await answerConfirm(page, "yes");
                    break;
                }
                await typeMove(page, await stockfishMove(page, 8));
                plies += 2;
                if (shoot && plies === 16) {
                    await screenshot(page, "desktop-level-game", DESKTOP);
                    await screenshot(page, "phone-level-game", PHONE);
                    await page.setViewport(DESKTOP);
                }
            }
            await page.waitForFunction(() => document.getElementById("game-status").dataset.result);
            const status = await text(page, "#game-status");
            const pgn = await pagePgn(page);
            const replay = replayPgn(pgn);
            console.log(`game at ${levels[index].text}: ${status} after ${replay.history().length} plies`);
            assert.match(pgn, new RegExp(`^\\[Black "Tovek level ${index + 1}"\\]$`, "m"));
            assert.match(pgn, new RegExp(`^\\[BlackElo "${ratings[index]}"\\]$`, "m"));
            assert.match(pgn, /^\[White "You"\]$/m);
            assert.doesNotMatch(pgn, /WhiteElo/);
            assert.ok(checkedOptions, "the engine moved at least once");
            if (/checkmate/.test(status)) {
                assert.ok(replay.isCheckmate(), status);
            } else if (/resigns/.test(status)) {
                assert.equal(replay.getHeaders().Result, "0-1");
            } else {
                assert.ok(replay.isDraw(), `a draw by the board: ${status}`);
            }
            assert.deepEqual(problems, []);
            await page.close();
        });
    }
});

describe("analysis", () => {
    // Scores as numbers from the side to move's view, a mate beyond any number of pawns.
    const moverValue = (shown, turn) => {
        const white = shown.startsWith("#") ? Math.sign(Number(shown.slice(1))) * (1000 - Math.abs(Number(shown.slice(1))))
            : Number(shown);
        return turn === "w" ? white : -white;
    };
    const cases = [
        {name: "White to move, a knight up", fen: "rnbqkb1r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", sign: 1, shots: true},
        {name: "Black to move, a rook up", fen: "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/1NBQKBNR b Kkq - 0 1", sign: -1, shots: false}
    ];
    for (const {name, fen, sign, shots} of cases) {
        test(`three lines (${name}): distinct legal moves in order, three arrows, the bar on the right side; Stop within 1 s`, async () => {
            const {page, problems} = await open();
            await setFen(page, fen);
            await choose(page, "#lines", "3");
            await page.click("#analyse");
            await page.waitForFunction(() => Number(document.getElementById("an-depth").textContent) >= 6 &&
                document.querySelectorAll("#an-lines li").length === 3, {timeout: 30000});
            // Lines, arrows and bar read at once: they change with each iteration.
            const shown = await page.evaluate(() => {
                const bar = document.getElementById("eval-bar");
                return {
                    lines: [...document.querySelectorAll("#an-lines li")].map((item) => ({
                        score: item.querySelector(".line-score").textContent,
                        moves: [...item.querySelectorAll(".line-moves button")].map((button) => button.textContent)
                    })),
                    arrows: [...document.querySelectorAll("#board g.arrow-pv")].map((arrow) => arrow.dataset.arrow),
                    barShown: !bar.hidden,
                    whiteShare: bar.querySelector(".eval-white").getBoundingClientRect().height / bar.getBoundingClientRect().height
                };
            });
            const chess = new Chess(fen);
            const firsts = shown.lines.map((line) => new Chess(fen).move(line.moves[0]));
            assert.equal(new Set(firsts.map((move) => move.san)).size, 3, JSON.stringify(shown.lines));
            for (const line of shown.lines) {
                const replay = new Chess(fen);
                line.moves.forEach((san) => replay.move(san));
            }
            const values = shown.lines.map((line) => moverValue(line.score, chess.turn()));
            assert.ok(values[0] >= values[1] && values[1] >= values[2], `best first: ${shown.lines.map((line) => line.score)}`);
            assert.deepEqual(shown.arrows.sort(), firsts.map((move) => move.from + move.to).sort());
            assert.equal(Math.sign(Number(shown.lines[0].score)), sign, shown.lines[0].score);
            assert.ok(shown.barShown);
            assert.equal(Math.sign(shown.whiteShare - 0.5), sign, `White's share of the bar: ${shown.whiteShare}`);
            if (shots) {
                await screenshot(page, "desktop-analysis-lines", DESKTOP);
                await screenshot(page, "phone-analysis-lines", PHONE);
                await page.setViewport(DESKTOP);
            }
            const elapsed = await timeStop(page);
            assert.ok(elapsed < 1000, `the engine's move came ${Math.round(elapsed)} ms after Stop`);
            // The second move of the second line, clicked once the lines stand still: its position on
            // the board, then back.
            const second = "#an-lines li:nth-child(2) .line-moves button";
            const clicked = (await page.$$eval(second, (buttons) => buttons.map((button) => button.textContent))).slice(0, 2);
            await page.click(`${second}:nth-of-type(2)`);
            const previewed = new Chess(fen);
            clicked.forEach((san) => previewed.move(san));
            const pieces = () => page.$$eval("#board g[data-piece]", (groups) =>
                groups.map((group) => group.dataset.square + group.dataset.piece).sort().join(" "));
            const expected = previewed.board().flat().filter(Boolean)
                .map((piece) => `${piece.square}${piece.color}${piece.type}`).sort().join(" ");
            await page.waitForFunction(() => !document.getElementById("preview").hidden);
            // The board draws the position on its next frame.
            await page.waitForFunction((wanted) => [...document.querySelectorAll("#board g[data-piece]")]
                .map((group) => group.dataset.square + group.dataset.piece).sort().join(" ") === wanted,
            {timeout: 2000}, expected).catch(() => {});
            assert.equal(await pieces(), expected);
            await page.click("#preview-back");
            assert.equal(await page.$eval("#preview", (element) => element.hidden), true);
            assert.ok(chess.moves().includes(await text(page, "#an-best")));
            assert.deepEqual(problems, []);
            await page.close();
        });
    }
});

describe("review", () => {
    const reviewDone = (page, timeout) => page.waitForFunction(() => !document.getElementById("review-result").hidden &&
        document.getElementById("review-progress").hidden, {timeout});

    test("a 40-move game pasted is reviewed in under a minute; Cancel stops the engine within 1 s", async () => {
        const {page, problems} = await open();
        const pgn = readFileSync(join(games, "forty-moves.pgn"), "utf8");
        await openTab(page, "review");
        await page.type("#review-pgn", pgn);
        const started = Date.now();
        await page.click("#review-pgn-start");
        await reviewDone(page, 90000);
        const elapsed = (Date.now() - started) / 1000;
        const summary = await text(page, "#review-summary");
        console.log(`review of 40 moves: ${elapsed.toFixed(1)} s; the page says: ${summary}`);
        assert.ok(elapsed < 60, `40 moves reviewed in ${elapsed.toFixed(1)} s`);
        assert.match(summary, /^Judged by the engine's deep search: 81 positions searched for 200,000 nodes each, in [\d.]+ s\.$/);
        assert.equal(await page.$$eval("#review-graph rect.graph-hit", (bands) => bands.length), 81);
        assert.deepEqual(await listedMoves(page).then((moves) => moves.map((move) => move.replace(/[?!]+$/, ""))),
            replayPgn(pgn).history());
        // The opening, shown during a review: the Nimzo-Indian after 3...Bb4.
        await page.click("#moves button[data-ply='6']");
        assert.match(await text(page, "#opening"), /^E\d\d Nimzo-Indian Defense/);

        // Again, cancelled halfway: the engine is idle within a second of the click.
        await page.click("#review-game");
        await page.waitForFunction(() => Number(document.getElementById("review-bar").value) >= 10);
        const cancelled = await page.evaluate(() => new Promise((resolve) => {
            const started = performance.now();
            const state = document.getElementById("engine-state");
            document.getElementById("review-cancel").click();
            const check = () => (state.textContent === "ready" && document.getElementById("review-progress").hidden
                ? resolve(performance.now() - started) : setTimeout(check, 5));
            check();
        }));
        assert.ok(cancelled < 1000, `the engine was idle ${Math.round(cancelled)} ms after Cancel`);
        assert.equal(await text(page, "#review-message"), "Review cancelled.");
        await pause(500);
        assert.equal(await text(page, "#engine-state"), "ready", "no search goes on after the cancel");
        assert.deepEqual(problems, []);
        await page.close();
    });

    test("a game uploaded with a queen left en prise: the blunder marked with a better move, the graph leads there", async () => {
        const {page, problems} = await open();
        const file = join(games, "queen-left-en-prise.pgn");
        await openTab(page, "review");
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#review-file")]);
        await chooser.accept([file]);
        await reviewDone(page, 60000);
        const history = replayPgn(readFileSync(file, "utf8")).history({verbose: true});
        // 4...Qh4, the eighth ply, leaves the queen to 5.Nxh4.
        const blunder = await page.$eval("#moves button[data-ply='8']", (button) =>
            ({text: button.textContent, mark: button.dataset.mark, note: button.nextElementSibling?.textContent}));
        assert.equal(blunder.text, "Qh4??");
        assert.equal(blunder.mark, "blunder");
        const better = /^Blunder; better (\S+)$/.exec(blunder.note);
        assert.ok(better, blunder.note);
        const before = new Chess(history[7].before);
        assert.ok(before.moves().includes(better[1]) && better[1] !== "Qh4", `${better[1]} is a legal other move`);
        assert.equal(await page.$eval("#moves button[data-ply='9']", (button) => button.dataset.mark), undefined,
            "taking the queen is no error");
        const counts = await page.$$eval("#review-counts tr", (rows) => Object.fromEntries(rows.map((row) =>
            [row.dataset.color, Object.fromEntries([...row.querySelectorAll("td")].map((cell) => [cell.dataset.kind, Number(cell.textContent)]))])));
        assert.ok(counts.b.blunder >= 1, JSON.stringify(counts));
        assert.equal(await page.$$eval("#moves button[data-mark]", (buttons) => buttons.length),
            Object.values(counts).reduce((sum, side) => sum + side.inaccuracy + side.mistake + side.blunder, 0));
        assert.ok(await page.$("#review-graph circle.graph-mark.blunder"), "the blunder is marked on the graph");
        assert.match(await text(page, "#review-method"), /inaccuracy \(\?!\) 10, mistake \(\?\) 20, blunder \(\?\?\) 30/);

        // A click on the graph at the blunder shows the position after it; the arrow keys go on.
        const band = await page.$eval("#review-graph rect[data-ply='8']", (rect) => {
            rect.scrollIntoView({block: "center"});
            const box = rect.getBoundingClientRect();
            return {x: box.x + box.width / 2, y: box.y + box.height / 2};
        });
        await page.mouse.click(band.x, band.y);
        assert.equal(await shownFen(page), history[7].after);
        await page.focus("#review-graph");
        await page.keyboard.press("ArrowRight");
        assert.equal(await shownFen(page), history[8].after);
        await page.click("#moves button[data-ply='8']");
        await screenshot(page, "desktop-review", DESKTOP);
        await screenshot(page, "phone-review", PHONE);
        await page.setViewport(DESKTOP);
        // The last review is kept: after a reload, its game, its marks and its graph are back.
        await page.reload();
        await waitForEngine(page, "ready", 60000);
        assert.equal(await page.$eval("#review-result", (element) => element.hidden), false);
        assert.equal(await page.$eval("#moves button[data-ply='8']", (button) => button.dataset.mark), "blunder");
        assert.equal(await page.$$eval("#review-graph rect.graph-hit", (bands) => bands.length), history.length + 1);
        assert.deepEqual(problems, []);
        await page.close();
    });
});

describe("openings", () => {
    const cases = [
        {name: "the Ruy Lopez", moves: ["e4", "e5", "Nf3", "Nc6", "Bb5"]},
        {name: "the Ruy Lopez by another move order", moves: ["Nf3", "Nc6", "e4", "e5", "Bb5"]}
    ];
    test("the opening's name and code after the moves typed, whatever their order", async () => {
        const {page, problems} = await open();
        await openPosition(page);
        for (const {name, moves} of cases) {
            await page.click("#start-position");
            assert.equal(await text(page, "#opening"), "", "the start position has no name");
            for (const san of moves) {
                await typeMove(page, san);
            }
            assert.equal(await text(page, "#opening"), "C60 Ruy Lopez", name);
            // A move out of the list keeps the name of the last position it knows.
            await typeMove(page, "h6");
            await typeMove(page, "h3");
            assert.match(await text(page, "#opening"), /^C6\d Ruy Lopez/, name);
        }
        await page.click("#moves button[data-ply='1']");
        assert.equal(await text(page, "#opening"), "A04 Zukertort Opening");
        assert.deepEqual(problems, []);
        await page.close();
    });
});

describe("kept across a reload", () => {
    test("a game half played comes back with its position, clocks and level, and goes on", async () => {
        const context = await browser.createBrowserContext();
        const first = await openPage(context, address);
        let page = first.page;
        const levels = await levelOptions(page);
        await choose(page, "#level", levels[2].value);
        await choose(page, "#lines", "2");
        await setInstantReplies(page, true);
        await startGame(page, {side: "w", timeControl: "300+3"});
        for (let move = 0; move < 3; move++) {
            await personToMove(page);
            await typeMove(page, await stockfishMove(page, 4));
        }
        await personToMove(page);
        const fen = await shownFen(page);
        const moves = await listedMoves(page);
        const clocks = await clockTimes(page);
        const pgn = await pagePgn(page);
        // Away for a while: the person's clock, running when the page went, does not run meanwhile.
        await page.goto("about:blank");
        await pause(3000);
        const second = await openPage(context, address);
        page = second.page;
        await personToMove(page);
        assert.equal(await shownFen(page), fen);
        assert.deepEqual(await listedMoves(page), moves);
        const now = await clockTimes(page);
        assert.equal(now.b, clocks.b);
        assert.ok(seconds(clocks.w) - seconds(now.w) < 2, `White's clock: ${clocks.w} then ${now.w}`);
        assert.match(await text(page, "#clock-top"), new RegExp(`Black: Tovek level 3`));
        assert.equal(await pagePgn(page).then((text) => text.replace(/^\[Date .*$/m, "")), pgn.replace(/^\[Date .*$/m, ""));
        assert.equal(await page.$eval("#level", (select) => select.value), levels[2].value);
        assert.equal(await page.$eval("#lines", (select) => select.value), "2");
        // Play goes on.
        await typeMove(page, await stockfishMove(page, 4));
        await page.waitForFunction((count) => document.querySelectorAll("#moves button").length === count, {timeout: 60000}, moves.length + 2);

        // A game kept that cannot be read back (written in before the page's scripts run, with no
        // other page of the game open) says so, and the page starts afresh.
        await page.close();
        const broken = await context.newPage();
        const problems = watch(broken, address);
        await broken.evaluateOnNewDocument(() => localStorage.setItem("tovek.game",
            JSON.stringify({startFen: "8/8/8/8/8/8/8/8 w - - 0 1", moves: ["e2e4"]})));
        await broken.goto(address);
        await waitForEngine(broken, "ready", 60000);
        assert.match(await text(broken, "#move-message"), /cannot go on/);
        assert.match(await text(broken, "#game-status"), /^Free board/);
        assert.deepEqual([...first.problems, ...second.problems, ...problems], []);
        await context.close();
    });
});

describe("offline", () => {
    test("after one visit the page loads with the network cut, the engine starts and plays; the manifest is valid", async () => {
        // In the browser's own context: an incognito one offers no installation. The server is
        // one of the test's own, on an origin no other test uses.
        const own = await startServer(site);
        const {page, problems} = await openPage(browser.defaultBrowserContext(), own.address);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
            document.getElementById("offline-state").textContent === "Ready to work offline.", {timeout: 30000});
        const session = await page.createCDPSession();
        const manifest = await session.send("Page.getAppManifest");
        assert.deepEqual(manifest.errors, []);
        const data = JSON.parse(manifest.data);
        assert.equal(data.short_name, "Tovek");
        assert.ok(data.icons.some((icon) => icon.sizes === "512x512" && icon.type === "image/png"));
        const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);

        await page.setOfflineMode(true);
        own.server.kill();
        const response = await page.reload();
        assert.ok(response.fromServiceWorker(), "the page came from the service worker");
        await waitForEngine(page, "ready", 60000);
        assert.equal(await page.evaluate(() => crossOriginIsolated), true);
        await startGame(page, {side: "b", timeControl: "move1"});
        await page.waitForFunction(() => document.querySelectorAll("#moves button").length === 1 &&
            document.getElementById("game-status").textContent.startsWith("Your move"), {timeout: 30000});
        assert.deepEqual(problems, []);
        await page.close();
    });

    test("a new build replaces the cache whole once the person loads it", async () => {
        const copy = mkdtempSync(join(tmpdir(), "tovek-site-"));
        cpSync(site, copy, {recursive: true});
        const own = await startServer(copy);
        const context = await browser.createBrowserContext();
        const {page, problems} = await openPage(context, own.address);
        await page.waitForFunction(() => document.getElementById("offline-state").textContent === "Ready to work offline.");
        const build = (folder) => /const BUILD = "(\w+)";/.exec(readFileSync(join(folder, "service-worker.js"), "utf8"))[1];
        const old = build(copy);
        // The next build: one page file changed, and its service worker made again.
        const marker = "// the next build";
        appendFileSync(join(copy, "view.js"), `\n${marker}\n`);
        execFileSync(process.execPath, [join(root, "web", "site.mjs"), "offline", copy]);
        const next = build(copy);
        assert.notEqual(next, old);
        await page.reload();
        await page.waitForFunction(() => !document.getElementById("update-page").hidden, {timeout: 30000});
        // Until the person loads it, the page runs the old build, whole.
        assert.equal(await page.evaluate(() => fetch("view.js").then((response) => response.text())).then((body) => body.includes(marker)), false);
        await Promise.all([page.waitForNavigation(), page.click("#update-page")]);
        await waitForEngine(page, "ready", 60000);
        const caches = await page.evaluate(() => caches.keys());
        assert.deepEqual(caches, [`tovek-${next}`]);
        assert.equal(await page.evaluate(() => fetch("view.js").then((response) => response.text())).then((body) => body.includes(marker)), true);
        assert.deepEqual(problems, []);
        await context.close();
        own.server.kill();
        rmSync(copy, {recursive: true, force: true});
    });
});
