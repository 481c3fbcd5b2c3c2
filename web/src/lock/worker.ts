// The lock simulation's worker: an instance of its own of the analysis module that the page
// compiled, running one simulation after the other while the page goes on taking input, or, in an
// instance started for them, the exports that simulate the lock (lock_exports.ts). A run
// cannot be interrupted (the page has no shared memory to signal it with): the page ends the
// worker instead when a newer edit supersedes the run.

import createTorvoAnalysis from "torvo-analysis-module";
import type { AnalysisCore, ExportResult } from "../analysis/core_analysis";
import { instantiateFrom } from "../compiled_module";
import type { FromLockWorker, LockExportJob, ToLockWorker } from "./messages";

let core: Promise<AnalysisCore> | undefined;

function post(message: FromLockWorker, transfer: Transferable[] = []): void {
    self.postMessage(message, { transfer });
}

function exported(analysis: AnalysisCore, job: LockExportJob, onProgress: (text: string) => void): ExportResult {
    if ("copyDesign" in job) {
        return { text: analysis.copyDesign(job.design, onProgress) };
    }
    if ("report" in job) {
        return analysis.designReport(job.design, job.texts, job.report, onProgress);
    }
    return analysis.exportShown(job.design, job.texts, job.format, onProgress);
}

self.addEventListener("message", (event: MessageEvent<ToLockWorker>) => {
    const message = event.data;
    if ("module" in message) {
        core = createTorvoAnalysis({ instantiateWasm: instantiateFrom(message.module) });
        return;
    }
    if ("job" in message) {
        const { job, request } = message;
        void core?.then((analysis) => {
            post({ job, exported: exported(analysis, request, (progress) => post({ job, progress })) });
        }).catch(() => post({ job }));
        return;
    }
    const { run, request } = message;
    void core?.then((analysis) => {
        const shown = analysis.simulateLock(request.clock, request.design, request.parts, request.settings,
                                            (progress) => post({ run, progress }));
        post({ run, shown }, [shown.seconds.buffer, shown.busMHz.buffer, shown.modes.buffer]);
    }).catch(() => post({ run, failed: true }));
});
