// The npm package that web/build.sh packs, installed as a user installs it: into a project of its
// own, from the tarball, without the network.
import {execFileSync} from "node:child_process";
import {existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {root} from "./session.mjs";

export const built = join(root, "build-web");
export const examples = join(root, "web", "npm", "examples");

// Returns the project's folder; the package is in its node_modules/tovek.
export function installPackage() {
    const tarballs = existsSync(built) ? readdirSync(built).filter((name) => /^tovek-.*\.tgz$/.test(name)) : [];
    if (tarballs.length !== 1) throw new Error("one packed tarball in build-web: build first, bash web/build.sh");
    const project = mkdtempSync(join(tmpdir(), "tovek-npm-"));
    writeFileSync(join(project, "package.json"), JSON.stringify({name: "scratch", private: true}));
    execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", join(built, tarballs[0])],
        {cwd: project, stdio: "pipe"});
    return project;
}

// The package README's examples: each code block of JavaScript or HTML, with the file of
// web/npm/examples that the comment above it names.
export function readmeExamples() {
    const readme = readFileSync(join(root, "web", "npm", "README.md"), "utf8");
    const blocks = [...readme.matchAll(/^(?:<!-- example: examples\/([\w.-]+) -->\n)?```(\w*)\n([\s\S]*?)^```$/gm)];
    return blocks
        .filter(([, , language]) => language !== "sh")
        .map(([, name, language, code]) => ({name, language, code}));
}
