// The engine's output bytes as lines, for a host that hands them on one by one (the page's
// worker, the Node API's thread): each line without its line end, each byte one character, as
// the engine wrote it (some lines end with a blank; some are empty).
var Tovek_output_lines = (function() {
  function text(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 8192)
      out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }

  // Returns the write function the engine's host calls; post gets each whole line.
  return function(post) {
    var pending = '';
    return function(bytes) {
      var start = 0;
      for (var i = 0; i < bytes.length; i++) {
        if (bytes[i] !== 10) continue;
        post(pending + text(bytes.subarray(start, i)));
        pending = '';
        start = i + 1;
      }
      pending += text(bytes.subarray(start));
    };
  };
})();

if (typeof module == 'object' && module.exports) module.exports = Tovek_output_lines;
