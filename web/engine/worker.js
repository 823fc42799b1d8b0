// Tovek in a page, as a Web Worker: post one UCI line per message (a string without its line
// end); every line the engine writes comes back as one message (a string, no line end; each
// byte of the engine's output is one character). When the engine ends ("quit", or no memory for
// its table) a last message {type: "exit", status} follows and the worker closes.
//
// Where the page is cross-origin isolated, the engine runs in a worker of its own that reads a
// ring of bytes shared with this one, and a search sees a new line at once. Elsewhere shared
// memory is not to be had: the engine then runs here and, at each look at input during a
// search, yields to this worker's event loop so that the page's messages can arrive.
'use strict';

// Turns the engine's output bytes into lines.
function Tovek_lines(post) {
  var pending = '';
  return function(bytes) {
    var start = 0;
    for (var i = 0; i < bytes.length; i++) {
      if (bytes[i] !== 10) continue;
      post(pending + Tovek_text(bytes.subarray(start, i)));
      pending = '';
      start = i + 1;
    }
    pending += Tovek_text(bytes.subarray(start));
  };
}

function Tovek_text(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 8192)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}

function Tovek_exit(status) {
  self.postMessage({type: 'exit', status: status});
  self.close();
}

// The engine could not start (no memory for it, or its files are missing): it ends at once.
function Tovek_failed() {
  Tovek_exit(1);
}

var Tovek_encoder = new TextEncoder();

if (self.name === 'tovek-engine') {
  // The engine's own worker: its input is the shared ring, its lines go to the outer worker.
  self.onmessage = function(event) {
    self.onmessage = null;
    importScripts('input_ring.js', 'tovek-engine.js');
    var ring = new Tovek_input_ring.Ring(event.data.ring);
    Tovek_engine({
      tovekHost: {
        read: function(room) { return ring.take(room); },
        waiting: function() { return ring.waiting(); },
        write: Tovek_lines(function(line) { self.postMessage(line); }),
      },
      onExit: Tovek_exit,
    }).catch(Tovek_failed);
  };
} else if (self.crossOriginIsolated && typeof SharedArrayBuffer == 'function') {
  importScripts('input_ring.js');
  var ring = new Tovek_input_ring.Ring();
  var engine = new Worker(self.location.href, {name: 'tovek-engine'});
  engine.postMessage({ring: ring.buffer});
  engine.onmessage = function(event) {
    self.postMessage(event.data);
    if (typeof event.data != 'string') {
      engine.terminate();
      self.close();
    }
  };
  engine.onerror = function() {
    Tovek_exit(1);
  };
  // Lines wait here while the ring is full.
  var queued = [];
  var feed = function() {
    while (queued.length) {
      var taken = ring.put(queued[0]);
      if (taken < queued[0].length) {
        queued[0] = queued[0].subarray(taken);
        setTimeout(feed, 1);
        return;
      }
      queued.shift();
    }
  };
  self.onmessage = function(event) {
    if (typeof event.data != 'string') return;
    queued.push(Tovek_encoder.encode(event.data + '\n'));
    if (queued.length === 1) feed();
  };
} else {
  importScripts('tovek-engine-async.js');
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
  Tovek_engine({
    tovekHost: {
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
      write: Tovek_lines(function(line) { self.postMessage(line); }),
    },
    onExit: Tovek_exit,
  }).catch(Tovek_failed);
}
