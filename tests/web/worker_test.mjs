// The engine's Web Worker in Debian's Chromium, started by a page as a page starts it: the
// recorded sessions line by line against the native engine's lines, and a running search that
// must answer "stop" and "isready" at once. Both ways the worker runs: in a cross-origin
// isolated page (the engine in a worker of its own, reading a shared ring) and in a page served
// without those headers (the engine yielding to the worker's event loop).
// Run after bash web/build.sh: node --test tests/web/worker_test.mjs
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {existsSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join} from "node:path";
import {Chess} from "chess.js";
import {launchChromium} from "./support/chromium.mjs";
import {maskSpeeds, playSession, recordedSessions, root} from "./support/session.mjs";

const site = join(root, "build-web", "site");
const Crowded = "rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1";
const Isolation = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"};

let server;
let address;
let browser;
let profile;

// The site's files under two roots: /isolated/ with the headers that make a page cross-origin
// isolated, /plain/ without them, as on a static host that cannot set headers. Each root also
// has an empty page that starts nothing.
function serveSite() {
    const types = {".js": "text/javascript", ".wasm": "application/wasm"};
    return createServer((request, response) => {
        const [, mode, name] = /^\/(isolated|plain)\/([\w.-]+)$/.exec(request.url) || [];
        const headers = mode === "isolated" ? {...Isolation} : {};
        if (name === "worker-test.html") {
            response.writeHead(200, {...headers, "Content-Type": "text/html"});
            response.end("<!doctype html><link rel=icon href=data:,><title>worker test</title>");
            return;
        }
        const file = name && join(site, name);
        if (!file || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {...headers, "Content-Type": types[extname(name)] || "application/octet-stream"});
        response.end(readFileSync(file));
    });
}

before(async () => {
    assert.ok(existsSync(join(site, "tovek-worker.js")), "build first: bash web/build.sh");
    server = serveSite();
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    address = `http://127.0.0.1:${server.address().port}/`;
    profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
    browser = await launch([]);
});

function launch(extra = []) {
    return launchChromium(profile, extra);
}

after(async () => {
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, {recursive: true, force: true});
});

// An empty page of the site's origin, with or without the isolation headers, that starts the
// worker and keeps every message it posts.
async function startWorker(isolated, inBrowser = browser) {
    const page = await inBrowser.newPage();
    const problems = [];
    page.on("console", (message) => {
        if (["error", "warn", "warning"].includes(message.type())) problems.push(message.text());
    });
    page.on("pageerror", (error) => problems.push(error.message));
    await page.goto(`${address}${isolated ? "isolated" : "plain"}/worker-test.html`);
    assert.equal(await page.evaluate(() => self.crossOriginIsolated), isolated);
    await page.evaluate(() => {
        window.received = [];
        window.engine = new Worker("tovek-worker.js");
        engine.onmessage = (event) => received.push(event.data);
        engine.onerror = (event) => received.push({type: "error", message: event.message});
    });
    let buffered = [];
    return {
        page,
        problems,
        send: (line) => page.evaluate((text) => engine.postMessage(text), line),
        nextLine: async (timeoutMs) => {
            const deadline = Date.now() + timeoutMs;
            for (;;) {
                if (!buffered.length) buffered = await page.evaluate(() => received.splice(0));
                if (buffered.length) {
                    const message = buffered.shift();
                    assert.equal(typeof message, "string", `the worker posted ${JSON.stringify(message)}`);
                    return message;
                }
                if (Date.now() > deadline) return null;
                await new Promise((resolve) => setTimeout(resolve, 5));
            }
        },
        rest: async () => {
            await new Promise((resolve) => setTimeout(resolve, 300));
            return buffered.splice(0).concat(await page.evaluate(() => received.splice(0)));
        }
    };
}

