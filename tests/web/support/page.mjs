// The page as the browser tests drive it: the server that gives the site, the page opened in a
// browser context of its own with its console watched, and a person's ways with its controls.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {existsSync, mkdirSync, mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";
import {after, before} from "node:test";
import {fileURLToPath} from "node:url";
import {Chess} from "chess.js";

export const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
export const site = join(root, "build-web", "site");
export const screenshots = join(root, "build-web", "screenshots");
export const DESKTOP = {width: 1280, height: 900};
// A phone's width; touch emulation is left off, as switching it makes puppeteer reload the page.
export const PHONE = {width: 390, height: 844};

// web/serve.mjs on a free port, serving `folder`.
export async function startServer(folder) {
    const child = spawn(process.execPath, [join(root, "web", "serve.mjs"), folder, "0"], {stdio: ["ignore", "pipe", "inherit"]});
    const url = await new Promise((resolve, reject) => {
        child.once("exit", (code) => reject(new Error(`the server ended (${code})`)));
        child.stdout.on("data", (data) => {
            const found = /http:\/\/\S+/.exec(String(data));
            if (found) {
                resolve(found[0]);
            }
        });
    });
    return {server: child, address: url};
}

// Watches a page: what it says on the console, its uncaught errors and every request that
// leaves the page's own origin or fails.
export function watch(page, from) {
    const problems = [];
    page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warn" || message.type() === "warning") {
            problems.push(`console ${message.type()}: ${message.text()}`);
        }
    });
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("request", (request) => {
        const url = request.url();
        if (!url.startsWith(from) && !url.startsWith("data:") && !url.startsWith("blob:")) {
            problems.push(`request to another origin: ${url}`);
        }
    });
    page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
    return problems;
}

/**
 * Opens the page at `from` and waits for the engine's state. `where` is a browser, and the
 * page then gets a browser context of its own (its own storage and service worker, as a first
 * visit), or a browser context, shared with the pages opened in it before.
 */
export async function openPage(where, from, viewport = DESKTOP, {engineState = "ready"} = {}) {
    const context = where.createBrowserContext ? await where.createBrowserContext() : where;
    const page = await context.newPage();
    const problems = watch(page, from);
    await page.setViewport(viewport);
    await page.goto(from);
    await waitForEngine(page, engineState, 60000);
    return {page, problems, context};
}

// `state` is one state or several separated by "|".
export async function waitForEngine(page, state, timeout = 30000) {
    await page.waitForFunction((wanted) => wanted.split("|").includes(document.getElementById("engine-state").textContent),
        {timeout}, state);
}

export const text = (page, selector) => page.$eval(selector, (element) => element.textContent.trim());

// Read in one step: the board redraws its squares when the position changes.
export function squareCentre(page, square) {
    return page.$eval(`#board rect[data-square="${square}"]`, (rect) => {
        const box = rect.getBoundingClientRect();
        return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    });
}

export async function dragMove(page, from, to) {
    const start = await squareCentre(page, from);
    const end = await squareCentre(page, to);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2, {steps: 4});
    await page.mouse.move(end.x, end.y, {steps: 4});
    await page.mouse.up();
}

export async function clickMove(page, from, to) {
    const start = await squareCentre(page, from);
    // A click that lands while the board redraws a reply played within milliseconds of the
    // person's move is lost, and a person would click again: so does the test, twice at most.
    for (let attempt = 1; ; attempt++) {
        await page.mouse.click(start.x, start.y);
        try {
            await page.waitForSelector("#board .marker-dot, #board .marker-bevel", {timeout: 5000});
            break;
        } catch (error) {
            if (attempt === 3) throw error;
        }
    }
    const end = await squareCentre(page, to);
    await page.mouse.click(end.x, end.y);
}

// Makes a move on the board by drag or by clicks, and picks the piece in the page's promotion
// dialog when the move promotes. In a game the page turns the board to the player's side: the
// test moves with its own pieces at the bottom, once the pieces stand still (a piece that fades
// in or out carries a style).
export async function boardMove(page, move, byDrag) {
    await page.waitForFunction((from, color) => {
        const y = (square) => document.querySelector(`#board rect[data-square="${square}"]`).getBoundingClientRect().y;
        return (y("a1") > y("a8")) === (color === "w") &&
            document.querySelector(`#board g[data-square="${from}"][data-piece]`) &&
            !document.querySelector("#board g[data-piece][style]");
    }, {}, move.from, move.color);
    await (byDrag ? dragMove(page, move.from, move.to) : clickMove(page, move.from, move.to));
    if (move.promotion) {
        const choice = await page.waitForSelector(`#board .promotion-dialog-button[data-piece="${move.color}${move.promotion}"]`);
        await choice.click();
    }
}

export async function choose(page, selector, value) {
    await page.select(selector, value);
}

// The mode's tab: "play", "analyse" or "review".
export async function openTab(page, tab) {
    await page.click(`#tab-${tab}`);
    await page.waitForFunction((name) => !document.getElementById(`panel-${name}`).hidden, {}, tab);
}

