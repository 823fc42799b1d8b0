// The raw UCI lines both ways, for the curious. A search writes many lines a second, so they
// are gathered and drawn a few times a second, and only the latest ones are kept. The lines
// that announce each root move, and empty lines, can be hidden to keep the rest in view.

const KEEP_LINES = 1000;
const DRAW_EVERY_MS = 250;

export class UciLog {
    constructor(element, panel, brief) {
        this.element = element;
        this.panel = panel;
        this.brief = brief;
        this.lines = [];
        this.timer = null;
        panel.addEventListener("toggle", () => this.draw());
    }

    add(direction, text) {
        if (this.brief.checked && (!text.trim() || text.startsWith("info currmove"))) {
            return;
        }
        this.lines.push(`${direction === "out" ? "> " : "< "}${text}`);
        if (this.lines.length > 2 * KEEP_LINES) {
            this.lines = this.lines.slice(-KEEP_LINES);
        }
        if (!this.timer) {
            this.timer = setTimeout(() => this.draw(), DRAW_EVERY_MS);
        }
    }

    draw() {
        clearTimeout(this.timer);
        this.timer = null;
        this.lines = this.lines.slice(-KEEP_LINES);
        if (this.panel.open) {
            this.element.textContent = this.lines.join("\n");
            this.element.scrollTop = this.element.scrollHeight;
        }
    }
}
