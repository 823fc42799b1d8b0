// Chess960 games: the 960 start positions by their numbers, castling by the king onto its rook
// (and onto its castled square), and in Debian's Chromium through the page's own controls, a
// Chess960 game against the engine from a chosen start: moves clicked on the board, castlings
// shown with king and rook on their squares, the engine told the variant and answering with
// legal moves, and the PGN with its Variant and FEN tags. Needs the site built (bash web/build.sh).
// Run: node --test tests/web/page_chess960_test.mjs
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import {mkdtempSync, readdirSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {makeFen} from "chessops/fen";
import {parsePgn, startingPosition} from "chessops/pgn";
import {parseSan} from "chessops/san";
import {launchChromium} from "./support/chromium.mjs";
import {
    answerConfirm, boardMove, choose, LAPTOP, moveCount, openPage, openTab, pagePgn, PHONE, screenshot,
    siteInChromium, text, waitForEngine
} from "./support/page.mjs";
import {Chess960, chess960Fen, chess960Number} from "../../web/page/chess960.js";

const session = siteInChromium(launchChromium);

describe("Chess960's start positions", () => {
    test("by their numbers, as Scharnagl counts them", () => {
        const cases = [[0, "BBQNNRKR"], [518, "RNBQKBNR"], [672, "BBQRKNNR"], [746, "RKNNBBQR"], [959, "RKRNNQBB"]];
        for (const [number, rank] of cases) {
            assert.equal(chess960Fen(number), `${rank.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${rank} w KQkq - 0 1`);
        }
        const ranks = new Set();
        for (let number = 0; number < 960; number++) {
            const fen = chess960Fen(number);
            const rank = fen.split("/")[7].split(" ")[0];
            ranks.add(rank);
            assert.equal(chess960Number(fen), number);
            assert.match(rank.replace(/[BNQ]/g, ""), /^RKR$/, `${number}: the king between the rooks`);
            const bishops = [...rank].flatMap((piece, file) => (piece === "B" ? [file % 2] : []));
            assert.notEqual(bishops[0], bishops[1], `${number}: bishops on both colours`);
        }
        assert.equal(ranks.size, 960);
        assert.equal(chess960Number("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBBR w KQkq - 0 1"), null);
    });
});

describe("moves in Chess960", () => {
    // [position, the king's move as the person makes it, SAN, UCI, the back rank after it]
    const cases = [
        ["nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRK3RN w KQkq - 0 1", "c1b1", "O-O-O", "c1b1", "N1KR2RN"],
        ["nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRK3RN w KQkq - 0 1", "c1g1", "O-O", "c1g1", "NR3RKN"],
        // Onto the castled square, or two squares towards the rook: where no king's step goes.
        ["nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRK3RN w KQkq - 0 1", "c1e1", "O-O", "c1g1", "NR3RKN"],
        ["bbqrknnr/pppppppp/8/8/8/8/PPPPPPPP/BBQRK2R w KQkq - 0 1", "e1g1", "O-O", "e1h1", "BBQR1RK1"],
        ["rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1c1", "O-O-O", "e1a1", "2KR3R"],
        // The king's step stays a step: f1-g1 with the rook on h1 is Kg1.
        ["rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/R4K1R w KQkq - 0 1", "f1g1", "Kg1", "f1g1", "R5KR"],
        ["rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/R4K1R w KQkq - 0 1", "f1h1", "O-O", "f1h1", "R4RK1"]
    ];
    test("the king's move gives the castling, its SAN and its UCI (the king taking its rook)", () => {
        for (const [fen, input, san, uci, rank] of cases) {
            const chess = new Chess960(fen);
            const move = chess.move({from: input.slice(0, 2), to: input.slice(2, 4)});
            assert.deepEqual([move.san, move.lan], [san, uci], `${fen} ${input}`);
            assert.equal(chess.fen().split("/")[7].split(" ")[0], rank, `${fen} ${input}`);
            chess.undo();
            assert.equal(chess.fen(), fen);
            // With a promotion piece, as the page's hint names an engine's move: the same move.
            assert.equal(chess.move({from: input.slice(0, 2), to: input.slice(2, 4), promotion: "q"}).san, san);
        }
    });

    test("promotions: the piece chosen, a queen when none is given", () => {
        const fen = "1r2k2r/P7/8/8/8/8/8/R3K2R w KQk - 0 1";
        assert.deepEqual(new Chess960(fen).moves({square: "a7"}).map((move) => move.san),
            ["a8=Q", "a8=R", "a8=B", "a8=N", "axb8=Q+", "axb8=R+", "axb8=B", "axb8=N"]);
        assert.equal(new Chess960(fen).move({from: "a7", to: "b8", promotion: "n"}).san, "axb8=N");
        assert.equal(new Chess960(fen).move({from: "a7", to: "b8"}).lan, "a7b8q");
        assert.equal(new Chess960(fen).move("axb8=R+").lan, "a7b8r");
    });

    test("no castling through a piece or out of check; a piece on the square is no castling", () => {
        // The bishop on f1 stands in the way; the knight on a1 is not the king's square to drop on.
        const blocked = new Chess960("nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRK2BRN w KQkq - 0 1");
        assert.deepEqual(blocked.moves({square: "c1"}).map((move) => move.to).sort(), ["b1", "d1"]);
        const castlings = (fen) => [...new Set(new Chess960(fen).moves({square: "c1"}).map((move) => move.san)
            .filter((san) => san.startsWith("O-O")))];
        // A knight on d3 checks the king; one on f3 holds e1, which the king crosses to castle short.
        assert.deepEqual(castlings("nrkbbqrn/pppppppp/8/8/8/3n4/PPPPPPPP/NRK3RN w KQkq - 0 1"), []);
        assert.deepEqual(castlings("nrkbbqrn/pppppppp/8/8/8/5n2/PPPPPPPP/NRK3RN w KQkq - 0 1"), ["O-O-O"]);
        assert.deepEqual(castlings("nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRK3RN w KQkq - 0 1"), ["O-O-O", "O-O"]);
    });
});

// The status says it is the person's move and the moves list has `plies` moves.
async function personToMove(page, plies) {
    await page.waitForFunction((wanted) => document.getElementById("game-status").textContent.startsWith("Your move") &&
        document.querySelectorAll("#moves button").length === wanted, {timeout: 30000}, plies);
}

// The board draws a new position on its next frame: the piece on a square, once it is there.
async function assertPiece(page, square, piece, what) {
    const shown = () => page.$eval(`#board g[data-square="${square}"][data-piece]`, (g) => g.dataset.piece).catch(() => null);
    await page.waitForFunction((at, wanted) => document.querySelector(`#board g[data-square="${at}"][data-piece="${wanted}"]`),
        {timeout: 5000}, square, piece).catch(() => null);
    assert.equal(await shown(), piece, `${what}: ${piece} on ${square}`);
}

async function uciLines(page) {
    await page.$eval("#uci-panel", (details) => {
        details.open = true;
    });
    await new Promise((resolve) => setTimeout(resolve, 400));
    return (await text(page, "#uci-log")).split("\n");
}

async function startChess960(page, number) {
    await openTab(page, "play");
    await page.$eval("#game-settings", (details) => {
        details.open = true;
    });
    await choose(page, "#start-from", "chess960");
    await page.waitForSelector("#chess960-number", {visible: true});
    await page.$eval("#chess960-number", (input) => {
        input.value = "";
    });
    await page.type("#chess960-number", String(number));
    await choose(page, "#side", "w");
    await choose(page, "#time-control", "move1");
    await page.click("#new-game");
}

// Replays a PGN written by the page with chessops: every move legal from its FEN tag.
function replayChess960(pgn) {
    const [game] = parsePgn(pgn);
    const position = startingPosition(game.headers).unwrap();
    const sans = [...game.moves.mainline()].map((node) => node.san);
    for (const san of sans) {
        const move = parseSan(position, san);
        assert.ok(move, `${san} is legal at ${makeFen(position.toSetup())}`);
        position.play(move);
    }
    return {headers: game.headers, sans};
}

// The text of the file the browser saves when `click` asks for a download.
async function downloaded(page, click) {
    const folder = mkdtempSync(join(tmpdir(), "tovek-chess960-"));
    const cdp = await page.createCDPSession();
    await cdp.send("Page.setDownloadBehavior", {behavior: "allow", downloadPath: folder});
    await click();
    let name;
    for (let tries = 0; tries < 100 && !name; tries++) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        name = readdirSync(folder).find((file) => file.endsWith(".pgn"));
    }
    assert.ok(name, "a PGN file saved");
    const content = readFileSync(join(folder, name), "utf8");
    rmSync(folder, {recursive: true, force: true});
    return content;
}

