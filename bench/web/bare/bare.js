// The floor the page's cold load is measured against: fetch and compile the calculator's module,
// nothing else, and mark the moment the page marks when its calculator takes input.
await WebAssembly.compileStreaming(fetch("torvo_calculator.wasm"));
performance.mark("calculator-ready");
