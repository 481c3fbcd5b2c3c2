// The lock simulation's worker: an instance of its own of the analysis module that the page
// compiled, running one simulation after the other while the page goes on taking input, or the
// one export that simulates the lock that it was started for (lock_exports.ts). A run
// cannot be interrupted (the page has no shared memory to signal it with): the page ends the
// worker instead when a newer edit supersedes the run.

import createTorvoAnalysis from "torvo-analysis-module";
import type { AnalysisCore } from "../analysis/core_analysis";
import { instantiateFrom } from "../compiled_module";
import type { FromLockExport, FromLockWorker, ToLockWorker } from "./messages";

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
    if ("job" in message) {
        const { job } = message;
        const answer = (reply: FromLockExport): void => self.postMessage(reply);
        void core?.then((analysis) => answer({
            exported: "copyDesign" in job ? { text: analysis.copyDesign(job.design) }
                                          : analysis.exportShown(job.design, job.texts, job.format),
        })).catch(() => answer({ failed: true }));
        return;
    }
    const { run, request } = message;
    void core?.then((analysis) => {
        const shown = analysis.simulateLock(request.clock, request.design, request.parts, request.settings,
                                            (progress) => post({ run, progress }));
        post({ run, shown }, [shown.seconds.buffer, shown.busMHz.buffer, shown.modes.buffer]);
    }).catch(() => post({ run, failed: true }));
});