describe("a Chess960 game on the page", () => {
    // [start number, the person's moves (the last one a castling), SAN, the king's and the rook's squares after]
    const games = [
        {number: 746, moves: ["c1d3", "d1e3", "b1a1"], san: "O-O-O", king: "c1", rook: "d1", uci: "b1a1"},
        {number: 672, moves: ["f1e3", "g1f3", "e1g1"], san: "O-O", king: "g1", rook: "f1", uci: "e1h1"}
    ];
    test("castling by the king onto its rook or its castled square, the engine's replies legal, the PGN", async () => {
        const {page, problems} = await openPage(session.browser, session.address, LAPTOP);
        for (const [index, game] of games.entries()) {
            if (index > 0) {
                await page.click("#resign");
                await answerConfirm(page, "yes");
            }
            await startChess960(page, game.number);
            await personToMove(page, 0);
            assert.equal(await text(page, "#opening"), `Chess960 start position ${game.number}`);
            await assertPiece(page, game.moves.at(-1).slice(0, 2), "wk", "the king at the start");
            for (const [ply, move] of game.moves.entries()) {
                await boardMove(page, {from: move.slice(0, 2), to: move.slice(2, 4), color: "w"}, false);
                await personToMove(page, 2 * ply + 2);
            }
            await assertPiece(page, game.king, "wk", `game ${game.number}: the castled king`);
            await assertPiece(page, game.rook, "wr", `game ${game.number}: the castled rook`);
            assert.equal(await text(page, "#move-message"), "", "no engine move refused");
            const moveTexts = await page.$$eval("#moves button", (buttons) => buttons.map((button) => button.textContent));
            assert.equal(moveTexts[4], game.san);

            const lines = await uciLines(page);
            const positions = lines.filter((line) => line.startsWith("> position "));
            const last = positions.at(-1);
            assert.ok(last.startsWith(`> position fen ${chess960Fen(game.number)} moves `), last);
            assert.ok(last.split(" ").includes(game.uci), `${last} castles as the king taking its rook`);
            const told = lines.lastIndexOf("> setoption name UCI_Chess960 value true");
            assert.ok(told >= 0 && told < lines.indexOf(positions.find((line) => line.includes(chess960Fen(game.number)))),
                "the engine is told before the game's first position");

            const pgn = await pagePgn(page);
            const {headers, sans} = replayChess960(pgn);
            assert.equal(headers.get("Variant"), "Chess960");
            assert.equal(headers.get("SetUp"), "1");
            assert.equal(headers.get("FEN"), chess960Fen(game.number));
            assert.equal(sans.length, 6);
            assert.equal(sans[4], game.san);
            if (index === 0) {
                // Back through the moves: the start, then the castling again.
                await page.click("#nav-first");
                await assertPiece(page, "b1", "wk", "back at the start");
                await page.click("#nav-last");
                await assertPiece(page, game.king, "wk", "at the last move again");
                await screenshot(page, "chess960-laptop", LAPTOP);
                await screenshot(page, "chess960-phone", PHONE);
                await page.setViewport(LAPTOP);
                // Kept across a reload: a Chess960 game still, castled.
                await page.reload();
                await waitForEngine(page, "ready", 60000);
                await personToMove(page, 6);
                assert.equal(await text(page, "#opening"), `Chess960 start position ${game.number}`);
                await assertPiece(page, game.rook, "wr", "the castled rook after a reload");
                assert.match(await pagePgn(page), /\[Variant "Chess960"\]/);
            }
        }
        // The end panel of a Chess960 game, its PGN file, and no review of it.
        await page.click("#resign");
        await answerConfirm(page, "yes");
        await page.waitForSelector("#game-over:not([hidden])");
        assert.ok(await page.$eval("#review-this", (button) => button.disabled));
        assert.ok(await page.$eval("#analyse", (button) => button.disabled));
        const file = await downloaded(page, () => page.click("#download-this"));
        const {headers, sans} = replayChess960(file);
        assert.equal(headers.get("Variant"), "Chess960");
        assert.equal(headers.get("Result"), "0-1");
        assert.equal(sans[4], games.at(-1).san);
        assert.equal(file, await pagePgn(page));

        // A standard game after it: the engine is told the variant is gone.
        await choose(page, "#start-from", "initial");
        await choose(page, "#side", "b");
        await page.click("#new-game");
        await personToMove(page, 1);
        const lines = await uciLines(page);
        const standard = lines.lastIndexOf("> position startpos");
        const untold = lines.lastIndexOf("> setoption name UCI_Chess960 value false");
        assert.ok(untold >= 0 && untold < standard, "UCI_Chess960 false before the standard game's position");
        assert.ok(!(await text(page, "#opening")).startsWith("Chess960"));
        assert.ok(!/Variant/.test(await pagePgn(page)));
        assert.equal(await moveCount(page), 1);
        assert.deepEqual(problems, []);
    });
});
