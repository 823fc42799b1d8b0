// Tovek in a page, as a Web Worker: post one UCI line per message (a string without its line
// end); every line the engine writes comes back as one message (a string, no line end; each
// byte of the engine's output is one character). When the engine ends ("quit", or no memory for
// its table) a last message {type: "exit", status} follows and the worker closes; when it could
// not start at all (a file of it missing, no WebAssembly) that message also has a reason.
//
// Start it as a classic worker (new Worker(url), without {type: "module"}): it loads the
// engine's script beside it with importScripts. Where the page is cross-origin isolated, the
// engine runs in a worker of its own that reads a ring of bytes shared with this one, and a
// search sees a new line at once. Elsewhere shared memory is not to be had: the engine then runs
// here and, at each look at input during a search, yields to this worker's event loop so that
// the page's messages can arrive.
'use strict';

function Tovek_exit(status, reason) {
  self.postMessage(reason ? {type: 'exit', status: status, reason: reason} : {type: 'exit', status: status});
  self.close();
}

// The engine could not start: it ends at once, and says why.
function Tovek_failed(error) {
  Tovek_exit(1, String((error && error.message) || error || 'the engine could not start'));
}

// Loads scripts from beside this one; a module worker has no importScripts that works.
function Tovek_load(names) {
  try {
    importScripts.apply(self, names);
    return true;
  } catch (error) {
    var module = /module/i.test(String(error && error.message));
    Tovek_failed(module ? 'tovek-worker.js runs as a classic worker: start it with new Worker(url), ' +
                          'without {type: "module"}' : error);
    return false;
  }
}

// Starts the engine built in file (without its extension) once its .wasm is fetched, so that a
// file the site does not serve is named with the server's answer.
function Tovek_start(file, host) {
  if (typeof WebAssembly != 'object') {
    Tovek_failed('this browser has no WebAssembly, which the engine needs');
    return;
  }
  var url = new URL(file + '.wasm', self.location.href).href;
  fetch(url)
    .then(function(response) {
      if (!response.ok) throw new Error(url + ' could not be fetched: ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }, function(error) {
      throw new Error(url + ' could not be fetched: ' + ((error && error.message) || error));
    })
    .then(function(binary) {
      return Tovek_engine({wasmBinary: new Uint8Array(binary), tovekHost: host, onExit: Tovek_exit});
    })
    .catch(Tovek_failed);
}

var Tovek_encoder = new TextEncoder();

if (self.name === 'tovek-engine') {
  // The engine's own worker: its input is the shared ring, its lines go to the outer worker.
  self.onmessage = function(event) {
    self.onmessage = null;
    if (!Tovek_load(['input_ring.js', 'output_lines.js', 'tovek-engine.js'])) return;
    var ring = new Tovek_input_ring.Ring(event.data.ring);
    Tovek_start('tovek-engine', {
      read: function(room) { return ring.take(room); },
      waiting: function() { return ring.waiting(); },
      write: Tovek_output_lines(function(line) { self.postMessage(line); }),
    });
  };
} else if (self.crossOriginIsolated && typeof SharedArrayBuffer == 'function') {
  if (Tovek_load(['input_ring.js'])) {
    var ring = new Tovek_input_ring.Ring();
    var feeder = new Tovek_input_ring.Feeder(ring);
    var engine = new Worker(self.location.href, {name: 'tovek-engine'});
    engine.postMessage({ring: ring.buffer});
    engine.onmessage = function(event) {
      self.postMessage(event.data);
      if (typeof event.data != 'string') {
        engine.terminate();
        self.close();
      }
    };
    engine.onerror = function(event) {
      Tovek_failed('the engine\'s own worker could not run: ' + (event.message || 'it did not load'));
    };
    self.onmessage = function(event) {
      if (typeof event.data == 'string') feeder.push(Tovek_encoder.encode(event.data + '\n'));
    };
  }
} else if (Tovek_load(['output_lines.js', 'tovek-engine-async.js'])) {
  var received = [];
  var waiter = null;  // the engine's read, waiting for a line
  var yielding = new MessageChannel();
  var resume = null;
  var held = function() {
    var count = 0;
    for (var i = 0; i < received.length; i++) count += received[i].length;
    return count;
  };
  // The engine's look at input: when nothing is there, the page's messages get a turn first.
  yielding.port1.onmessage = function() {
    var done = resume;
    resume = null;
    done(held());
  };
  self.onmessage = function(event) {
    if (typeof event.data != 'string') return;
    received.push(Tovek_encoder.encode(event.data + '\n'));
    if (waiter) {
      var take = waiter;
      waiter = null;
      take();
    }
  };
  Tovek_start('tovek-engine-async', {
    read: function(room, done) {
      var take = function() {
        var first = received[0];
        if (first.length <= room) {
          received.shift();
          done(first);
        } else {
          received[0] = first.subarray(room);
          done(first.subarray(0, room));
        }
      };
      if (received.length) take();
      else waiter = take;
    },
    waiting: function(done) {
      if (received.length) {
        done(held());
        return;
      }
      resume = done;
      yielding.port2.postMessage(0);
    },
    write: Tovek_output_lines(function(line) { self.postMessage(line); }),
  });
}
