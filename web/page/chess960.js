// Chess960's rules for a game of the page, from chessops, behind the few calls of chess.js that
// the page's game makes (moves, move, undo, fen, the end of the game by the board, the pieces),
// so that a Chess960 game goes through the same flow as a standard one. Castling is the king
// taking its own rook, as UCI writes it; the board also takes the king dropped on its castled
// square or two squares towards the rook, where no ordinary king move goes there. And the 960
// start positions by their numbers.
import {Chess as Position} from "chessops/chess";
import {makeFen, parseFen} from "chessops/fen";
import {makeSan, parseSan} from "chessops/san";
import {kingCastlesTo, makeSquare, parseSquare, squareFile} from "chessops/util";

const COLOR = {white: "w", black: "b"};
const ROLE = {pawn: "p", knight: "n", bishop: "b", rook: "r", queen: "q", king: "k"};
const ROLE_NAME = Object.fromEntries(Object.entries(ROLE).map(([name, letter]) => [letter, name]));
const PROMOTIONS = ["q", "r", "b", "n"];

export const CHESS960_POSITIONS = 960;

// The back rank of start position `number` (0-959), from a1 to h1, as Scharnagl numbers them:
// the light-squared bishop, the dark-squared one, the queen and the knights by the digits of
// the number, the king between the two rooks on the three squares left.
function backRank(number) {
    const rank = Array(8).fill(null);
    const free = () => rank.flatMap((piece, file) => (piece ? [] : [file]));
    let n = number;
    rank[2 * (n % 4) + 1] = "B";
    n = Math.floor(n / 4);
    rank[2 * (n % 4)] = "B";
    n = Math.floor(n / 4);
    rank[free()[n % 6]] = "Q";
    n = Math.floor(n / 6);
    const knights = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]][n];
    const left = free();
    for (const index of knights) {
        rank[left[index]] = "N";
    }
    free().forEach((file, index) => {
        rank[file] = "RKR"[index];
    });
    return rank.join("");
}

// The FEN of start position `number`; castling in X-FEN's letters, which name the outer rooks.
export function chess960Fen(number) {
    const white = backRank(number);
    return `${white.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${white} w KQkq - 0 1`;
}

let numbers = null;

// The number of a start position's FEN, or null when it is none of the 960.
export function chess960Number(fen) {
    numbers ||= new Map(Array.from({length: CHESS960_POSITIONS}, (_, number) => [backRank(number), number]));
    return numbers.get(fen.split("/")[7]?.split(" ")[0]) ?? null;
}

export const randomChess960 = () => Math.floor(Math.random() * CHESS960_POSITIONS);

// The first four fields of a FEN: what a repetition repeats.
const repetitionKey = (fen) => fen.split(" ").slice(0, 4).join(" ");

export class Chess960 {
    // Throws on a FEN that is not a legal position.
    constructor(fen) {
        this.position = Position.fromSetup(parseFen(fen).unwrap()).unwrap();
        this.history = [];
        this.keys = [repetitionKey(this.fen())];
    }

    fen() {
        return makeFen(this.position.toSetup());
    }

    turn() {
        return COLOR[this.position.turn];
    }

    // The legal moves (of the piece on `square`), each as chess.js writes a verbose move. A
    // castling comes as the king onto its rook, and again onto each other square that means it.
    moves({square} = {}) {
        const squares = square ? [parseSquare(square)] : [...this.position.board[this.position.turn]];
        return squares.filter((from) => from !== undefined).flatMap((from) => this.movesFrom(from));
    }

    movesFrom(from) {
        const position = this.position;
        const piece = position.board.get(from);
        if (!piece || piece.color !== position.turn) {
            return [];
        }
        const dests = [...position.dests(from)];
        const moves = [];
        for (const to of dests) {
            if (piece.role === "pawn" && (to < 8 || to >= 56)) {
                moves.push(...PROMOTIONS.map((letter) => this.describe({from, to, promotion: ROLE_NAME[letter]})));
            } else {
                moves.push(this.describe({from, to}));
            }
        }
        if (piece.role === "king") {
            const ordinary = new Set(dests);
            for (const castling of moves.filter((move) => move.flags.includes("k") || move.flags.includes("q"))) {
                for (const alias of this.castlingAliases(from, parseSquare(castling.to))) {
                    if (!ordinary.has(alias) && !moves.some((move) => move.to === makeSquare(alias))) {
                        moves.push({...castling, to: makeSquare(alias)});
                    }
                }
            }
        }
        return moves;
    }

