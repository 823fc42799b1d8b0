// tovek-tool under Node: the wasm file is read from beside this script (Node's fetch cannot load
// a file path), its output goes to standard output, and it reads no input.
if (typeof process == 'object' && typeof require == 'function') {
  var tovekFs = require('fs');
  var tovekPath = require('path');
  Module['wasmBinary'] = tovekFs.readFileSync(tovekPath.join(__dirname, 'tovek-tool.wasm'));
}
Module['tovekHost'] = {
  read: function(room, done) {
    var none = new Uint8Array(0);
    if (done) done(none);
    return none;
  },
  waiting: function(done) {
    if (done) done(0);
    return 0;
  },
  write: function(bytes) {
    if (typeof process == 'object') require('fs').writeSync(1, bytes);
  },
};
