// The WebAssembly module built from web/bindings: the build aliases this name to the
// Emscripten output, so that the script and the module are bundled together.
declare module "torvo-core-module" {
    import type { CoreModule } from "./core_types";
    import type { AnalysisCore } from "./analysis/core_analysis";
    export default function createTorvoCore(options?: {
        locateFile?: (path: string, scriptDirectory: string) => string;
    }): Promise<CoreModule & AnalysisCore>;
}
