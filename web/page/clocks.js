// The two players' clocks: base time plus increment, one running at a time, a flag when one
// reaches zero. Times are in milliseconds, measured on the page's monotonic clock.

const TICK_MS = 100;

export function formatClock(ms) {
    const clamped = Math.max(0, ms);
    const totalSeconds = Math.floor(clamped / 1000);
    const minutes = Math.floor(totalSeconds / 60);
    const seconds = String(totalSeconds % 60).padStart(2, "0");
    if (clamped < 10000) {
        return `${minutes}:${seconds}.${Math.floor((clamped % 1000) / 100)}`;
    }
    return `${minutes}:${seconds}`;
}

export class Clocks {
    /**
     * @param onTick(remaining) called with {w, b} while a clock runs and on every change
     * @param onFlag(color) called once when the running clock reaches zero
     */
    constructor(onTick, onFlag) {
        this.onTick = onTick;
        this.onFlag = onFlag;
        this.increment = 0;
        this.left = {w: 0, b: 0};
        this.running = null;
    }

    reset(baseMs, incrementMs) {
        this.stop();
        this.increment = incrementMs;
        this.left = {w: baseMs, b: baseMs};
        this.onTick(this.remaining());
    }

    // Sets the times left, as kept from an earlier visit; no clock runs.
    restore(left, incrementMs) {
        this.stop();
        this.increment = incrementMs;
        this.left = {w: left.w, b: left.b};
        this.onTick(this.remaining());
    }

    remaining() {
        const left = {...this.left};
        if (this.running) {
            left[this.running] -= performance.now() - this.since;
        }
        return left;
    }

    // Starts the clock of the side to move.
    start(color) {
        this.stop();
        this.running = color;
        this.since = performance.now();
        this.timer = setInterval(() => this.tick(), TICK_MS);
        this.onTick(this.remaining());
    }

    // The mover finished a move: its time is booked, the increment added, the other clock runs.
    press(color) {
        const left = this.remaining();
        this.stop();
        this.left = left;
        this.left[color] += this.increment;
        this.start(color === "w" ? "b" : "w");
    }

    stop() {
        if (this.running) {
            this.left = this.remaining();
            this.running = null;
        }
        clearInterval(this.timer);
        this.timer = null;
    }

    tick() {
        const left = this.remaining();
        this.onTick(left);
        if (this.running && left[this.running] <= 0) {
            const color = this.running;
            this.stop();
            this.left[color] = 0;
            this.onFlag(color);
        }
    }
}
