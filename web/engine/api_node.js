// The package's API under Node (index.js, after api_core.js): the engine runs in a thread of its
// own (tovek.js, as for the command) that posts each line here. Requiring the package starts
// nothing and never touches the host's standard streams.
const path = require('path');
const {Worker} = require('worker_threads');
const {Feeder, Ring} = require('./input_ring.js');

// Resolves with the engine once its thread is started; a reason the engine cannot start later
// (its .wasm missing) rejects what waits for it and comes as an "error" event.
async function createEngine() {
  if (typeof WebAssembly != 'object') {
    throw engineError('this Node has no WebAssembly, which the engine needs (is it run with --jitless?)');
  }
  if (typeof SharedArrayBuffer != 'function') {
    throw engineError('this Node has no SharedArrayBuffer, which the engine\'s input needs');
  }
  const ring = new Ring();
  const feeder = new Feeder(ring);
  const thread = new Worker(path.join(__dirname, 'tovek.js'), {workerData: {buffer: ring.buffer, lines: true}});
  const engine = new Engine((line) => feeder.push(Buffer.from(`${line}\n`)), () => thread.terminate());
  thread.on('message', (line) => engine._received(line));
  thread.on('error', (error) => engine._exited(1, `the engine could not run: ${(error && error.message) || error}`));
  thread.on('exit', (status) => engine._exited(status));
  return engine;
}

module.exports = {createEngine, parseInfo};
