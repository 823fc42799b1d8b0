// The engine's standard streams, as the host gives them: Module.tovekHost, set by the loader
// (worker or Node) before the engine starts. In the build with Asyncify the host's read and
// waiting test take a callback and may answer later, after the host's event loop has run.
mergeInto(LibraryManager.library, {
#if ASYNCIFY
  // Resumes the engine with the host's answer. An engine that then ends ("quit", or no memory
  // for the table) has already told the host through onExit: its unwinding ends here.
  $tovek_resume: function(wakeUp, value) {
    try {
      wakeUp(value);
    } catch (error) {
      if (!(error instanceof ExitStatus)) throw error;
    }
  },
  tovek_host_read__deps: ['$Asyncify', '$tovek_resume'],
  tovek_host_read: function(into, room) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['tovekHost']['read'](room, function(bytes) {
        HEAPU8.set(bytes, into);
        tovek_resume(wakeUp, bytes.length);
      });
    });
  },
  tovek_host_waiting__deps: ['$Asyncify', '$tovek_resume'],
  tovek_host_waiting: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['tovekHost']['waiting'](function(count) {
        tovek_resume(wakeUp, count);
      });
    });
  },
#else
  tovek_host_read: function(into, room) {
    var bytes = Module['tovekHost']['read'](room);
    HEAPU8.set(bytes, into);
    return bytes.length;
  },
  tovek_host_waiting: function() {
    return Module['tovekHost']['waiting']();
  },
#endif
  tovek_host_write: function(data, length) {
    Module['tovekHost']['write'](HEAPU8.subarray(data, data + length));
  },
});
