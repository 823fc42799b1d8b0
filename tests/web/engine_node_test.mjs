// The WebAssembly engine under Node, as a GUI or match runner starts it: from the npm package,
// installed into a project of its own, and at the edge of its memory.
// Run after bash web/build.sh: node --test tests/web/engine_node_test.mjs
import {after, before, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync, spawn} from "node:child_process";
import {existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {LineQueue, maskSpeeds, playSession, recordedSessions, root} from "./support/session.mjs";

const built = join(root, "build-web");
let project;

before(() => {
    assert.ok(existsSync(join(built, "tovek.js")), "build first: bash web/build.sh");
    project = mkdtempSync(join(tmpdir(), "tovek-npm-"));
});

after(() => {
    if (project) rmSync(project, {recursive: true, force: true});
});

// Starts a command as a GUI does: pipes both ways, standard input held open until closed.
function start(command, args) {
    const child = spawn(command, args, {stdio: ["pipe", "pipe", "pipe"]});
    const lines = new LineQueue();
    let errors = "";
    child.stdout.setEncoding("latin1");
    child.stdout.on("data", (text) => lines.push(text));
    child.stdout.on("end", () => lines.end());
    child.stderr.on("data", (text) => (errors += text));
    const status = new Promise((resolve) => child.on("close", (code) => resolve(code)));
    return {
        send: (line) => child.stdin.write(`${line}\n`),
        nextLine: (timeoutMs) => lines.nextLine(timeoutMs),
        close: () => child.stdin.end(),
        rest: async () => {
            let text = "";
            for (let line; (line = await lines.nextLine(60000)) !== null;) text += `${line}\n`;
            return text + lines.pending;
        },
        status,
        errors: () => errors
    };
}

test("the npm package installs into a project and its engine plays a recorded session", async () => {
    const tarballs = readdirSync(built).filter((name) => /^tovek-.*\.tgz$/.test(name));
    assert.equal(tarballs.length, 1, "one packed tarball in build-web");
    writeFileSync(join(project, "package.json"), JSON.stringify({name: "scratch", private: true}));
    execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", join(built, tarballs[0])],
        {cwd: project, stdio: "pipe"});
    const session = recordedSessions().find((s) => s.name === "kiwipete");
    // The package's command, through the link npm made for it.
    const engine = start(join(project, "node_modules", ".bin", "tovek"), []);
    let output = await playSession(engine, session.commands, 60000);
    engine.close();
    output += await engine.rest();
    assert.equal(await engine.status, 0, engine.errors());
    assert.equal(maskSpeeds(output), maskSpeeds(session.output));
});

test("without memory for the table the engine says so and ends with status 1", async () => {
    // Node's own cap on WebAssembly memory, at 512 MB, stands for a browser that gives no more.
    const engine = start(process.execPath, ["--wasm-max-mem-pages=8192", join(built, "tovek.js")]);
    engine.send("isready");
    engine.send("setoption name Hash value 1024");
    engine.send("isready");
    const output = await engine.rest();
    assert.equal(output, "readyok \n\n\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \n");
    assert.equal(await engine.status, 1);
});

test("the largest table is had where the memory is there", async () => {
    const engine = start(process.execPath, [join(built, "tovek.js")]);
    engine.send("setoption name Hash value 1024");
    engine.send("isready");
    assert.equal(await engine.nextLine(60000), "readyok ");
    engine.send("quit");
    assert.equal(await engine.status, 1);
});
