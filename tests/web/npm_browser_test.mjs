// The npm package in Debian's Chromium, as a site serves it: the README's examples for pages as
// they stand (the engine object from an ES module, and the worker itself), in a cross-origin
// isolated page and in a page without those headers; and the reasons a page is given when a
// file of the engine is missing or the worker is started the wrong way.
// Run after bash web/build.sh: node --test tests/web/npm_browser_test.mjs
import {after, before, test} from "node:test";
import assert from "node:assert/strict";
import {existsSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join} from "node:path";
import {launchChromium} from "./support/chromium.mjs";
import {examples, installPackage, readmeExamples} from "./support/package.mjs";

const Isolation = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"};
const Types = {".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm"};

let project;
let server;
let address;
let browser;
let profile;

// A site of the examples with the package's files in tovek/, under four roots: isolated/ with
// the headers that make a page cross-origin isolated, plain/ without them, and the same two
// with "-broken" that answer 404 for every .wasm file. probe.html is an empty page.
function serveSite() {
    const installed = join(project, "node_modules", "tovek");
    return createServer((request, response) => {
        const [, site, file] = /^\/((?:isolated|plain)(?:-broken)?)\/((?:tovek\/)?[\w.-]+)$/.exec(request.url) || [];
        const headers = site?.startsWith("isolated") ? {...Isolation} : {};
        if (file === "probe.html") {
            response.writeHead(200, {...headers, "Content-Type": Types[".html"]});
            response.end("<!doctype html><link rel=icon href=data:,><title>probe</title>");
            return;
        }
        let path = null;
        if (file?.startsWith("tovek/")) path = join(installed, file.slice(6));
        else if (file?.endsWith(".html")) path = join(examples, file);
        if (!path || !existsSync(path) || (site.endsWith("-broken") && file.endsWith(".wasm"))) {
            response.writeHead(404, headers).end();
            return;
        }
        response.writeHead(200, {...headers, "Content-Type": Types[extname(file)] || "application/octet-stream"});
        response.end(readFileSync(path));
    });
}

before(async () => {
    project = installPackage();
    server = serveSite();
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    address = `http://127.0.0.1:${server.address().port}/`;
    profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
    browser = await launchChromium(profile);
});

after(async () => {
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, {recursive: true, force: true});
    if (project) rmSync(project, {recursive: true, force: true});
});

