// The page's layout as a person moves through it: the mode's tab (Play, Analyse, Review), the
// board brought back into view after a jump to a position (on a phone the panels lie below
// it), and the settings folded away once a game has started with them.

const TABS = ["play", "analyse", "review"];

export class Layout {
    /** @param $ the page's element lookup; @param changed(tab) follows a change of tab */
    constructor($, changed = () => {}) {
        this.$ = $;
        this.changed = changed;
        this.tab = "play";
        for (const tab of TABS) {
            $(`tab-${tab}`).addEventListener("click", () => this.showTab(tab));
        }
        $("tab-play").closest("[role=tablist]").addEventListener("keydown", (event) => {
            const step = {ArrowLeft: -1, ArrowRight: 1}[event.key];
            if (step) {
                event.preventDefault();
                event.stopPropagation();
                const next = TABS[(TABS.indexOf(this.tab) + step + TABS.length) % TABS.length];
                this.showTab(next);
                $(`tab-${next}`).focus();
            }
        });
    }

    showTab(tab) {
        for (const name of TABS) {
            const selected = name === tab;
            this.$(`tab-${name}`).setAttribute("aria-selected", String(selected));
            this.$(`tab-${name}`).tabIndex = selected ? 0 : -1;
            this.$(`panel-${name}`).hidden = !selected;
        }
        if (tab !== this.tab) {
            this.tab = tab;
            this.changed(tab);
        }
    }

    // The board whole on the screen: scrolled to when a part of it is out of sight.
    boardIntoView() {
        const column = this.$("board-column");
        const box = column.getBoundingClientRect();
        if (box.top < 0 || box.bottom > window.innerHeight) {
            column.scrollIntoView({block: "start", behavior: "instant"});
        }
    }

    // The game's settings fold into their summary line once chosen.
    foldSettings(summary) {
        this.$("settings-summary").textContent = summary ? `: ${summary}` : "";
        this.$("game-settings").open = false;
    }
}
