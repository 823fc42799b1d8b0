// web/serve.sh on a port that is taken: one line that says so and names a free port, before
// anything is built.
// Run: node --test tests/web/serve_test.mjs
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {createServer} from "node:http";
import {join} from "node:path";
import {root} from "./support/session.mjs";

function listen(port) {
    const server = createServer();
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => resolve(server));
    });
}

test("web/serve.sh on a busy port says so in one line, before building, and suggests a free port", async () => {
    const taken = await listen(0);
    const port = taken.address().port;
    try {
        const child = spawn("bash", [join(root, "web", "serve.sh"), String(port)], {stdio: ["ignore", "pipe", "pipe"]});
        let stdout = "";
        let stderr = "";
        child.stdout.on("data", (chunk) => (stdout += chunk));
        child.stderr.on("data", (chunk) => (stderr += chunk));
        const timer = setTimeout(() => child.kill(), 20000);
        const status = await new Promise((resolve) => child.on("close", resolve));
        clearTimeout(timer);
        assert.equal(status, 1, stderr);
        assert.equal(stdout, "", "nothing built");
        const [, suggested] = new RegExp(`^Port ${port} is in use: try another, as \`bash web/serve.sh (\\d+)\`\n$`).exec(stderr) || [];
        assert.ok(suggested, stderr);
        (await listen(Number(suggested))).close();
    } finally {
        taken.close();
    }
});
