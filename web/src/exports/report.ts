// The design report: made in a worker of its own, since its lock simulation can take seconds for
// some settings and the page goes on taking input meanwhile, then downloaded or printed.

import type { ExportResult } from "../analysis/core_analysis";
import { byId } from "../analysis/view";
import { analysisWorker } from "../lock/lock_runner";
import type { FromLockWorker, ReportRequest, ToLockWorker } from "../lock/messages";

const failedText = "The report could not be made. Reload the page to try again.";

export class ReportMaker {
    private worker: Worker | undefined;
    private readonly waiting = new Map<number, (result: ExportResult) => void>();
    private asked = 0;

    constructor(private readonly module: WebAssembly.Module) {}

    make(request: ReportRequest): Promise<ExportResult> {
        const worker = this.worker ?? this.started();
        this.asked += 1;
        const report = this.asked;
        const { inputs } = request.design;
        const design = {
            ...request.design,
            inputs: { ...inputs, margin: { value: inputs.margin.value }, series: { value: inputs.series.value } },
        };
        worker.postMessage({ report, request: { ...request, design } } satisfies ToLockWorker);
        return new Promise((resolve) => this.waiting.set(report, resolve));
    }

    private started(): Worker {
        const worker = analysisWorker(this.module);
        worker.addEventListener("message", (event: MessageEvent<FromLockWorker>) => {
            if ("report" in event.data) {
                const { report, result } = event.data;
                // A report that failed may have left the instance unusable: the next starts another.
                if (result === undefined) {
                    this.stop(worker);
                }
                this.waiting.get(report)?.(result ?? { error: failedText });
                this.waiting.delete(report);
            }
        });
        worker.addEventListener("error", () => {
            this.stop(worker);
            for (const answer of this.waiting.values()) {
                answer({ error: failedText });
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

// The user's texts as the fields hold them, and the page's own address without its query and
// fragment, which the report's link to the design replaces.
export function reportOptions(root: Document) {
    return {
        title: byId(root, "report-title", HTMLInputElement).value,
        note: byId(root, "report-note", HTMLTextAreaElement).value,
        date: byId(root, "report-date", HTMLInputElement).value,
        pageUrl: `${location.origin}${location.pathname}`,
    };
}

// The browser's print dialog on the report, from a hidden frame of this origin. The frame runs no
// script (the report has none), and it stays until the next report replaces it, since some
// browsers print after print() has returned.
export function printReport(root: Document, html: string): void {
    root.getElementById("report-print")?.remove();
    const frame = root.createElement("iframe");
    frame.id = "report-print";
    frame.title = "Design report";
    frame.tabIndex = -1;
    frame.setAttribute("aria-hidden", "true");
    frame.setAttribute("sandbox", "allow-same-origin allow-modals");
    Object.assign(frame.style, { position: "fixed", width: "0", height: "0", border: "0", visibility: "hidden" });
    frame.addEventListener("load", () => frame.contentWindow?.print(), { once: true });
    frame.srcdoc = html;
    root.body.append(frame);
}
