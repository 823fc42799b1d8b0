// A casual game's draw offers and hints, in Debian's Chromium through the page's own controls:
// the engine's answer to a draw offer by its score and the move number, and a hint that shows
// first the piece, then the move, noted in the PGN. Needs the site built (bash web/build.sh).
// Run: node --test tests/web/page_casual_test.mjs
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import {join} from "node:path";
import {launchChromium} from "./support/chromium.mjs";
import {
    boardMove, choose, LAPTOP, openPage, pagePgn, replayPgn, screenshots, setFen, setInstantReplies, siteInChromium,
    startGame, text
} from "./support/page.mjs";
import {answerDraw, DRAW_FROM_MOVE} from "../../web/page/drawoffer.js";

const session = siteInChromium(launchChromium);

async function personToMove(page) {
    await page.waitForFunction(() => document.getElementById("game-status").textContent.startsWith("Your move") &&
        !document.getElementById("hint").disabled, {timeout: 30000});
}

const message = (page) => text(page, "#move-message");

describe("the engine's answer to a draw offer", () => {
    test("by the move number and its own score", () => {
        const cases = [
            [{kind: "cp", value: 0}, DRAW_FROM_MOVE - 1, false],
            [{kind: "cp", value: 0}, DRAW_FROM_MOVE, true],
            [{kind: "cp", value: -300}, 40, true],
            [{kind: "cp", value: 24}, 40, true],
            [{kind: "cp", value: 25}, 40, false],
            [{kind: "mate", value: 3}, 40, false],
            [{kind: "mate", value: -3}, 40, true],
            [null, 40, false]
        ];
        for (const [score, moveNumber, accepted] of cases) {
            const answer = answerDraw(score, moveNumber);
            assert.equal(answer.accepted, accepted, JSON.stringify([score, moveNumber]));
            assert.ok(answer.reason.startsWith(accepted ? "Tovek accepts" : "Tovek declines"), answer.reason);
        }
    });

    // Each position in a page of its own: the person's offer on their move, answered by the
    // engine's short search.
    const offer = async (fen, side) => {
        const {page, problems} = await openPage(session.browser, session.address, LAPTOP);
        await setInstantReplies(page, true);
        if (fen) {
            await setFen(page, fen);
        }
        await startGame(page, {from: fen ? "board" : "initial", side, timeControl: "180+2"});
        await personToMove(page);
        await page.click("#offer-draw");
        await page.waitForFunction(() => /Tovek (accepts|declines)/.test(document.getElementById("move-message").textContent),
            {timeout: 30000});
        return {page, problems};
    };

    test("through the page: too early, declined when the engine stands better, taken in a level ending", async () => {
        const early = await offer(null, "w");
        assert.match(await message(early.page), /declines the draw: it is only move 1;/);
        assert.ok(await early.page.$("#game-over[hidden]"), "the game goes on");
        assert.deepEqual(early.problems, []);
        await early.page.close();

        // A lone king against two queens at move 40: the engine declines.
        const lost = await offer("4k3/8/8/8/8/8/8/QQ2K3 b - - 0 40", "b");
        assert.match(await message(lost.page), /declines the draw: it judges the position/);
        assert.ok(await lost.page.$("#game-over[hidden]"), "the game goes on");
        assert.deepEqual(lost.problems, []);
        await lost.page.close();

        // A level pawn ending at move 30: a draw.
        const level = await offer("4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 30", "w");
        const {page} = level;
        await page.waitForSelector("#game-over:not([hidden])", {timeout: 30000});
        assert.equal(await text(page, "#game-over-result"), "Draw");
        assert.equal(await text(page, "#game-over-reason"), "1/2-1/2: draw (agreement)");
        const pgn = await pagePgn(page);
        assert.equal(replayPgn(pgn).getHeaders().Result, "1/2-1/2");
        assert.match(pgn, /\{agreement\} 1\/2-1\/2/);
        assert.deepEqual(level.problems, []);
        await page.close();
    });
});

describe("a hint in a casual game", () => {
    test("first the piece, then the move; the move played after it is noted in the PGN", async () => {
        const {page, problems} = await openPage(session.browser, session.address, LAPTOP);
        await setInstantReplies(page, true);
        const levels = await page.$$eval("#level option", (options) => options.map((option) => option.value));
        await choose(page, "#level", levels[0]);
        // White mates in one: the hint can only be Ra8.
        await setFen(page, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
        await startGame(page, {from: "board", side: "w", timeControl: "180+2"});
        await personToMove(page);
        await page.click("#hint");
        await page.waitForFunction(() => document.getElementById("move-message").textContent.startsWith("Hint: move"),
            {timeout: 30000});
        assert.equal(await message(page), "Hint: move the rook on a1. Ask again for the move.");
        const circled = await page.$$eval("#board .marker-circle-primary", (markers) => markers.length);
        assert.equal(circled, 1, "a circle on the piece");
        assert.equal(await page.$("#board g.arrow-hint"), null, "no arrow yet");
        await page.click("#hint");
        await page.waitForSelector("#board g.arrow-hint");
        assert.equal(await message(page), "Hint: Ra8#, the arrow on the board.");
        await page.screenshot({path: join(screenshots, "laptop-hint.png")});
        await boardMove(page, {from: "a1", to: "a8", color: "w"}, false);
        await page.waitForSelector("#game-over:not([hidden])", {timeout: 30000});
        assert.equal(await page.$("#board g.arrow-hint"), null, "the hint goes with its move");
        const pgn = await pagePgn(page);
        assert.match(pgn, /1\. Ra8# \{ played after a hint \(the move\); checkmate \}/);
        assert.deepEqual(replayPgn(pgn).history(), ["Ra8#"]);
        assert.deepEqual(problems, []);
        await page.close();
    });
});
