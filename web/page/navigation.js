// Going through the moves of the game on the board: the first / previous / next / last buttons
// under the board, and the keys ← → Home End anywhere on the page but in a field, a dialog or
// the board while the keyboard moves its pieces. During a game this only changes the position
// shown: the game goes on, and the live position is the last one.

const KEYS = {ArrowLeft: "prev", ArrowRight: "next", Home: "first", End: "last"};

// Where a step leads from `view` in a game of `plies` moves.
export function stepTarget(step, view, plies) {
    switch (step) {
        case "first": return 0;
        case "prev": return Math.max(0, view - 1);
        case "next": return Math.min(plies, view + 1);
        default: return plies;
    }
}

export class Navigation {
    /**
     * @param $ the page's element lookup
     * @param where() {view, plies, locked}: the position shown, the game's length, and whether
     *     going through the moves is held (while a mistake is being learnt from)
     * @param goTo(ply) shows a position of the game
     */
    constructor($, where, goTo) {
        this.$ = $;
        this.where = where;
        this.goTo = goTo;
        for (const step of ["first", "prev", "next", "last"]) {
            $(`nav-${step}`).addEventListener("click", () => this.step(step));
        }
        document.addEventListener("keydown", (event) => this.key(event));
    }

    step(step) {
        const {view, plies, locked} = this.where();
        const target = stepTarget(step, view, plies);
        if (!locked && target !== view) {
            this.goTo(target);
        }
    }

    key(event) {
        const step = KEYS[event.key];
        if (!step || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
            return;
        }
        const target = event.target;
        if (target.closest?.("input, textarea, select, dialog, [contenteditable]") ||
            target.closest?.("#board.keyboard")) {
            return;
        }
        event.preventDefault();
        this.step(step);
    }

    // The buttons that lead nowhere from the position shown are disabled.
    update() {
        const {view, plies, locked} = this.where();
        this.$("nav-first").disabled = locked || view === 0;
        this.$("nav-prev").disabled = locked || view === 0;
        this.$("nav-next").disabled = locked || view >= plies;
        this.$("nav-last").disabled = locked || view >= plies;
    }
}
