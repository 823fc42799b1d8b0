// The npm package's API under Node, installed into a project of its own as a user installs it:
// the README's examples as they stand, the engine object from an ES module and from CommonJS,
// the host's own streams left alone, failures with their reasons, and the native engine's
// lines for a search of depth 8.
// Run after bash web/build.sh (and the native build in build/): node --test tests/web/npm_node_test.mjs
import {after, before, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync, spawn} from "node:child_process";
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {examples, installPackage, readmeExamples} from "./support/package.mjs";
import {maskSpeeds, root} from "./support/session.mjs";

const native = join(root, "build", "tovek");
const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
let project;

before(() => {
    project = installPackage();
});

after(() => {
    if (project) rmSync(project, {recursive: true, force: true});
});

// Runs a script of the project (written there first when text is given) as a user runs it:
// node, its standard input as given, its output and status.
function run(name, {text, nodeArgs = [], args = [], input = "close", cwd = project, timeoutMs = 60000} = {}) {
    if (text !== undefined) writeFileSync(join(cwd, name), text);
    return new Promise((resolve, reject) => {
        const child = spawn(process.execPath, [...nodeArgs, name, ...args], {cwd, stdio: [input === "none" ? "ignore" : "pipe", "pipe", "pipe"]});
        let stdout = "";
        let stderr = "";
        child.stdout.setEncoding("latin1").on("data", (chunk) => (stdout += chunk));
        child.stderr.setEncoding("utf8").on("data", (chunk) => (stderr += chunk));
        const timer = setTimeout(() => {
            child.kill();
            reject(new Error(`${name} still runs after ${timeoutMs} ms:\n${stdout}\n${stderr}`));
        }, timeoutMs);
        child.on("close", (status) => {
            clearTimeout(timer);
            resolve({status, stdout, stderr});
        });
        if (input === "open") child.stdin.write("uci\nisready\nposition startpos\ngo depth 2\nquit\n");
        if (input === "close") child.stdin.end("uci\nisready\nquit\n");
    });
}

function lastLine(text) {
    return text.trimEnd().split("\n").at(-1);
}

test("every example of the package README is a file of web/npm/examples, as it stands", () => {
    const found = readmeExamples();
    assert.ok(found.length >= 4, `${found.length} examples`);
    for (const {name, code} of found) {
        assert.ok(name, `a code block without its file:\n${code}`);
        assert.equal(code, readFileSync(join(examples, name), "utf8"), name);
    }
});

test("the README's Node examples run as they stand and end with a bestmove", async () => {
    const names = readmeExamples().map(({name}) => name).filter((name) => /\.[cm]?js$/.test(name));
    assert.deepEqual(names.sort(), ["node.cjs", "node.mjs"]);
    for (const name of names) {
        cpSync(join(examples, name), join(project, name));
        const {status, stdout, stderr} = await run(name);
        assert.equal(status, 0, `${name}: ${stderr}`);
        assert.equal(stderr, "", name);
        assert.match(lastLine(stdout), /^bestmove [a-h][1-8][a-h][1-8][qrbn]? *$/, `${name}:\n${stdout}`);
    }
});

// The commands a GUI sends before a search of depth 8 from a position.
function session(position) {
    return ["uci", "isready", `position ${position}`, "go depth 8"];
}

test("the engine object, imported or required, writes the native engine's lines for go depth 8", async () => {
    assert.ok(existsSync(native), "build the native engine first: cmake --build build");
    const script = (load) => `${load}
const positions = ${JSON.stringify(["startpos", `fen ${Kiwipete}`])};
const out = [];
for (const position of positions) {
  const engine = await createEngine();
  const lines = [];
  engine.on("line", (line) => lines.push(line));
  await engine.ready();
  engine.send("position " + position);
  const told = [];
  const result = await engine.go("depth 8", (info) => told.push(info));
  await engine.terminate();
  out.push({lines, result, told: told.length});
}
console.log(JSON.stringify(out));
`;
    const loads = {
        "depth8.mjs": `import {createEngine} from "tovek";`,
        "depth8.cjs": `const {createEngine} = require("tovek");\n(async () => {`
    };
    for (const [name, load] of Object.entries(loads)) {
        const text = script(load) + (name.endsWith(".cjs") ? "})();\n" : "");
        const {status, stdout, stderr} = await run(name, {text});
        assert.equal(status, 0, stderr);
        const found = JSON.parse(stdout);
        for (const [i, position] of ["startpos", `fen ${Kiwipete}`].entries()) {
            const expected = execFileSync(native, {input: `${session(position).join("\n")}\n`, encoding: "latin1"});
            const {lines, result, told} = found[i];
            assert.equal(maskSpeeds(lines.map((line) => `${line}\n`).join("")), maskSpeeds(expected), `${name}, ${position}`);
            // The search's own lines, read: the same node counts, the move and the move to ponder.
            const infos = expected.split("\n").filter((line) => line.startsWith("info"));
            assert.deepEqual(result.info.map((info) => info.nodes ?? null),
                infos.map((line) => Number(/ nodes (\d+)/.exec(line)?.[1] ?? NaN) || null));
            assert.equal(told, infos.length);
            const best = expected.split("\n").find((line) => line.startsWith("bestmove")).trim().split(/\s+/);
            assert.deepEqual([result.bestmove, result.ponder], [best[1], best[3] ?? null]);
            const last = result.info.filter((info) => info.pv).at(-1);
            assert.equal(last.depth, 8);
            assert.equal(last.pv[0], result.bestmove);
            assert.equal(typeof last.score.cp, "number");
        }
    }
});

