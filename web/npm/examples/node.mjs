import {createEngine} from "tovek";

const engine = await createEngine();
await engine.ready();
engine.send("position startpos moves e2e4 c7c5");
const result = await engine.go("depth 10", (info) => {
  if (info.pv) console.log(`depth ${info.depth}, score ${JSON.stringify(info.score)}: ${info.pv.join(" ")}`);
});
await engine.terminate();
console.log(`bestmove ${result.bestmove}`);