    // The king's castled square, and the square two along towards the rook: empty squares of
    // the back rank.
    castlingAliases(king, rook) {
        const side = rook > king ? "h" : "a";
        const twoAlong = king + (side === "h" ? 2 : -2);
        const sameRank = (square) => Math.floor(square / 8) === Math.floor(king / 8);
        return [kingCastlesTo(this.position.turn, side), twoAlong]
            .filter((square) => sameRank(square) && !this.position.board.occupied.has(square));
    }

    // chess.js's verbose move for a legal chessops move; `to` of a castling is the rook's square.
    describe(move) {
        const position = this.position;
        const piece = position.board.get(move.from);
        const target = position.board.get(move.to);
        const castles = piece.role === "king" && target?.color === piece.color;
        const captured = castles ? undefined : target ? ROLE[target.role]
            : piece.role === "pawn" && squareFile(move.from) !== squareFile(move.to) ? "p" : undefined;
        const after = position.clone();
        after.play(move);
        const promotion = move.promotion ? ROLE[move.promotion] : undefined;
        return {
            color: COLOR[piece.color],
            from: makeSquare(move.from),
            to: makeSquare(move.to),
            piece: ROLE[piece.role],
            ...(captured ? {captured} : {}),
            ...(promotion ? {promotion} : {}),
            flags: castles ? (move.to > move.from ? "k" : "q") : captured ? "c" : "n",
            san: makeSan(position, move),
            lan: makeSquare(move.from) + makeSquare(move.to) + (promotion || ""),
            before: this.fen(),
            after: makeFen(after.toSetup())
        };
    }

    // Plays {from, to, promotion} or SAN; returns the verbose move, and throws when it is not legal.
    move(wanted) {
        let chosen;
        if (typeof wanted === "string") {
            const move = parseSan(this.position, wanted);
            chosen = move && this.describe(move);
        } else {
            // As chess.js takes them: a promotion without its piece is to a queen, and a piece
            // given for a move that does not promote is left out.
            const moves = this.moves({square: wanted.from}).filter((move) => move.to === wanted.to);
            const promotion = moves.some((move) => move.promotion) ? wanted.promotion || "q" : undefined;
            chosen = moves.find((move) => move.promotion === promotion);
        }
        if (!chosen) {
            throw new Error(`Illegal move: ${JSON.stringify(wanted)}`);
        }
        this.history.push(this.position.clone());
        this.position.play({from: parseSquare(chosen.lan.slice(0, 2)), to: parseSquare(chosen.lan.slice(2, 4)),
            ...(chosen.promotion ? {promotion: ROLE_NAME[chosen.promotion]} : {})});
        this.keys.push(repetitionKey(this.fen()));
        return {...chosen, to: chosen.lan.slice(2, 4)};
    }

    undo() {
        if (this.history.length) {
            this.position = this.history.pop();
            this.keys.pop();
        }
    }

    inCheck() {
        return this.position.isCheck();
    }

    isCheckmate() {
        return this.position.isCheckmate();
    }

    isStalemate() {
        return this.position.isStalemate();
    }

    isInsufficientMaterial() {
        return this.position.isInsufficientMaterial();
    }

    isThreefoldRepetition() {
        const now = this.keys[this.keys.length - 1];
        return this.keys.filter((key) => key === now).length >= 3;
    }

    isDrawByFiftyMoves() {
        return this.position.halfmoves >= 100;
    }

    get(square) {
        const piece = this.position.board.get(parseSquare(square));
        return piece ? {type: ROLE[piece.role], color: COLOR[piece.color]} : undefined;
    }

    // The pieces as chess.js gives them: rank 8 first, a to h, null for an empty square.
    board() {
        return [7, 6, 5, 4, 3, 2, 1, 0].map((rank) => [0, 1, 2, 3, 4, 5, 6, 7].map((file) => {
            const square = makeSquare(rank * 8 + file);
            const piece = this.get(square);
            return piece ? {square, ...piece} : null;
        }));
    }

    findPiece({type, color}) {
        return this.board().flat().filter((piece) => piece && piece.type === type && piece.color === color)
            .map((piece) => piece.square);
    }
}
