// The calculator's core, instantiated from the module that index.html starts compiling while the
// page is parsed: the bytes are compiled as they arrive, before this script has even run, so that
// the core is ready as soon as the script is. A host that serves .wasm under another type fails
// that streaming compile; the module is then compiled from its bytes.

import createTorvoCalculator from "torvo-calculator-module";
import type { CoreModule } from "../core_types";

declare global {
    interface Window {
        torvoCalculatorWasm?: Promise<WebAssembly.Module>;
    }
}

const moduleFile = "torvo_calculator.wasm";

function compiledModule(): Promise<WebAssembly.Module> {
    const fromBytes = async (): Promise<WebAssembly.Module> => {
        const response = await fetch(new URL(moduleFile, document.baseURI));
        if (!response.ok) {
            throw new Error(`${moduleFile}: HTTP ${response.status}`);
        }
        return WebAssembly.compile(await response.arrayBuffer());
    };
    return window.torvoCalculatorWasm?.catch(fromBytes) ?? fromBytes();
}

// The core, or undefined when it could not be loaded.
export function loadCalculatorCore(): Promise<CoreModule | undefined> {
    return new Promise((resolve) => {
        createTorvoCalculator({
            instantiateWasm: (imports, receive) => {
                compiledModule()
                    .then((module) => WebAssembly.instantiate(module, imports)
                        .then((instance) => receive(instance, module)))
                    .catch(() => resolve(undefined));
                return {};
            },
        }).then(resolve, () => resolve(undefined));
    });
}
