// Runs the lock simulation in a worker, for the newest request only. A request while a run is
// under way ends that worker and starts another with the compiled module, which costs a few
// milliseconds, where the run it ends may have had seconds to go; what an older run still says
// is not heard.

import type { LockPlotData } from "../analysis/core_analysis";
import type { FromLockWorker, LockRequest, ToLockWorker } from "./messages";

export interface LockListener {
    progress(text: string): void;
    shown(data: LockPlotData): void;
    failed(): void;
}

// A worker with its instance of the compiled analysis module on the way.
export function analysisWorker(module: WebAssembly.Module): Worker {
    const worker = new Worker(new URL("lock_worker.js", document.baseURI), { type: "module" });
    worker.postMessage({ module } satisfies ToLockWorker);
    return worker;
}

export class LockRunner {
    private worker: Worker;
    private idle = true;  // whether the worker can take a run as it is
    private newest = 0;

    constructor(private readonly module: WebAssembly.Module, private readonly listener: LockListener) {
        this.worker = this.started();
    }

    run(request: LockRequest): void {
        if (!this.idle) {
            this.worker.terminate();
            this.worker = this.started();
        }
        this.idle = false;
        this.newest += 1;
        this.worker.postMessage({ run: this.newest, request } satisfies ToLockWorker);
    }

    private started(): Worker {
        const worker = analysisWorker(this.module);
        worker.addEventListener("message", (event: MessageEvent<FromLockWorker>) => this.heard(event.data));
        // The script did not load or the module did not start: the next run tries a new worker.
        worker.addEventListener("error", () => {
            if (worker === this.worker) {
                this.idle = false;
                this.listener.failed();
            }
        });
        return worker;
    }

    private heard(message: FromLockWorker): void {
        if (!("run" in message) || message.run !== this.newest) {
            return;
        }
        if ("progress" in message) {
            this.listener.progress(message.progress);
            return;
        }
        // A run that failed may have left its instance unusable: the next run takes a new one.
        this.idle = "shown" in message;
        if ("shown" in message) {
            this.listener.shown(message.shown);
        } else {
            this.listener.failed();
        }
    }
}
