// The game as PGN: the seven-tag roster, TimeControl, SetUp/FEN for a set position, and the
// moves in SAN, numbered from the start position's move number.

function tag(name, value) {
    return `[${name} "${String(value).replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"]`;
}

function pgnDate(date) {
    const pad = (n) => String(n).padStart(2, "0");
    return `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`;
}

// Splits movetext into lines of at most 80 characters, as PGN export format asks.
function wrap(words) {
    const lines = [];
    let line = "";
    for (const word of words) {
        if (line && line.length + 1 + word.length > 80) {
            lines.push(line);
            line = word;
        } else {
            line = line ? `${line} ${word}` : word;
        }
    }
    if (line) {
        lines.push(line);
    }
    return lines.join("\n");
}

// SAN moves with their move numbers ("1.", or "1..." before a first move by black), counted
// from the move number of the FEN they start from.
export function numberedMoves(moves, startFen) {
    let number = Number(startFen.split(" ")[5]) || 1;
    const words = [];
    moves.forEach((move, index) => {
        if (move.color === "w") {
            words.push(`${number}.`);
        } else if (index === 0) {
            words.push(`${number}...`);
        }
        words.push(move.san);
        if (move.color === "b") {
            number++;
        }
    });
    return words;
}

/**
 * @param game {startFen, fromStart, moves: [{san, color}], ending}
 * @param info {white, black, timeControl, date}
 */
export function gamePgn(game, info) {
    const result = game.ending ? game.ending.result : "*";
    const headers = [
        tag("Event", "Casual game"),
        tag("Site", "Tovek web page"),
        tag("Date", pgnDate(info.date)),
        tag("Round", "-"),
        tag("White", info.white),
        tag("Black", info.black),
        tag("Result", result),
        tag("TimeControl", info.timeControl)
    ];
    if (!game.fromStart) {
        headers.push(tag("SetUp", "1"), tag("FEN", game.startFen));
    }
    if (game.ending) {
        headers.push(tag("Termination", game.ending.byTime ? "time forfeit" : "normal"));
    }
    const words = numberedMoves(game.moves, game.startFen);
    if (game.ending) {
        words.push(`{${game.ending.reason}}`);
    }
    words.push(result);
    return `${headers.join("\n")}\n\n${wrap(words)}\n`;
}
