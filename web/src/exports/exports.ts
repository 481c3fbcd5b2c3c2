// The design and its analysis to take away, each the same bytes as torvo-pll's for the same
// inputs: Copy Design (the desktop's summary), Copy as C Header, Download JSON (analyse --json
// with the shown parts and tolerances) and the curves as CSV (response, transient).

import type { AnalysisCore } from "../analysis/core_analysis";
import { ExportFormat } from "../analysis/core_analysis";
import type { AnalysisPanel } from "../analysis/panel";
import { byId } from "../analysis/view";
import type { Notices } from "../notices";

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

export function wireExports(root: Document, core: AnalysisCore, panel: AnalysisPanel, notices: Notices): void {
    const copy = (what: string, text: string): void => {
        navigator.clipboard.writeText(text).then(
            () => notices.showStatus(`${what} copied.`),
            () => notices.showStatus(`${what} could not be copied to the clipboard.`),
        );
    };
    const withDesign = (action: (design: NonNullable<ReturnType<AnalysisPanel["shownDesign"]>>) => void) => () => {
        const design = panel.shownDesign();
        if (design === undefined) {
            notices.showStatus("Nothing to export yet: press Calculate first.");
            return;
        }
        action(design);
    };
    const exported = (format: ExportFormat, then: (text: string) => void) => withDesign((design) => {
        const result = core.exportShown(design, panel.fieldTexts(), format);
        if (result.text === undefined) {
            notices.showStatus(result.error ?? "");
            return;
        }
        then(result.text);
    });
    const buttons: readonly ExportButton[] = [
        { id: "copy-design", run: withDesign((design) => copy("The design", core.copyDesign(design))) },
        { id: "copy-c-header", run: exported(ExportFormat.CHeader, (text) => copy("The C header", text)) },
        { id: "download-json", run: exported(ExportFormat.AnalyseJson, (text) => download("torvo-pll-analysis.json", "application/json", text)) },
        { id: "download-response-csv", run: exported(ExportFormat.ResponseCsv, (text) => download("torvo-pll-response.csv", "text/csv", text)) },
        { id: "download-step-csv", run: exported(ExportFormat.TransientCsv, (text) => download("torvo-pll-transient.csv", "text/csv", text)) },
    ];
    for (const button of buttons) {
        byId(root, button.id, HTMLButtonElement).addEventListener("click", button.run);
    }
}
