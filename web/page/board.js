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
                {class: PromotionDialog},
                {class: Arrows},
                {class: Accessibility, props: {language: "en", keyboardMoveInput: true, boardAsTable: false,
                    piecesAsList: false, movePieceForm: false}}
            ]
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
     * Draws arrows [{from, to, rank}], rank 1 the best move: style.css draws the best one
     * strongest. The board redraws only when they change.
     */
    showArrows(arrows) {
        const key = arrows.map(({from, to, rank}) => `${rank}${from}${to}`).join(" ");
        if (key === this.arrowsKey) {
            return;
        }
        this.arrowsKey = key;
        this.board.removeArrows();
        for (const {from, to, rank} of arrows) {
            this.board.addArrow({class: `arrow-pv arrow-rank-${rank}`}, from, to);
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
        this.orient(this.board.getOrientation() === COLOR.white ? "b" : "w");
    }

    // Turning the board redraws it all, which a click in the meantime would miss: only on a change.
    orient(color) {
        if (color !== this.orientation) {
            this.board.setOrientation(color === "w" ? COLOR.white : COLOR.black);
        }
    }

    get orientation() {
        return this.board.getOrientation() === COLOR.white ? "w" : "b";
    }
}
