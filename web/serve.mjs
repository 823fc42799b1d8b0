// Serves one folder, and nothing outside it, on localhost, with the headers that make the page
// cross-origin isolated (so the engine's worker may use shared memory) and the right MIME types.
// Usage: node web/serve.mjs <folder> [port]; port 0 picks a free one. Prints the address.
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

const root = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] ?? 8080);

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

server.listen(port, "127.0.0.1", () => {
    console.log(`Serving ${root} at http://localhost:${server.address().port}/`);
});
