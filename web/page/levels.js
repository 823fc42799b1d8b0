// The strengths to play at: eight levels from the engine's lowest UCI_Elo up, then full strength.
// The range is read from the engine's own UCI_Elo option, since the engine's calibration sets
// it; full strength is the engine without UCI_LimitStrength, with its stronger, deep search.

export const FULL_STRENGTH = {id: "full", number: null, elo: null};

const LEVELS = 8;
const ROUND_TO = 50;

/**
 * The levels for an engine's options ({UCI_Elo: {min, max}, UCI_LimitStrength}): the first at
 * the lowest rating, the others evenly spaced below the highest one (which is full strength
 * itself), rounded to 50 points; then full strength. Without those options, full strength alone.
 */
export function levelTable(options) {
    const elo = options.UCI_Elo;
    if (!elo || !options.UCI_LimitStrength || !(elo.max > elo.min)) {
        return [FULL_STRENGTH];
    }
    const levels = [];
    for (let i = 0; i < LEVELS; i++) {
        const exact = elo.min + (i * (elo.max - elo.min)) / LEVELS;
        const rounded = i === 0 ? elo.min : Math.round(exact / ROUND_TO) * ROUND_TO;
        const previous = levels.at(-1);
        const rating = Math.min(elo.max - 1, previous ? Math.max(rounded, previous.elo + 1) : rounded);
        levels.push({id: String(i + 1), number: i + 1, elo: rating});
    }
    return [...levels, FULL_STRENGTH];
}

// The level of a table nearest to a rating (null: full strength), for settings kept from an
// engine whose range has changed since.
export function nearestLevel(table, elo) {
    if (elo === null || elo === undefined) {
        return FULL_STRENGTH;
    }
    const rated = table.filter((level) => level.elo !== null);
    if (!rated.length) {
        return FULL_STRENGTH;
    }
    return rated.reduce((best, level) => (Math.abs(level.elo - elo) < Math.abs(best.elo - elo) ? level : best));
}

export function levelLabel(level) {
    return level.elo === null ? "Full strength" : `Level ${level.number} (about ${level.elo} Elo)`;
}

// The engine's name in a game's PGN and on its clock.
export function engineName(level) {
    return level.elo === null ? "Tovek" : `Tovek level ${level.number}`;
}

// The UCI options that set the engine to play at a level.
export function levelOptions(level) {
    return level.elo === null
        ? {UCI_LimitStrength: "false", Search: "Deep"}
        : {UCI_LimitStrength: "true", UCI_Elo: String(level.elo)};
}

// The options for analysis and review: the engine at full strength, which judges best.
export const FULL_STRENGTH_OPTIONS = levelOptions(FULL_STRENGTH);
