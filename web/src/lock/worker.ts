// The lock simulation's worker: an instance of its own of the analysis module that the page
// compiled, running one simulation after the other while the page goes on taking input (and, in
// an instance started for them, the design reports, which simulate the lock too). A run
// cannot be interrupted (the page has no shared memory to signal it with): the page ends the
// worker instead when a newer edit supersedes the run.

import createTorvoAnalysis from "torvo-analysis-module";
import type { AnalysisCore } from "../analysis/core_analysis";
import { instantiateFrom } from "../compiled_module";
import type { FromLockWorker, ToLockWorker } from "./messages";

let core: Promise<AnalysisCore> | undefined;

function post(message: FromLockWorker, transfer: Transferable[] = []): void {
    self.postMessage(message, { transfer });
}

self.addEventListener("message", (event: MessageEvent<ToLockWorker>) => {
    const message = event.data;
    if ("module" in message) {
        core = createTorvoAnalysis({ instantiateWasm: instantiateFrom(message.module) });
        return;
    }
    if ("report" in message) {
        const { report, request } = message;
        void core?.then((analysis) => post({ report, result: analysis.designReport(request.design, request.texts, request.options) }))
            .catch(() => post({ report }));
        return;
    }
    const { run, request } = message;
    void core?.then((analysis) => {
        const shown = analysis.simulateLock(request.clock, request.design, request.parts, request.settings,
                                            (progress) => post({ run, progress }));
        post({ run, shown }, [shown.seconds.buffer, shown.busMHz.buffer, shown.modes.buffer]);
    }).catch(() => post({ run, failed: true }));
});
