// The WebAssembly modules built from web/bindings: the build aliases these names to the
// Emscripten output, so that each script is bundled with its module.
declare module "torvo-calculator-module" {
    import type { CoreModule } from "./core_types";
    export default function createTorvoCalculator(options?: {
        locateFile?: (path: string, scriptDirectory: string) => string;
        // Instantiates the module in the loader's stead; receive() hands it the instance.
        instantiateWasm?: (imports: WebAssembly.Imports,
                           receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;
    }): Promise<CoreModule>;
}

// The page and the lock simulation's worker each instantiate the one compiled analysis module.
declare module "torvo-analysis-module" {
    import type { AnalysisCore } from "./analysis/core_analysis";
    export default function createTorvoAnalysis(options: {
        instantiateWasm: (imports: WebAssembly.Imports,
                          receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;
    }): Promise<AnalysisCore>;
}
