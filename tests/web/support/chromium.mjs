// Debian's Chromium, headless, as the browser tests start it: a fresh profile in a folder of
// the test's, and none of the browser's own network traffic (this machine has no network, and
// nothing tested may need one).
import {mkdtempSync} from "node:fs";
import {join} from "node:path";
import puppeteer from "puppeteer-core";

export const chromium = process.env.TOVEK_CHROMIUM || "/usr/bin/chromium";

export function launchChromium(profiles, extra = []) {
    return puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            `--user-data-dir=${mkdtempSync(join(profiles, "run-"))}`, ...extra]
    });
}
