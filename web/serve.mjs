// Serves one folder, and nothing outside it, on localhost, with the headers that make the page
// cross-origin isolated (so the engine's worker may use shared memory) and the right MIME types.
// Usage: node web/serve.mjs <folder> [port]; port 0 picks a free one. Prints the address.
// node web/serve.mjs --check <port> only says, in one line, when the port is taken, and which
// port is free instead (web/serve.sh asks before it builds).
import {createServer} from "node:http";
import {createReadStream, statSync} from "node:fs";
import {extname, join, resolve, sep} from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".map": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".data": "application/octet-stream"
};

const checking = process.argv[2] === "--check";
const root = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] ?? 8080);

if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`No port ${JSON.stringify(process.argv[3])}: a number from 0 to 65535 (0 picks a free one)`);
    process.exit(2);
}

// Resolves with null when the port can be listened on, else with the reason.
function tryPort(number) {
    return new Promise((done) => {
        const probe = createServer();
        probe.once("error", (error) => done(error.code || String(error)));
        probe.listen(number, "127.0.0.1", () => probe.close(() => done(null)));
    });
}

async function sayTaken(reason) {
    let free = null;
    for (let next = port + 1; next <= Math.min(port + 20, 65535) && free === null; next++) {
        if ((await tryPort(next)) === null) free = next;
    }
    const what = reason === "EADDRINUSE" ? "is in use" : `cannot be had (${reason})`;
    console.error(`Port ${port} ${what}: try another, as \`bash web/serve.sh ${free ?? 0}\`${free === null ? " (0 picks a free one)" : ""}`);
    process.exit(1);
}

if (checking) {
    const reason = await tryPort(port);
    if (reason) await sayTaken(reason);
    process.exit(0);
}

function fileFor(url) {
    let path;
    try {
        path = decodeURIComponent(new URL(url, "http://localhost").pathname);
    } catch {
        return null;
    }
    if (path.includes("\0")) {
        return null;
    }
    let file = resolve(root, `.${path}`);
    if (file !== root && !file.startsWith(root + sep)) {
        return null;
    }
    try {
        if (statSync(file).isDirectory()) {
            file = join(file, "index.html");
        }
        return statSync(file).isFile() ? file : null;
    } catch {
        return null;
    }
}

const server = createServer((request, response) => {
    const headers = {
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        "Cross-Origin-Resource-Policy": "same-origin",
        "X-Content-Type-Options": "nosniff",
        "Cache-Control": "no-cache"
    };
    if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405, {...headers, Allow: "GET, HEAD"}).end();
        return;
    }
    const file = fileFor(request.url);
    if (!file) {
        response.writeHead(404, {...headers, "Content-Type": "text/plain; charset=utf-8"}).end("Not found\n");
        return;
    }
    const type = TYPES[extname(file).toLowerCase()] || "application/octet-stream";
    response.writeHead(200, {...headers, "Content-Type": type, "Content-Length": statSync(file).size});
    if (request.method === "HEAD") {
        response.end();
        return;
    }
    createReadStream(file).pipe(response);
});

server.once("error", (error) => {
    if (!error.code) throw error;
    sayTaken(error.code);
});
server.listen(port, "127.0.0.1", () => {
    console.log(`Serving ${root} at http://localhost:${server.address().port}/`);
});
