// The exports that simulate the lock (its downloads, Copy Design with the simulated lock time and
// the design report) run in a worker, so that a long span never holds the page up. They share a
// worker of their own, kept between exports so that each does not start the module anew: the
// plot's worker is ended by the next edit, which must not cancel an export under way. Only Cancel
// does, as an edit ends the plot's run: it ends the worker.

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

interface Waiting {
    readonly answer: (result: ExportResult | undefined) => void;
    readonly progress: (text: string) => void;
}

export class LockExports {
    private worker: Worker | undefined;
    private readonly waiting = new Map<number, Waiting>();
    private asked = 0;

    constructor(private readonly module: WebAssembly.Module) {}

    // Resolves to the export's result, or to undefined when the worker could not make it;
    // `progress` hears its simulation's progress texts. A cancelled export never resolves.
    run(job: LockExportJob, progress: (text: string) => void): Promise<ExportResult | undefined> {
        const worker = this.worker ?? this.started();
        this.asked += 1;
        const asked = this.asked;
        worker.postMessage({ job: asked, request: postable(job) } satisfies ToLockWorker);
        return new Promise((answer) => this.waiting.set(asked, { answer, progress }));
    }

    // Ends every export under way; the next starts a worker anew.
    cancel(): void {
        if (this.worker !== undefined) {
            this.stop(this.worker);
        }
        this.waiting.clear();
    }

    private started(): Worker {
        const worker = analysisWorker(this.module);
        worker.addEventListener("message", (event: MessageEvent<FromLockWorker>) => {
            const message = event.data;
            if ("progress" in message && "job" in message) {
                this.waiting.get(message.job)?.progress(message.progress);
            } else if ("job" in message) {
                const { job, exported } = message;
                // An export that failed may have left the instance unusable: the next starts another.
                if (exported === undefined) {
                    this.stop(worker);
                }
                this.waiting.get(job)?.answer(exported);
                this.waiting.delete(job);
            }
        });
        worker.addEventListener("error", () => {
            this.stop(worker);
            for (const { answer } of this.waiting.values()) {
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
