// What the page keeps in the browser across a reload: the settings, the game in progress and
// the last review, each as JSON under a key of its own. Storage may be missing or full (a
// private window, a quota): the page then works as before, without keeping anything.

const PREFIX = "tovek.";

function read(key) {
    try {
        const text = localStorage.getItem(PREFIX + key);
        return text === null ? null : JSON.parse(text);
    } catch {
        return null;
    }
}

function write(key, value) {
    try {
        if (value === null) {
            localStorage.removeItem(PREFIX + key);
        } else {
            localStorage.setItem(PREFIX + key, JSON.stringify(value));
        }
        return true;
    } catch {
        return false;
    }
}

// {level (a rating, null for full strength), timeControl, side, instant, lines, hash}
export const settings = {
    load: () => read("settings") || {},
    save: (value) => write("settings", value)
};

// {startFen, chess960, moves (UCI), human, timeControl, level, players, clocks {w, b}, ending}
export const savedGame = {
    load: () => read("game"),
    save: (value) => write("game", value),
    clear: () => write("game", null)
};

// {pgn, evaluations, best, nodes, seconds}
export const savedReview = {
    load: () => read("review"),
    save: (value) => write("review", value),
    clear: () => write("review", null)
};
