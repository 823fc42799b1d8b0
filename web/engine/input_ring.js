// The engine's standard input as a ring of bytes in shared memory: one thread writes what the
// host receives, the engine's thread reads it, and a look at the ring never waits. Counters
// run on modulo 2^32; their difference is the number of bytes in the ring.
var Tovek_input_ring = (function() {
  var WRITTEN = 0, READ = 1, ENDED = 2;
  var header = 16;
  var capacity = 1 << 18;

  function Ring(buffer) {
    this.buffer = buffer || new SharedArrayBuffer(header + capacity);
    this.state = new Int32Array(this.buffer, 0, header / 4);
    this.bytes = new Uint8Array(this.buffer, header, capacity);
  }

  Ring.prototype.held = function() {
    return (Atomics.load(this.state, WRITTEN) - Atomics.load(this.state, READ)) >>> 0;
  };

  Ring.prototype.ended = function() {
    return Atomics.load(this.state, ENDED) !== 0;
  };

  // Copies as many bytes as there is room for; returns how many were taken.
  Ring.prototype.put = function(data) {
    var written = Atomics.load(this.state, WRITTEN);
    var count = Math.min(data.length, capacity - this.held());
    for (var i = 0; i < count; i++) this.bytes[((written >>> 0) + i) % capacity] = data[i];
    Atomics.store(this.state, WRITTEN, (written + count) | 0);
    Atomics.notify(this.state, WRITTEN);
    return count;
  };

  Ring.prototype.end = function() {
    Atomics.store(this.state, ENDED, 1);
    Atomics.notify(this.state, WRITTEN);
  };

  // Non-zero when a read would not wait.
  Ring.prototype.waiting = function() {
    return this.held() + (this.ended() ? 1 : 0);
  };

  // Takes up to room bytes, waiting until there are some; none once input has ended.
  Ring.prototype.take = function(room) {
    for (;;) {
      var written = Atomics.load(this.state, WRITTEN);
      var read = Atomics.load(this.state, READ);
      var held = (written - read) >>> 0;
      if (held > 0) {
        var count = Math.min(held, room);
        var out = new Uint8Array(count);
        for (var i = 0; i < count; i++) out[i] = this.bytes[((read >>> 0) + i) % capacity];
        Atomics.store(this.state, READ, (read + count) | 0);
        Atomics.notify(this.state, READ);
        return out;
      }
      if (this.ended()) return new Uint8Array(0);
      Atomics.wait(this.state, WRITTEN, written);
    }
  };

  // What the host receives, in order, waiting while the ring is full (the engine is busy)
  // and going in as the engine reads. push() says whether all of it went in at once; drained
  // is called when what had to wait has gone in; end() ends the input after it.
  function Feeder(ring, drained) {
    this.ring = ring;
    this.queued = [];
    this.ending = false;
    this.drained = drained || function() {};
  }

  Feeder.prototype.push = function(bytes) {
    this.queued.push(bytes);
    return this.queued.length === 1 && this.feed();
  };

  Feeder.prototype.end = function() {
    this.ending = true;
    if (!this.queued.length) this.ring.end();
  };

  Feeder.prototype.feed = function() {
    while (this.queued.length) {
      var taken = this.ring.put(this.queued[0]);
      if (taken < this.queued[0].length) {
        this.queued[0] = this.queued[0].subarray(taken);
        var self = this;
        setTimeout(function() {
          if (self.feed()) self.drained();
        }, 1);
        return false;
      }
      this.queued.shift();
    }
    if (this.ending) this.ring.end();
    return true;
  };

  return {Ring: Ring, Feeder: Feeder};
})();

if (typeof module == 'object' && module.exports) module.exports = Tovek_input_ring;
