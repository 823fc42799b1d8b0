const {createEngine} = require("tovek");

async function main() {
  const engine = await createEngine();
  engine.on("line", (line) => console.log(line));  // every line, as the engine writes it
  const {name} = await engine.ready();
  console.log(`${name} is ready`);
  engine.send("setoption name MultiPV value 2");
  engine.send("position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  await engine.go("movetime 500");
  engine.send("quit");
}

main().catch((error) => {
  console.error(error.message);
  process.exitCode = 1;
});