// Sends "go infinite" on a crowded board, then after half a second a line, and measures in the
// page how long the answer takes.
async function answerDuringSearch(worker, line, answer) {
    await worker.send("uci");
    assert.notEqual(await worker.nextLine(20000), null);
    await worker.rest();
    return worker.page.evaluate(async (fen, text, expected) => {
        received.length = 0;
        engine.postMessage(`position fen ${fen}`);
        engine.postMessage("go infinite");
        await new Promise((resolve) => setTimeout(resolve, 500));
        const sent = performance.now();
        engine.postMessage(text);
        for (;;) {
            const found = received.find((message) => typeof message == "string" && message.startsWith(expected));
            if (found) return {line: found, ms: performance.now() - sent, lines: received.filter((m) => typeof m == "string")};
            if (performance.now() - sent > 10000) return {line: null, ms: 10000, lines: []};
            await new Promise((resolve) => setTimeout(resolve, 1));
        }
    }, Crowded, line, answer);
}

for (const isolated of [true, false]) {
    describe(isolated ? "in a cross-origin isolated page" : "in a page without isolation headers", () => {
        test("every recorded session writes the native engine's lines", async () => {
            for (const session of recordedSessions()) {
                const worker = await startWorker(isolated);
                const output = await playSession(worker, session.commands, 120000);
                const rest = (await worker.rest()).map((line) => `${line}\n`).join("");
                assert.equal(maskSpeeds(output + rest), maskSpeeds(session.output), session.name);
                assert.deepEqual(worker.problems, []);
                await worker.page.close();
            }
        });

        test("\"stop\" during a search on a crowded board gives a legal move within a second", async () => {
            const worker = await startWorker(isolated);
            const answer = await answerDuringSearch(worker, "stop", "bestmove ");
            assert.ok(answer.line, "a bestmove line");
            assert.ok(answer.ms < 1000, `bestmove ${answer.ms} ms after "stop"`);
            const move = answer.line.trim().split(" ")[1];
            const rules = new Chess(Crowded, {skipValidation: true});
            assert.ok(rules.moves({verbose: true}).some((legal) => legal.lan === move), `${move} is legal`);
            console.log(`stop answered in ${answer.ms.toFixed(0)} ms`);
            await worker.page.close();
        });

        test("\"isready\" during a search on a crowded board is answered within a second", async () => {
            const worker = await startWorker(isolated);
            const answer = await answerDuringSearch(worker, "isready", "readyok");
            assert.equal(answer.line, "readyok ");
            assert.ok(answer.ms < 1000, `readyok ${answer.ms} ms after "isready"`);
            assert.ok(!answer.lines.some((line) => line.startsWith("bestmove")), "the search goes on");
            console.log(`isready answered in ${answer.ms.toFixed(0)} ms`);
            await worker.send("quit");
            const last = await worker.page.evaluate(async () => {
                for (let i = 0; i < 1000; i++) {
                    const exit = received.find((message) => typeof message == "object");
                    if (exit) return exit;
                    await new Promise((resolve) => setTimeout(resolve, 5));
                }
                return null;
            });
            assert.deepEqual(last, {type: "exit", status: 1});
            await worker.page.close();
        });
    });
}

test("without memory for the table the worker posts the engine's message, then its end", async () => {
    // The browser's cap on WebAssembly memory, at 512 MB, stands for a phone that gives no more.
    const capped = await launch(["--js-flags=--wasm-max-mem-pages=8192"]);
    try {
        for (const isolated of [true, false]) {
            const worker = await startWorker(isolated, capped);
            for (const line of ["isready", "setoption name Hash value 1024", "isready"]) await worker.send(line);
            const messages = await worker.page.evaluate(async () => {
                for (let i = 0; i < 2000 && !received.some((m) => typeof m == "object"); i++)
                    await new Promise((resolve) => setTimeout(resolve, 5));
                return received;
            });
            assert.deepEqual(messages, ["readyok ", "", "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 ", {type: "exit", status: 1}],
                isolated ? "isolated" : "without isolation");
            assert.deepEqual(worker.problems, []);
            await worker.page.close();
        }
    } finally {
        await capped.close();
    }
});
