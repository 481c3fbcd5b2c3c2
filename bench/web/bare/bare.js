// The floor the page's cold load is measured against: the calculator's module loaded with its own
// Emscripten factory (fetched, compiled and instantiated), nothing else, and the moment the page
// marks when its calculator takes input.
import createTorvoCalculator from "./torvo_calculator.js";

await createTorvoCalculator();
performance.mark("calculator-ready");