// The Analyse tab with its position field unfolded.
export async function openPosition(page) {
    await openTab(page, "analyse");
    await page.$eval("#position-details", (details) => {
        details.open = true;
    });
}

export async function setFen(page, fen) {
    await openPosition(page);
    await page.$eval("#fen-input", (input) => {
        input.value = "";
    });
    await page.type("#fen-input", fen);
    await page.click("#set-fen");
}

export async function startGame(page, {from = "initial", side, timeControl}) {
    await openTab(page, "play");
    await choose(page, "#start-from", from);
    await choose(page, "#side", side);
    await choose(page, "#time-control", timeControl);
    await page.click("#new-game");
}

export const pageResult = (page) => page.$eval("#game-status", (element) => element.dataset.result);
export const pagePgn = (page) => page.$eval("#pgn", (element) => element.value);
export const clockTimes = (page) => page.$$eval(".clock", (clocks) => Object.fromEntries(clocks.map((clock) =>
    [clock.dataset.color, clock.querySelector(".clock-time").textContent])));

export function seconds(clock) {
    const [minutes, rest] = clock.split(":");
    return Number(minutes) * 60 + Number(rest);
}

// What the board shows, as the page writes it in its position field.
export const shownFen = (page) => page.$eval("#fen-input", (input) => input.value);

export async function screenshot(page, name, viewport) {
    await page.setViewport(viewport);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= viewport.width, `${name}: the page is ${width} px wide in a ${viewport.width} px window`);
    await page.screenshot({path: join(screenshots, `${name}.png`), fullPage: true});
}

export function replayPgn(pgn) {
    const chess = new Chess();
    chess.loadPgn(pgn, {strict: true});
    return chess;
}

// "Stop" clicked in an analysis, timed in the page from the click to the engine's move shown (ms).
export function timeStop(page) {
    return page.evaluate(() => new Promise((resolve) => {
        const best = document.getElementById("an-best");
        const started = performance.now();
        new MutationObserver(() => {
            if (best.textContent !== "-") {
                resolve(performance.now() - started);
            }
        }).observe(best, {childList: true, characterData: true, subtree: true});
        document.getElementById("stop").click();
    }));
}

// The first screen at the width of a laptop, and a phone's with touch (a page opened at it from
// the start, since switching touch on makes puppeteer reload the page).
export const LAPTOP = {width: 1280, height: 800};
export const PHONE_TOUCH = {...PHONE, hasTouch: true, isMobile: true};

// The boxes of elements as the window shows them, and whether each lies whole on the screen.
export function onScreen(page, selectors) {
    return page.evaluate((list) => list.map((selector) => {
        const element = document.querySelector(selector);
        const box = element ? element.getBoundingClientRect() : null;
        const visible = Boolean(box && box.width > 0 && box.height > 0);
        return {selector, top: box?.top, bottom: box?.bottom, left: box?.left, right: box?.right,
            whole: visible && box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight + 0.5 &&
                box.right <= window.innerWidth + 0.5};
    }), selectors);
}

export async function assertOnScreen(page, selectors, what) {
    const boxes = await onScreen(page, selectors);
    for (const box of boxes) {
        assert.ok(box.whole, `${what}: ${box.selector} is not whole on the first screen: ${JSON.stringify(box)}`);
    }
}

// A tap (touch) or a click, on an element.
export async function press(page, selector, touch) {
    if (touch) {
        const element = await page.waitForSelector(selector, {visible: true});
        await element.tap();
    } else {
        await page.click(selector);
    }
}

// A move made by tapping its two squares, as on a phone.
export async function tapMove(page, from, to) {
    const start = await squareCentre(page, from);
    await page.touchscreen.tap(start.x, start.y);
    await page.waitForSelector("#board .marker-dot, #board .marker-bevel");
    const end = await squareCentre(page, to);
    await page.touchscreen.tap(end.x, end.y);
}

// Answers the page's confirmation dialog ("yes" or "no") and waits for it to close.
export async function answerConfirm(page, answer) {
    await page.waitForSelector("#confirm[open]");
    await page.click(answer === "yes" ? "#confirm-yes" : "#confirm-no");
    await page.waitForFunction(() => !document.getElementById("confirm").open);
}

export const moveCount = (page) => page.$$eval("#moves button", (buttons) => buttons.length);

// The setting "Instant replies": the levels' replies without a person's pause.
export async function setInstantReplies(page, on) {
    await page.$eval("#instant-replies", (box, wanted) => {
        if (box.checked !== wanted) {
            box.click();
        }
    }, on);
}

// For the tests of one file: the site served and a Chromium with a profile of its own, started
// before the first test and ended after the last. The returned object has them as
// {address, browser} once started.
export function siteInChromium(launch) {
    const session = {};
    let server;
    let profile;
    before(async () => {
        assert.ok(existsSync(join(site, "index.html")), "build the site first: bash web/build.sh");
        mkdirSync(screenshots, {recursive: true});
        ({server, address: session.address} = await startServer(site));
        profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
        session.browser = await launch(profile);
    });
    after(async () => {
        await session.browser?.close();
        server?.kill();
        if (profile) {
            rmSync(profile, {recursive: true, force: true});
        }
    });
    return session;
}
