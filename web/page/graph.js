// The review's evaluation graph, in plain SVG: White's winning chances after each move (White's
// share from the bottom), the marked moves as dots in their judgement's colour, and the position
// shown as a line. A click on the graph picks a position (the arrow keys go through the game
// anywhere on the page: navigation.js).
import {scoreText, whiteChance} from "./score.js";

const NS = "http://www.w3.org/2000/svg";
const WIDTH = 400;
const HEIGHT = 100;
// Room above and below the curve, so that a dot at a won or lost position shows whole.
const MARGIN = 4;

function svgElement(name, attributes, parent) {
    const element = document.createElementNS(NS, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    parent?.append(element);
    return element;
}

export class EvalGraph {
    /**
     * @param container the graph's element
     * @param pick(ply) called when a position is picked
     */
    constructor(container, pick) {
        this.container = container;
        this.pick = pick;
        this.plies = 0;
        this.current = 0;
        container.addEventListener("click", (event) => {
            const ply = event.target.closest("[data-ply]")?.dataset.ply;
            if (ply !== undefined) {
                this.pick(Number(ply));
            }
        });
    }

    /**
     * @param positions [{score}] from White's side, one for each position of the game
     * @param marks [null | {kind, sign}] for each ply
     * @param labels each position's name ("Start", "12... Qd5??"), for the points' titles
     */
    draw(positions, marks, labels) {
        const plies = positions.length - 1;
        this.plies = plies;
        const x = (ply) => (plies ? (ply * WIDTH) / plies : WIDTH / 2);
        const y = (score) => MARGIN + (HEIGHT - 2 * MARGIN) * (1 - whiteChance(score) / 100);
        const svg = svgElement("svg", {viewBox: `0 0 ${WIDTH} ${HEIGHT}`, class: "graph-svg", role: "img",
            "aria-label": "White's winning chances after each move"});
        svgElement("rect", {x: 0, y: 0, width: WIDTH, height: HEIGHT, class: "graph-black"}, svg);
        const curve = positions.map((position, ply) => `${x(ply).toFixed(2)},${y(position.score).toFixed(2)}`);
        svgElement("path", {d: `M0,${HEIGHT} L${curve.join(" L")} L${WIDTH},${HEIGHT} Z`, class: "graph-white"}, svg);
        svgElement("line", {x1: 0, x2: WIDTH, y1: HEIGHT / 2, y2: HEIGHT / 2, class: "graph-middle"}, svg);
        this.cursor = svgElement("line", {x1: 0, x2: 0, y1: 0, y2: HEIGHT, class: "graph-cursor"}, svg);
        marks.forEach((mark, ply) => {
            if (mark) {
                svgElement("circle", {cx: x(ply), cy: y(positions[ply].score), r: 3.5, class: `graph-mark ${mark.kind}`}, svg);
            }
        });
        // One band per position to click, as wide as the space between two points.
        const band = plies ? WIDTH / plies : WIDTH;
        positions.forEach((position, ply) => {
            const hit = svgElement("rect", {x: x(ply) - band / 2, y: 0, width: band, height: HEIGHT,
                class: "graph-hit", "data-ply": ply}, svg);
            svgElement("title", {}, hit).textContent = `${labels[ply]}: ${scoreText(position.score)}`;
        });
        this.container.replaceChildren(svg);
        this.x = x;
        this.show(this.current);
    }

    // Moves the cursor to the position shown.
    show(ply) {
        this.current = ply;
        if (this.cursor) {
            const at = this.x(Math.min(ply, this.plies));
            this.cursor.setAttribute("x1", at);
            this.cursor.setAttribute("x2", at);
        }
    }

    clear() {
        this.container.replaceChildren();
        this.cursor = null;
        this.plies = 0;
    }
}
