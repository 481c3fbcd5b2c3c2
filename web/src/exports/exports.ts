// The design and its analysis to take away, each the same bytes as torvo-pll's for the same
// inputs: Copy Design (the desktop's summary), Copy as C Header, Download JSON (analyse --json
// with the shown parts and tolerances), the curves as CSV (response, transient) and the lock
// simulation with the shown settings (lock --json --trajectory, lock --csv), and the design report
// (torvo-pll report with the report's fields and the page's address), to download or to print.

import type { AnalysisCore, CompletedDesign } from "../analysis/core_analysis";
import { ExportFormat } from "../analysis/core_analysis";
import type { AnalysisPanel } from "../analysis/panel";
import { byId } from "../analysis/view";
import { LockExports } from "../lock/lock_exports";
import { progressDelayMs } from "../lock/lock_panel";
import type { LockExportJob } from "../lock/messages";
import type { Notices } from "../notices";
import { printReport, reportOptions } from "./report";

interface ExportButton {
    readonly id: string;
    readonly run: () => void;
}

function download(name: string, type: string, text: string): void {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// `module` is the compiled analysis module, for the worker that simulates the lock for exports.
export function wireExports(root: Document, core: AnalysisCore, panel: AnalysisPanel, notices: Notices,
                            module: WebAssembly.Module): void {
    const copy = (what: string, text: string): void => {
        navigator.clipboard.writeText(text).then(
            () => notices.showStatus(`${what} copied.`),
            () => notices.showStatus(`${what} could not be copied to the clipboard.`),
        );
    };
    const withDesign = (action: (design: CompletedDesign) => void) => () => {
        const design = panel.shownDesign();
        if (design === undefined) {
            notices.showStatus("Nothing to export yet: press Calculate first.");
            return;
        }
        action(design);
    };
    const exportOf = (design: CompletedDesign, texts: ReturnType<AnalysisPanel["exportTexts"]>,
                      format: ExportFormat): string | undefined => {
        // None of these simulates the lock: no progress to hear.
        const result = core.exportShown(design, texts, format, () => {});
        if (result.text === undefined) {
            notices.showStatus(result.error ?? "");
        }
        return result.text;
    };
    const exported = (format: ExportFormat, then: (text: string) => void) => withDesign((design) => {
        const text = exportOf(design, panel.exportTexts(), format);
        if (text !== undefined) {
            then(text);
        }
    });
    // An export that simulates the lock runs it in a worker, which a long span keeps for seconds;
    // the status says so meanwhile, its progress shows as the plot's does, and Cancel ends it.
    const lockExports = new LockExports(module);
    const cancel = byId(root, "cancel-export", HTMLButtonElement);
    const progress = byId(root, "export-progress", HTMLElement);
    let running = 0;
    const showRunning = (count: number): void => {
        running = count;
        cancel.hidden = count === 0;
        progress.textContent = "";
    };
    cancel.addEventListener("click", () => {
        lockExports.cancel();
        showRunning(0);
        notices.showStatus("The export was cancelled.");
    });
    const inWorker = (job: LockExportJob, then: (text: string) => void): void => {
        notices.showStatus(core.lockTexts().exportWorking);
        showRunning(running + 1);
        const started = performance.now();
        void lockExports.run(job, (text) => {
            if (performance.now() - started >= progressDelayMs) {
                progress.textContent = text;
            }
        }).then((result) => {
            showRunning(running - 1);
            if (result?.text !== undefined) {
                notices.showStatus("");
                then(result.text);
            } else {
                notices.showStatus(result?.error ?? "The lock could not be simulated. Reload the page to try again.");
            }
        });
    };
    const simulated = (format: ExportFormat, name: string, type: string) => withDesign((design) =>
        inWorker({ design, texts: panel.exportTexts(), format }, (text) => download(name, type, text)));
    const reported = (then: (html: string) => void) => withDesign((design) =>
        inWorker({ design, texts: panel.exportTexts(), report: reportOptions(root) }, then));
    const buttons: readonly ExportButton[] = [
        { id: "copy-design", run: withDesign((design) => inWorker({ design, copyDesign: true }, (text) => copy("The design", text))) },
        { id: "copy-c-header", run: exported(ExportFormat.CHeader, (text) => copy("The C header", text)) },
        { id: "download-json", run: exported(ExportFormat.AnalyseJson, (text) => download("torvo-pll-analysis.json", "application/json", text)) },
        { id: "download-response-csv", run: exported(ExportFormat.ResponseCsv, (text) => download("torvo-pll-response.csv", "text/csv", text)) },
        { id: "download-step-csv", run: exported(ExportFormat.TransientCsv, (text) => download("torvo-pll-transient.csv", "text/csv", text)) },
        { id: "download-lock-json", run: simulated(ExportFormat.LockJson, "torvo-pll-lock.json", "application/json") },
        { id: "download-lock-csv", run: simulated(ExportFormat.LockCsv, "torvo-pll-lock.csv", "text/csv") },
        { id: "download-report", run: reported((html) => download("torvo-pll-report.html", "text/html", html)) },
        { id: "print-report", run: reported((html) => printReport(root, html)) },
    ];
    for (const button of buttons) {
        byId(root, button.id, HTMLButtonElement).addEventListener("click", button.run);
    }
}