test("requiring or importing the package leaves the host's own input alone, open or closed", async () => {
    const hosts = {
        "host.cjs": `const {createEngine, parseInfo} = require("tovek");\n`,
        "host.mjs": `import {createEngine, parseInfo} from "tovek";\n`
    };
    for (const [name, load] of Object.entries(hosts)) {
        const text = `${load}console.log(typeof createEngine, typeof parseInfo);
setTimeout(() => console.log("still running"), 300);
`;
        for (const input of ["open", "close", "none"]) {
            const {status, stdout, stderr} = await run(name, {text, input, timeoutMs: 10000});
            assert.deepEqual({status, stdout, stderr}, {status: 0, stdout: "function function\nstill running\n", stderr: ""},
                `${name}, input ${input}`);
        }
    }
});

test("an engine that cannot start or ends says why, and the host goes on", async () => {
    const broken = mkdtempSync(join(tmpdir(), "tovek-npm-broken-"));
    cpSync(project, broken, {recursive: true});
    rmSync(join(broken, "node_modules", "tovek", "tovek-engine.wasm"));
    const text = `const {createEngine} = require("tovek");
(async () => {
  const events = [];
  let engine;
  try {
    engine = await createEngine();
  } catch (error) {
    console.log(JSON.stringify({created: error.message}));
    return;
  }
  engine.on("error", (error) => events.push("error: " + error.message));
  engine.on("exit", (status) => events.push("exit " + status));
  const lines = [];
  engine.on("line", (line) => lines.push(line));
  // Ready first; then the commands given, the last of them awaited ("go ..." or "ready").
  const message = await (async () => {
    await engine.ready();
    const commands = process.argv.slice(2);
    for (const command of commands.slice(0, -1)) engine.send(command);
    const last = commands.at(-1);
    if (last) await (last.startsWith("go ") ? engine.go(last.slice(3)) : engine.ready());
    return "answered";
  })().catch((error) => error.message);
  console.log(JSON.stringify({message, events, lines: lines.length}));
})();
`;
    const cases = [
        {name: "without its .wasm", cwd: "broken",
         message: /^tovek: the engine could not run: ENOENT: no such file or directory, open '.*tovek-engine\.wasm' before answering "uci"$/,
         events: [/^error: tovek: .*ENOENT.*tovek-engine\.wasm'$/, /^exit 1$/]},
        {name: "Node without WebAssembly", nodeArgs: ["--jitless"],
         created: /^tovek: this Node has no WebAssembly, which the engine needs \(is it run with --jitless\?\)$/},
        {name: "Node without shared memory", nodeArgs: ["--no-harmony-sharedarraybuffer"],
         created: /^tovek: this Node has no SharedArrayBuffer/},
        {name: "after \"quit\"", args: ["quit", "go depth 5"],
         message: /^tovek: the engine ended \(status 1\) before answering "go depth 5"$/, events: [/^exit 1$/]},
        {name: "without memory for its table", nodeArgs: ["--wasm-max-mem-pages=8192"], args: ["setoption name Hash value 1024", "ready"],
         message: /^tovek: the engine ended \(status 1\) before answering "isready"$/, events: [/^exit 1$/]}
    ];
    for (const c of cases) {
        const {status, stdout, stderr} = await run("fails.cjs", {text, cwd: c.cwd ? broken : project, nodeArgs: c.nodeArgs, args: c.args,
            timeoutMs: 20000});
        assert.equal(status, 0, `${c.name}: ${stderr}`);
        const found = JSON.parse(lastLine(stdout));
        if (c.created) {
            assert.match(found.created, c.created, c.name);
            continue;
        }
        assert.match(found.message, c.message, c.name);
        assert.equal(found.events.length, c.events.length, `${c.name}: ${found.events}`);
        found.events.forEach((event, i) => assert.match(event, c.events[i], c.name));
    }
    rmSync(broken, {recursive: true, force: true});
});
