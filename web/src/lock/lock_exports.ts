// The exports that simulate the lock (its downloads, Copy Design with the simulated lock time and
// the design report) run in a worker, so that a long span never holds the page up. They share a
// worker of their own, kept between exports so that each does not start the module anew: the
// plot's worker is ended by the next edit, which must not cancel an export under way.

import type { ExportResult } from "../analysis/core_analysis";
import { analysisWorker } from "./lock_runner";
import type { FromLockWorker, LockExportJob, ToLockWorker } from "./messages";

// The core's enumerations hold their number in a property that a message does not copy; the
// core reads only that number back.
function postable(job: LockExportJob): LockExportJob {
    const { margin, series } = job.design.inputs;
    const inputs = { ...job.design.inputs, margin: { value: margin.value }, series: { value: series.value } };
    return { ...job, design: { ...job.design, inputs } };
}

export class LockExports {
    private worker: Worker | undefined;
    private readonly waiting = new Map<number, (result: ExportResult | undefined) => void>();
    private asked = 0;

    constructor(private readonly module: WebAssembly.Module) {}

    // Resolves to the export's result, or to undefined when the worker could not make it.
    run(job: LockExportJob): Promise<ExportResult | undefined> {
        const worker = this.worker ?? this.started();
        this.asked += 1;
        const asked = this.asked;
        worker.postMessage({ job: asked, request: postable(job) } satisfies ToLockWorker);
        return new Promise((resolve) => this.waiting.set(asked, resolve));
    }

    private started(): Worker {
        const worker = analysisWorker(this.module);
        worker.addEventListener("message", (event: MessageEvent<FromLockWorker>) => {
            if ("job" in event.data) {
                const { job, exported } = event.data;
                // An export that failed may have left the instance unusable: the next starts another.
                if (exported === undefined) {
                    this.stop(worker);
                }
                this.waiting.get(job)?.(exported);
                this.waiting.delete(job);
            }
        });
        worker.addEventListener("error", () => {
            this.stop(worker);
            for (const answer of this.waiting.values()) {
                answer(undefined);
            }
            this.waiting.clear();
        });
        this.worker = worker;
        return worker;
    }

    private stop(worker: Worker): void {
        worker.terminate();
        if (this.worker === worker) {
            this.worker = undefined;
        }
    }
}
