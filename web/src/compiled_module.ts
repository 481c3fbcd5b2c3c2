// The analysis module is compiled once: the page instantiates it, and so does every lock
// simulation worker, which is handed the compiled module instead of fetching and compiling it
// again.

export async function compileModule(url: URL): Promise<WebAssembly.Module> {
    try {
        return await WebAssembly.compileStreaming(fetch(url, { credentials: "same-origin" }));
    } catch {
        // A host that serves .wasm without its type: from the bytes, as Emscripten's loader does.
        const response = await fetch(url, { credentials: "same-origin" });
        return WebAssembly.compile(await response.arrayBuffer());
    }
}

// Emscripten's instantiateWasm hook for a module compiled already.
export function instantiateFrom(module: WebAssembly.Module) {
    return (imports: WebAssembly.Imports,
            receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void): object => {
        void WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
    };
}
