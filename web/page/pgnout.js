// The game's PGN out of the page: to the clipboard, or as a file.

export async function copyPgn(textarea, message) {
    try {
        await navigator.clipboard.writeText(textarea.value);
        message.textContent = "PGN copied.";
    } catch {
        textarea.closest("details").open = true;
        textarea.select();
        message.textContent = "Select and copy the PGN below.";
    }
}

export function downloadPgn(text, date) {
    const url = URL.createObjectURL(new Blob([text], {type: "application/x-chess-pgn"}));
    const name = `tovek-${date.toISOString().slice(0, 10)}.pgn`;
    const link = Object.assign(document.createElement("a"), {href: url, download: name});
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}
