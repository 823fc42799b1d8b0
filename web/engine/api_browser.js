// The package's API in a page (browser.mjs, an ES module, after api_core.js): the engine is the
// package's classic worker, tovek-worker.js, from beside this module unless workerUrl says
// where the site serves it.

// Resolves with the engine once its worker is started; a reason the engine cannot start later
// (a file of it the site does not serve) rejects what waits for it and comes as an "error" event.
export async function createEngine(options = {}) {
  if (typeof WebAssembly != 'object') throw engineError('this browser has no WebAssembly, which the engine needs');
  if (typeof Worker != 'function') throw engineError('this browser has no Web Workers, which the engine runs in');
  const url = options.workerUrl || new URL('./tovek-worker.js', import.meta.url);
  const worker = new Worker(url);
  const engine = new Engine((line) => worker.postMessage(line), () => worker.terminate());
  worker.onmessage = (event) => {
    if (typeof event.data == 'string') engine._received(event.data);
    else if (event.data && event.data.type === 'exit') engine._exited(event.data.status, event.data.reason);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    engine._exited(1, `the worker ${url} could not run: ${event.message || 'it could not be loaded'}`);
  };
  return engine;
}

export {parseInfo};
