// Asking before an action that throws a game away (resigning it, or leaving it for a new game
// or a set position): the page's own dialog, modal, with the action's name on its button.
// Escape or Cancel keeps the game.

export class Confirm {
    /** @param $ the page's element lookup */
    constructor($) {
        this.dialog = $("confirm");
        this.text = $("confirm-text");
        this.yes = $("confirm-yes");
        this.pending = null;
        this.dialog.addEventListener("close", () => {
            const resolve = this.pending;
            this.pending = null;
            resolve?.(this.dialog.returnValue === "yes");
        });
    }

    /** Resolves true when the person confirms `question` with the button `action`. */
    ask(question, action) {
        if (this.pending) {
            return Promise.resolve(false);
        }
        this.text.textContent = question;
        this.yes.textContent = action;
        this.dialog.returnValue = "";
        return new Promise((resolve) => {
            this.pending = resolve;
            this.dialog.showModal();
            this.dialog.querySelector("#confirm-no").focus();
        });
    }
}
