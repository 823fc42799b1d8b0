// The package's API, the same under Node (index.js) and in a page (browser.mjs).

export interface EngineOptions {
  /** In a page: where the site serves tovek-worker.js (default: beside browser.mjs). Not used under Node. */
  workerUrl?: string | URL;
}

/** "score cp 31" is {cp: 31}; "score mate -3" is {mate: -3}; a bound adds bound: "lower" or "upper". */
export interface Score {
  cp?: number;
  mate?: number;
  bound?: "lower" | "upper";
}

/** An "info" line read into an object: only what the line holds, and the line itself. */
export interface Info {
  line: string;
  depth?: number;
  seldepth?: number;
  multipv?: number;
  score?: Score;
  nodes?: number;
  nps?: number;
  time?: number;
  hashfull?: number;
  tbhits?: number;
  currmove?: string;
  currmovenumber?: number;
  pv?: string[];
  string?: string;
}

export interface SearchResult {
  /** The move as the engine wrote it: "(none)" where the position has no move. */
  bestmove: string;
  ponder: string | null;
  /** The search's info lines, in order. */
  info: Info[];
}

export interface EngineId {
  name: string;
  author: string;
}

/** Why the engine could not start, or that it ended while something waited for it. */
export interface EngineError extends Error {
  /** The engine's status, where it ended. */
  status?: number;
}

export interface Engine {
  /** One UCI line, without its line end. Throws once the engine has ended. */
  send(line: string): void;
  /** Every line the engine writes, as written: some end with a blank, some are empty. */
  on(event: "line", listener: (line: string) => void): this;
  /** The engine could not start or run (a file of it missing): the reason. */
  on(event: "error", listener: (error: EngineError) => void): this;
  /** The engine ended ("quit", end of its input, no memory for its table, or an error). */
  on(event: "exit", listener: (status: number) => void): this;
  off(event: "line" | "error" | "exit", listener: (...args: any[]) => void): this;
  /** Sends "uci" (the first time) and "isready"; resolves once both are answered. */
  ready(): Promise<EngineId>;
  /** Sends "go " + args and resolves with the search's bestmove; onInfo gets each info line. */
  go(args?: string, onInfo?: (info: Info) => void): Promise<SearchResult>;
  /** Ends the engine at once; what waits for it is rejected. */
  terminate(): Promise<void>;
}

/** Starts an engine. Rejects where the host has no WebAssembly (or no Worker in a page). */
export function createEngine(options?: EngineOptions): Promise<Engine>;

/** Reads an "info" line as go() does. */
export function parseInfo(line: string): Info;
