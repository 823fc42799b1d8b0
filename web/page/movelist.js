// The moves of the game on the board, numbered, each a button that shows its position (during a
// game too: looking back leaves the game as it is); with a
// review, each inaccuracy, mistake or blunder marked on its move with the better move beside it.
// Above them, the opening reached.

export function renderMoves(list, state, review) {
    list.replaceChildren();
    const game = state.game;
    const firstNumber = Number(game.startFen.split(" ")[5]) || 1;
    const blackFirst = game.startFen.split(" ")[1] === "b";
    let item = null;
    game.moves.forEach((move, index) => {
        if (!item || move.color === "w") {
            item = document.createElement("li");
            item.value = firstNumber + Math.floor((index + (blackFirst ? 1 : 0)) / 2);
            item.dataset.number = String(item.value);
            list.append(item);
            if (move.color === "b") {
                item.append(Object.assign(document.createElement("span"), {textContent: "…", className: "gap"}));
            }
        }
        const ply = index + 1;
        const mark = review ? review.marks[ply] : null;
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = mark ? `${move.san}${mark.sign}` : move.san;
        button.dataset.ply = String(ply);
        if (mark) {
            button.dataset.mark = mark.kind;
            button.title = `${mark.label}: ${mark.better} was better`;
        }
        if (ply === state.view) {
            button.setAttribute("aria-current", "true");
        }
        item.append(button);
        if (mark) {
            item.append(Object.assign(document.createElement("span"),
                {className: `better ${mark.kind}`, textContent: `${mark.label}; better ${mark.better}`}));
        }
    });
    // Within the list only (it is positioned): the page itself does not jump. In rows the list
    // scrolls down to the move shown, on a phone's strip sideways to it.
    const current = list.querySelector("[aria-current]");
    if (current) {
        const top = current.offsetTop;
        if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight) {
            list.scrollTop = top - list.clientHeight / 2;
        }
        const left = current.offsetLeft;
        if (left < list.scrollLeft || left + current.offsetWidth > list.scrollLeft + list.clientWidth) {
            list.scrollLeft = left - list.clientWidth / 2;
        }
    } else if (state.view > 0) {
        list.scrollTop = list.scrollHeight;
        list.scrollLeft = list.scrollWidth;
    } else {
        list.scrollTop = 0;
        list.scrollLeft = 0;
    }
}

// A Chess960 game's start position by its number, where a standard game names its opening.
export function renderChess960Start(element, number) {
    element.textContent = number === null ? "Chess960" : `Chess960 start position ${number}`;
    element.dataset.eco = "";
}

export function renderOpening(element, opening) {
    element.textContent = opening ? `${opening.eco} ${opening.name}` : "";
    element.dataset.eco = opening ? opening.eco : "";
}
