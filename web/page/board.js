// The board on the page: cm-chessboard with its markers, arrows, promotion dialog and keyboard
// input. It shows a position with the last move and a checked king marked, the engine's best
// moves as arrows, and lets the person move the pieces of the sides the page allows, by drag or
// by click, with the legal destinations of the picked piece shown.
import {Chessboard, COLOR, INPUT_EVENT_TYPE} from "cm-chessboard/src/Chessboard.js";
import {Markers, MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js";
import {PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";
import {Accessibility} from "cm-chessboard/src/extensions/accessibility/Accessibility.js";
import {Arrows} from "cm-chessboard/src/extensions/arrows/Arrows.js";

const LAST_MOVE = MARKER_TYPE.square;
const CHECK = MARKER_TYPE.circleDangerFilled;
const HINT = MARKER_TYPE.circlePrimary;

// The library's promotion dialog stands half a square right of and below the square's corner
// (it starts at the square's centre): here it covers the promotion square and the three below.
class SquarePromotionDialog extends PromotionDialog {
    redrawDialog() {
        const view = this.chessboard.view;
        const squareToPoint = view.squareToPoint;
        // Upwards from a square of the lower half, downwards from one of the upper half.
        const square = this.state.dialogParams?.square;
        const rank = square ? Number(square.charAt(1)) : 8;
        const upwards = (this.chessboard.getOrientation() === COLOR.white) === (rank < 5);
        view.squareToPoint = (at) => {
            const point = squareToPoint.call(view, at);
            return {x: point.x - view.squareWidth / 2, y: point.y + (upwards ? 1 : -1) * view.squareHeight / 2};
        };
        try {
            super.redrawDialog();
        } finally {
            view.squareToPoint = squareToPoint;
        }
    }
}

export class Board {
    /**
     * @param element the board's container
     * @param rules {legalMoves(square), isPromotion(from, to), play({from, to, promotion})}
     */
    constructor(element, rules) {
        this.rules = rules;
        this.board = new Chessboard(element, {
            assetsUrl: "./lib/cm-chessboard/assets/",
            style: {cssClass: "default-contrast", pieces: {file: "pieces/standard.svg"}, animationDuration: 150},
            extensions: [
                {class: Markers, props: {autoMarkers: MARKER_TYPE.frame}},
                {class: SquarePromotionDialog},
                {class: Arrows},
                {class: Accessibility, props: {language: "en", keyboardMoveInput: true, boardAsTable: false,
                    piecesAsList: false, movePieceForm: false}}
            ]
        });
        // The keyboard's frame on a square shows only when the board was reached by the
        // keyboard, not after a click or a touch on it (style.css hides it otherwise).
        let pointer = false;
        element.addEventListener("pointerdown", () => {
            pointer = true;
            element.classList.remove("keyboard");
        });
        element.addEventListener("focusin", () => element.classList.toggle("keyboard", !pointer));
        element.addEventListener("focusout", () => {
            element.classList.remove("keyboard");
            pointer = false;
        });
    }

    // Without animation: the person's move is already on the board, the engine's is marked as
    // the last move, and an animation overlapping another one makes the board warn on the console.
    show(fen, lastMove, checkedKing) {
        this.board.setPosition(fen, false);
        this.board.removeMarkers(LAST_MOVE);
        this.board.removeMarkers(CHECK);
        if (lastMove) {
            this.board.addMarker(LAST_MOVE, lastMove.from);
            this.board.addMarker(LAST_MOVE, lastMove.to);
        }
        if (checkedKing) {
            this.board.addMarker(CHECK, checkedKing);
        }
    }

    /**
     * Draws arrows [{from, to, rank, kind}]: an engine's line ranked (rank 1 the best move, which
     * style.css draws strongest), or a review's better move (kind "better") or a hint ("hint").
     * The board redraws only when they change.
     */
    showArrows(arrows) {
        const key = arrows.map(({from, to, rank, kind}) => `${kind || rank}${from}${to}`).join(" ");
        if (key === this.arrowsKey) {
            return;
        }
        this.arrowsKey = key;
        this.board.removeArrows();
        for (const {from, to, rank, kind} of arrows) {
            this.board.addArrow({class: kind ? `arrow-${kind}` : `arrow-pv arrow-rank-${rank}`}, from, to);
        }
    }

    // A circle on a square (a hint's piece), or none.
    showHint(square) {
        this.board.removeMarkers(HINT);
        if (square) {
            this.board.addMarker(HINT, square);
        }
    }

    // Lets the person move the pieces of `color` ("w", "b", or "both").
    allowInput(color) {
        this.board.disableMoveInput();
        const side = color === "w" ? COLOR.white : color === "b" ? COLOR.black : undefined;
        this.board.enableMoveInput((event) => this.input(event), side);
    }

    blockInput() {
        if (this.board.isPromotionDialogShown()) {
            return;
        }
        this.board.disableMoveInput();
    }

    input(event) {
        switch (event.type) {
            case INPUT_EVENT_TYPE.moveInputStarted: {
                const moves = this.rules.legalMoves(event.squareFrom);
                this.board.removeLegalMovesMarkers();
                this.board.addLegalMovesMarkers(moves);
                return moves.length > 0;
            }
            case INPUT_EVENT_TYPE.validateMoveInput: {
                // Without the board's own animation of a clicked move: a reply that comes within
                // it would leave the board deaf to the next click until it ends.
                event.animate = false;
                this.board.removeLegalMovesMarkers();
                const {squareFrom: from, squareTo: to} = event;
                if (!this.rules.legalMoves(from).some((move) => move.to === to)) {
                    return false;
                }
                if (this.rules.isPromotion(from, to)) {
                    const color = event.piece.charAt(0) === "w" ? COLOR.white : COLOR.black;
                    this.board.showPromotionDialog(to, color, (result) => {
                        if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                            this.rules.play({from, to, promotion: result.piece.charAt(1)});
                        } else {
                            this.rules.cancelled();
                        }
                    });
                    return true;
                }
                // The move is played after the board has taken it, so that the page's redraw
                // of the new position comes last.
                setTimeout(() => this.rules.play({from, to}));
                return true;
            }
            case INPUT_EVENT_TYPE.moveInputCanceled:
                this.board.removeLegalMovesMarkers();
                return undefined;
            default:
                return undefined;
        }
    }

    flip() {
        this.orient(this.orientation === "w" ? "b" : "w");
    }

    // Turning the board redraws it all, which a click in the meantime would miss: only on a change.
    // The board turns on its next frame; the side at the bottom is known at once.
    orient(color) {
        if (color !== this.orientation) {
            this.side = color;
            this.board.setOrientation(color === "w" ? COLOR.white : COLOR.black);
        }
    }

    get orientation() {
        return this.side || (this.board.getOrientation() === COLOR.white ? "w" : "b");
    }
}