// Opens a page of the site and keeps what it writes to the console (but the browser's own
// notes of a file that answered 404) until a line says "bestmove" or an error comes.
async function openExample(site, name) {
    const page = await browser.newPage();
    const messages = [];
    page.on("console", (message) => {
        if (!message.text().startsWith("Failed to load resource")) messages.push({type: message.type(), text: message.text()});
    });
    page.on("pageerror", (error) => messages.push({type: "pageerror", text: error.message}));
    await page.goto(`${address}${site}/${name}`);
    const deadline = Date.now() + 60000;
    while (!messages.some(({type, text}) => type !== "log" || text.startsWith("bestmove")) && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
    const isolated = await page.evaluate(() => self.crossOriginIsolated);
    await page.close();
    return {messages, isolated};
}

const browserExamples = () => readmeExamples().filter(({language}) => language === "html").map(({name}) => name);

test("the README's examples for pages run as they stand and end with a bestmove", async () => {
    assert.deepEqual(browserExamples().sort(), ["module.html", "worker.html"]);
    for (const site of ["isolated", "plain"]) {
        for (const name of browserExamples()) {
            const {messages, isolated} = await openExample(site, name);
            assert.equal(isolated, site === "isolated");
            assert.deepEqual(messages.filter(({type}) => type !== "log"), [], `${site}/${name}`);
            assert.match(messages.at(-1)?.text ?? "", /^bestmove [a-h][1-8][a-h][1-8][qrbn]? *$/, `${site}/${name}`);
        }
    }
});

test("without its .wasm the README's examples for pages are told which file and why", async () => {
    for (const site of ["isolated-broken", "plain-broken"]) {
        const wasm = site.startsWith("isolated") ? "tovek-engine.wasm" : "tovek-engine-async.wasm";
        const url = `${address}${site}/tovek/${wasm}`;
        const expected = {
            "module.html": `tovek: ${url} could not be fetched: 404 Not Found before answering "uci"`,
            "worker.html": `the engine ended: ${url} could not be fetched: 404 Not Found`
        };
        for (const name of browserExamples()) {
            const {messages} = await openExample(site, name);
            assert.deepEqual(messages, [{type: "error", text: expected[name]}], `${site}/${name}`);
        }
    }
});

// Runs a function in an empty page of the site.
async function inProbe(site, probe, inBrowser = browser) {
    const page = await inBrowser.newPage();
    await page.goto(`${address}${site}/probe.html`);
    try {
        return await page.evaluate(probe);
    } finally {
        await page.close();
    }
}

test("the engine object in a page reports the error and the worker its reason when started wrong", async () => {
    for (const site of ["isolated", "plain"]) {
        const broken = await inProbe(`${site}-broken`, async () => {
            const {createEngine} = await import("./tovek/browser.mjs");
            const engine = await createEngine();
            const events = [];
            engine.on("error", (error) => events.push(`error: ${error.message}`));
            engine.on("exit", (status) => events.push(`exit ${status}`));
            const message = await engine.ready().then(() => "answered", (error) => error.message);
            const sent = (() => {
                try {
                    engine.send("isready");
                    return "sent";
                } catch (error) {
                    return error.message;
                }
            })();
            return {message, events, sent};
        });
        assert.match(broken.message, /^tovek: .*\/tovek-engine(-async)?\.wasm could not be fetched: 404 Not Found before answering "uci"$/, site);
        assert.equal(broken.events.length, 2, site);
        assert.match(broken.events[0], /^error: tovek: .*could not be fetched: 404 Not Found$/, site);
        assert.equal(broken.events[1], "exit 1", site);
        assert.match(broken.sent, /could not be fetched/, site);

        const missing = await inProbe(site, async () => {
            const {createEngine} = await import("./tovek/browser.mjs");
            const engine = await createEngine({workerUrl: "tovek/no-such-worker.js"});
            return engine.go("depth 1").then(() => "answered", (error) => error.message);
        });
        assert.match(missing, /^tovek: the worker tovek\/no-such-worker\.js could not run: .* before answering "go depth 1"$/, site);

        const module = await inProbe(site, () => new Promise((resolve) => {
            const worker = new Worker("tovek/tovek-worker.js", {type: "module"});
            worker.onmessage = (event) => resolve(event.data);
            worker.postMessage("uci");
        }));
        assert.deepEqual(module, {type: "exit", status: 1,
            reason: "tovek-worker.js runs as a classic worker: start it with new Worker(url), without {type: \"module\"}"}, site);
    }
});

test("in a browser without WebAssembly the engine object and the worker say so", async () => {
    // V8 without its compilers has no WebAssembly, in the page and in its workers.
    const jitless = await launchChromium(profile, ["--js-flags=--jitless"]);
    try {
        for (const site of ["isolated", "plain"]) {
            const found = await inProbe(site, async () => {
                const {createEngine} = await import("./tovek/browser.mjs");
                const created = await createEngine().then(() => "created", (error) => error.message);
                const worker = new Worker("tovek/tovek-worker.js");
                const exit = await new Promise((resolve) => (worker.onmessage = (event) => resolve(event.data)));
                return {page: typeof WebAssembly, created, exit};
            }, jitless);
            assert.deepEqual(found, {page: "undefined", created: "tovek: this browser has no WebAssembly, which the engine needs",
                exit: {type: "exit", status: 1, reason: "this browser has no WebAssembly, which the engine needs"}}, site);
        }
    } finally {
        await jitless.close();
    }
});
