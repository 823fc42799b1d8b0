#!/usr/bin/env node
// Tovek as a UCI engine under Node: UCI lines on standard input, the engine's lines on standard
// output, as any engine a GUI or match runner starts. The engine runs in a thread of its own and
// reads its input from a ring shared with this thread, which fills it as lines arrive; so a
// search looks at its input without waiting, and this thread ends the process with the engine's
// status.
//
// The same file is the engine's thread, for this command and for the package's API (index.js),
// which has the thread post each line to it instead of writing standard output.
'use strict';
const fs = require('fs');
const path = require('path');
const {Worker, isMainThread, parentPort, workerData} = require('worker_threads');
const {Feeder, Ring} = require('./input_ring.js');

function writeOutput(bytes) {
  let done = 0;
  while (done < bytes.length) {
    try {
      done += fs.writeSync(1, bytes, done, bytes.length - done);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
  }
}

function runEngine(ring, write) {
  require('./tovek-engine.js')({
    wasmBinary: fs.readFileSync(path.join(__dirname, 'tovek-engine.wasm')),
    tovekHost: {
      read: (room) => ring.take(room),
      waiting: () => ring.waiting(),
      write,
    },
  });
}

function feedInput(ring) {
  const feeder = new Feeder(ring, () => process.stdin.resume());
  process.stdin.on('data', (chunk) => {
    // The ring is full: the engine is busy; wait for it to read.
    if (!feeder.push(chunk)) process.stdin.pause();
  });
  process.stdin.on('end', () => feeder.end());
  process.stdin.on('error', () => ring.end());
}

if (isMainThread) {
  const ring = new Ring();
  const engine = new Worker(__filename, {workerData: {buffer: ring.buffer}});
  engine.on('exit', (status) => process.exit(status));
  engine.on('error', (error) => {
    process.stderr.write(`tovek: ${error}\n`);
    process.exit(1);
  });
  feedInput(ring);
} else if (workerData.lines) {
  const lines = require('./output_lines.js');
  runEngine(new Ring(workerData.buffer), lines((line) => parentPort.postMessage(line)));
} else {
  runEngine(new Ring(workerData.buffer), writeOutput);
}
