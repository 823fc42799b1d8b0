// A game or an analysis line: the start position, the moves played from it, and how the game
// ended. The rules, SAN and the end of the game by the board come from chess.js, or for a
// Chess960 game from chess960.js, which answers the same calls.
import {Chess, DEFAULT_POSITION, validateFen} from "chess.js";
import {Chess960} from "./chess960.js";

const COLOR_NAME = {w: "White", b: "Black"};

// Checks a FEN from a person: a full, legal-looking position, the side not to move not in check.
// Returns {fen} with the normalised text, or {error} with a sentence for the page.
export function checkFen(text) {
    let fen = text.trim().split(/\s+/).join(" ");
    if (!fen) {
        return {error: "Enter a FEN first."};
    }
    const fields = fen.split(" ");
    if (fields.length === 4) {
        fen += " 0 1";
    }
    const verdict = validateFen(fen);
    if (!verdict.ok) {
        return {error: `Not a valid FEN: ${verdict.error.replace(/^Invalid FEN: /, "")}`};
    }
    let chess;
    try {
        chess = new Chess(fen);
    } catch (error) {
        return {error: `Not a valid FEN: ${error.message}`};
    }
    const board = chess.board().flat().filter(Boolean);
    for (const color of ["w", "b"]) {
        if (board.filter((piece) => piece.type === "k" && piece.color === color).length !== 1) {
            return {error: `Not a valid FEN: ${COLOR_NAME[color]} must have exactly one king.`};
        }
    }
    const waiting = chess.turn() === "w" ? "b" : "w";
    if (chess.isAttacked(chess.findPiece({type: "k", color: waiting})[0], chess.turn())) {
        return {error: `Not a legal position: ${COLOR_NAME[waiting]} is in check but not to move.`};
    }
    return {fen: chess.fen()};
}

export class Game {
    constructor(startFen = DEFAULT_POSITION, {chess960 = false} = {}) {
        this.startFen = startFen;
        this.chess960 = chess960;
        this.chess = this.rulesAt(startFen);
        this.moves = [];
        this.ending = this.endingByBoard();
    }

    // The game from a start position and moves in UCI text; null when a move is not legal.
    static replay(startFen, uciMoves, options = {}) {
        let game;
        try {
            game = new Game(startFen, options);
        } catch {
            return null;
        }
        for (const move of uciMoves) {
            if (!game.play(move)) {
                return null;
            }
        }
        return game;
    }

    get fen() {
        return this.chess.fen();
    }

    get turn() {
        return this.chess.turn();
    }

    // A Chess960 game names its start even from the standard one, for its PGN and the engine.
    get fromStart() {
        return !this.chess960 && this.startFen === DEFAULT_POSITION;
    }

    // The rules of this game's kind at a position of it.
    rulesAt(fen) {
        return this.chess960 ? new Chess960(fen) : new Chess(fen);
    }

    get over() {
        return this.ending !== null;
    }

    uciMoves() {
        return this.moves.map((move) => move.lan);
    }

    legalMoves(square) {
        return this.chess.moves({square, verbose: true});
    }

    isPromotion(from, to) {
        return this.legalMoves(from).some((move) => move.to === to && move.promotion);
    }

    // Plays a move given as {from, to, promotion} or as UCI or SAN text; returns the move, or
    // null when it is not legal here.
    play(move) {
        if (typeof move === "string" && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(move)) {
            move = {from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4]};
        }
        let played;
        try {
            played = this.chess.move(move);
        } catch {
            return null;
        }
        this.moves.push(played);
        this.ending = this.endingByBoard();
        return played;
    }

    takeBack(plies) {
        for (let i = 0; i < plies && this.moves.length; i++) {
            this.chess.undo();
            this.moves.pop();
        }
        this.ending = null;
    }

    endingByBoard() {
        const chess = this.chess;
        if (chess.isCheckmate()) {
            const winner = chess.turn() === "w" ? "b" : "w";
            return this.win(winner, "checkmate");
        }
        if (chess.isStalemate()) {
            return {result: "1/2-1/2", reason: "stalemate"};
        }
        if (chess.isInsufficientMaterial()) {
            return {result: "1/2-1/2", reason: "insufficient material"};
        }
        if (chess.isThreefoldRepetition()) {
            return {result: "1/2-1/2", reason: "threefold repetition"};
        }
        if (chess.isDrawByFiftyMoves()) {
            return {result: "1/2-1/2", reason: "the fifty-move rule"};
        }
        return null;
    }

    win(color, reason) {
        return {result: color === "w" ? "1-0" : "0-1", reason, winner: color};
    }

    agreeDraw() {
        this.ending = {result: "1/2-1/2", reason: "agreement"};
    }

    resign(color) {
        this.ending = this.win(color === "w" ? "b" : "w", `${COLOR_NAME[color]} resigns`);
    }

    // A flag fall loses, unless the other side has no mating material left: then it is a draw.
    flagFall(color) {
        const other = color === "w" ? "b" : "w";
        const pieces = this.chess.board().flat().filter((piece) => piece && piece.color === other);
        const lone = pieces.length === 1 ||
            (pieces.length === 2 && pieces.some((piece) => piece.type === "n" || piece.type === "b"));
        this.ending = lone
            ? {result: "1/2-1/2", reason: `${COLOR_NAME[color]}'s time ran out; ${COLOR_NAME[other]} cannot mate`}
            : this.win(other, `${COLOR_NAME[color]}'s time ran out`);
        this.ending.byTime = true;
    }

    describeEnding() {
        if (!this.ending) {
            return "";
        }
        const {result, reason, winner} = this.ending;
        const verdict = winner ? `${COLOR_NAME[winner]} wins` : "Draw";
        return `${result}: ${verdict} (${reason})`;
    }

    // The king in check, if any, for the board to mark.
    checkedKing() {
        if (!this.chess.inCheck()) {
            return null;
        }
        return this.chess.findPiece({type: "k", color: this.chess.turn()})[0];
    }

    lastMove() {
        return this.moves[this.moves.length - 1] || null;
    }

    // The position after the first `plies` moves, as a FEN.
    fenAfter(plies) {
        return plies >= this.moves.length ? this.fen : this.moves[plies].before;
    }
}

export {COLOR_NAME, DEFAULT_POSITION};
