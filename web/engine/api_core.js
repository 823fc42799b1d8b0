// The engine object of the package's API, the same under Node and in a page. web/build.sh puts
// this file ahead of the host's part: api_node.js (index.js, a thread of Node's under it) or
// api_browser.js (browser.mjs, the worker under it).
//
// send() and the "line" event give the engine as it is: every line as written, some ending with
// a blank, some empty. The helpers read a line by its words (split at runs of blanks), so that
// "uciok " answers "uci" and empty lines are passed over.

const EVENTS = ['line', 'error', 'exit'];
const NUMBERS = ['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'time', 'hashfull', 'tbhits', 'currmovenumber', 'cpuload'];

function wordsOf(line) {
  const text = String(line).trim();
  return text ? text.split(/\s+/) : [];
}

// An "info" line as an object: {depth, seldepth, multipv, score: {cp} or {mate} (with bound
// "lower" or "upper" where the line says so), nodes, nps, time, hashfull, currmove,
// currmovenumber, pv: [moves], string, line}; only what the line holds, and the line itself.
function parseInfo(line) {
  const words = wordsOf(line);
  const info = {line: String(line)};
  for (let i = words[0] === 'info' ? 1 : 0; i < words.length; i++) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === 'string') {
      info.string = words.slice(i + 1).join(' ');
      break;
    }
    if (word === 'score') {
      const score = {};
      for (let next = words[i + 1]; next !== undefined; next = words[i + 1]) {
        if ((next === 'cp' || next === 'mate') && i + 2 < words.length) {
          score[next] = Number(words[i + 2]);
          i += 2;
        } else if (next === 'lowerbound' || next === 'upperbound') {
          score.bound = next.slice(0, 5);
          i += 1;
        } else {
          break;
        }
      }
      info.score = score;
    } else if (word === 'currmove') {
      info.currmove = words[++i];
    } else if (NUMBERS.includes(word) && i + 1 < words.length) {
      info[word] = Number(words[++i]);
    }
  }
  return info;
}

function engineError(message, status) {
  const error = new Error(`tovek: ${message}`);
  if (status !== undefined) error.status = status;
  return error;
}

class Engine {
  // post(line) hands a line to the engine; stop() ends it at once and may return a promise.
  constructor(post, stop) {
    this._post = post;
    this._stop = stop;
    this._listeners = {line: [], error: [], exit: []};
    this._waiters = [];  // {word, resolve, reject, lines}: the first waiting for a word gets the line
    this._search = null;
    this._uci = null;
    this._ended = null;
  }

  on(event, listener) {
    if (!EVENTS.includes(event)) throw new TypeError(`tovek: no event "${event}"; there are ${EVENTS.join(', ')}`);
    this._listeners[event].push(listener);
    return this;
  }

  off(event, listener) {
    const listeners = this._listeners[event] || [];
    const at = listeners.indexOf(listener);
    if (at >= 0) listeners.splice(at, 1);
    return this;
  }

  send(line) {
    if (this._ended) throw this._ended;
    this._post(String(line));
  }

  // Sends "uci" (the first time) and "isready"; resolves with the engine's {name, author} once
  // both are answered.
  ready() {
    if (!this._uci) {
      this._uci = this._expect('uciok', 'uci');
      this._uci.catch(() => {});
    }
    return this._uci.then((lines) => this._expect('readyok', 'isready').then(() => {
      const id = {name: '', author: ''};
      for (const line of lines) {
        const words = wordsOf(line);
        if (words[0] === 'id' && words[1] in id) id[words[1]] = words.slice(2).join(' ');
      }
      return id;
    }));
  }

  // Sends "go " + args; resolves with {bestmove, ponder, info}: the move ("(none)" where the
  // position has none), the move to ponder on or null, and the search's info lines read by
  // parseInfo, each also given to onInfo as it comes.
  go(args, onInfo) {
    if (this._ended) return Promise.reject(this._ended);
    if (this._search) return Promise.reject(engineError('a search is running: wait for its bestmove (or send "stop")'));
    const command = args ? `go ${args}` : 'go';
    return new Promise((resolve, reject) => {
      this._search = {command, info: [], onInfo, resolve, reject};
      this.send(command);
    });
  }

  // Ends the engine at once; what waits for it is rejected.
  terminate() {
    if (!this._ended) this._end('the engine was terminated');
    return Promise.resolve(this._stop()).then(() => {});
  }

  _expect(word, command) {
    if (this._ended) return Promise.reject(this._ended);
    return new Promise((resolve, reject) => {
      this._waiters.push({word, command, resolve, reject, lines: []});
      this.send(command);
    });
  }

  _emit(event, value) {
    for (const listener of this._listeners[event].slice()) listener(value);
  }

  // A line from the engine.
  _received(line) {
    if (this._ended) return;
    this._emit('line', line);
    const words = wordsOf(line);
    for (const waiter of this._waiters) waiter.lines.push(line);
    const at = this._waiters.findIndex((waiter) => waiter.word === words[0]);
    if (at >= 0) {
      const [waiter] = this._waiters.splice(at, 1);
      waiter.resolve(waiter.lines);
    }
    const search = this._search;
    if (!search) return;
    if (words[0] === 'info') {
      const info = parseInfo(line);
      search.info.push(info);
      if (search.onInfo) search.onInfo(info);
    } else if (words[0] === 'bestmove') {
      this._search = null;
      search.resolve({bestmove: words[1], ponder: words[2] === 'ponder' && words[3] ? words[3] : null, info: search.info});
    }
  }

  // The engine has ended: with its status, and a reason where it could not start or run.
  _exited(status, reason) {
    if (this._ended) return;
    this._end(reason || `the engine ended (status ${status})`, status);
    if (reason) this._emit('error', this._ended);
    this._emit('exit', status);
  }

  _end(message, status) {
    this._ended = engineError(message, status);
    const waiting = this._waiters.splice(0);
    if (this._search) waiting.push(this._search);
    this._search = null;
    for (const waiter of waiting) waiter.reject(engineError(`${message} before answering "${waiter.command}"`, status));
  }
}
