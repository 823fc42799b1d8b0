// The settings in the page's fields (level, side, time control, instant replies, lines, Hash), kept in the
// browser whenever one changes and put back on the next visit. The level is kept as its rating,
// so that a level is found again when the engine's range of ratings has changed since.
import {chess960Number} from "./chess960.js";
import {FULL_STRENGTH, levelLabel, levelTable, nearestLevel} from "./levels.js";
import {settings} from "./storage.js";

const FIELDS = {side: "side", timeControl: "time-control", lines: "lines", hash: "hash"};

export class Settings {
    constructor($) {
        this.$ = $;
        this.table = [FULL_STRENGTH];
        this.saved = settings.load();
        $("instant-replies").checked = this.saved.instant === true;
        // A value the field does not offer (an older page's) is left out.
        for (const [key, id] of Object.entries(FIELDS)) {
            const field = $(id);
            if (this.saved[key] !== undefined && [...field.options].some((option) => option.value === String(this.saved[key]))) {
                field.value = String(this.saved[key]);
            }
        }
        this.showStartNumber();
    }

    // The number of a Chess960 start shows with that choice.
    showStartNumber() {
        this.$("chess960-start").hidden = this.$("start-from").value !== "chess960";
    }

    // The Chess960 start position asked for, or null for one at random.
    chess960Number() {
        const text = this.$("chess960-number").value.trim();
        return text === "" ? null : Number(text);
    }

    // The levels of the engine that answered, in the Level field, the kept one chosen.
    offerLevels(options) {
        const field = this.$("level");
        const chosen = this.level();
        const wanted = this.saved.level === undefined ? chosen.elo : this.saved.level;
        this.table = levelTable(options);
        field.replaceChildren(...this.table.map((level) =>
            Object.assign(document.createElement("option"), {value: level.id, textContent: levelLabel(level)})));
        field.value = nearestLevel(this.table, wanted).id;
        this.saved.level = undefined;
    }

    level() {
        return this.table.find((level) => level.id === this.$("level").value) || FULL_STRENGTH;
    }

    // The choices in a few words, for the folded settings' summary line; a Chess960 game's start.
    summary(game) {
        const text = (id) => this.$(id).selectedOptions[0]?.textContent || "";
        const start = game?.chess960 ? `, Chess960 ${chess960Number(game.startFen) ?? ""}`.trimEnd() : "";
        return `${levelLabel(this.level())}, ${text("time-control")}, you play ${text("side")}${start}`;
    }

    save() {
        // Until the engine has offered its levels, the kept one stays.
        const values = {level: this.saved.level !== undefined ? this.saved.level : this.level().elo};
        for (const [key, id] of Object.entries(FIELDS)) {
            values[key] = this.$(id).value;
        }
        values.instant = this.$("instant-replies").checked;
        settings.save(values);
    }
}
