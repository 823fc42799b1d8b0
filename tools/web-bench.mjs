// Runs the WebAssembly tovek-tool's benchmark in Debian's Chromium, headless, on a page's main
// thread, and prints what it prints: node count and nodes per second. Build first with
// bash web/build.sh; needs chromium and `npm ci` (puppeteer-core).
// Usage: node tools/web-bench.mjs [depth] [runs] [folder with tovek-tool.js, default build-web]
// Runs after the first load the page again in the same browser, which keeps the code its first
// run had optimised, as a page does for its second search.
import {createServer} from "node:http";
import {existsSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, extname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const depth = process.argv[2] || "8";
const runs = Number(process.argv[3] || 1);
const folder = resolve(process.argv[4] || join(root, "build-web"));
const types = {".js": "text/javascript", ".wasm": "application/wasm", ".html": "text/html"};

const page = `<!doctype html><link rel=icon href=data:,><title>bench</title><script>
var Module = {arguments: ["bench", ${JSON.stringify(depth)}], print: (line) => console.log(line),
              onExit: () => console.log("exit")};
</script><script src="tovek-tool.js"></script>`;

const server = createServer((request, response) => {
    const name = request.url.slice(1);
    if (name === "bench.html") return response.writeHead(200, {"Content-Type": "text/html"}).end(page);
    const file = join(folder, name);
    if (!/^[\w.-]+$/.test(name) || !existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, {"Content-Type": types[extname(name)] || "application/octet-stream"});
    response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const profile = mkdtempSync(join(tmpdir(), "tovek-chromium-"));
const browser = await puppeteer.launch({
    executablePath: process.env.TOVEK_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    protocolTimeout: 0,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        `--user-data-dir=${profile}`]
});
try {
    const tab = await browser.newPage();
    let finished;
    tab.on("console", (message) => {
        if (message.text() === "exit") finished();
        else console.log(message.text());
    });
    for (let run = 0; run < runs; run++) {
        const done = new Promise((resolve) => (finished = resolve));
        await tab.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
        await done;
    }
} finally {
    await browser.close();
    server.close();
    rmSync(profile, {recursive: true, force: true});
}
