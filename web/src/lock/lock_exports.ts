// The exports that simulate the lock (its downloads, and Copy Design with the simulated lock time)
// run in a worker, so that a long span never holds the page up. Each export takes a worker of
// its own, ended with it: the plot's worker is ended by the next edit, which must not cancel an
// export under way.

import type { ExportResult } from "../analysis/core_analysis";
import type { FromLockExport, LockExportJob, ToLockWorker } from "./messages";

// The core's enumerations hold their number in a property that a message does not copy; the
// core reads only that number back.
function postable(job: LockExportJob): LockExportJob {
    const { margin, series } = job.design.inputs;
    const inputs = { ...job.design.inputs, margin: { value: margin.value }, series: { value: series.value } };
    return { ...job, design: { ...job.design, inputs } };
}

// Resolves to the export's result, or to undefined when the worker could not run it.
export function exportInWorker(module: WebAssembly.Module, job: LockExportJob): Promise<ExportResult | undefined> {
    return new Promise((resolve) => {
        const worker = new Worker(new URL("lock_worker.js", document.baseURI), { type: "module" });
        const done = (result: ExportResult | undefined): void => {
            worker.terminate();
            resolve(result);
        };
        worker.addEventListener("message", (event: MessageEvent<FromLockExport>) =>
            done("exported" in event.data ? event.data.exported : undefined));
        worker.addEventListener("error", () => done(undefined));
        worker.postMessage({ module } satisfies ToLockWorker);
        worker.postMessage({ job: postable(job) } satisfies ToLockWorker);
    });
}
