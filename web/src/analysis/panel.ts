// The loop analysis beside the calculator. It follows the calculator as the desktop's window
// does: each Calculate shows that design with its designed parts; a cleared calculator leaves the
// last design on show under a notice; before the first design it says how to get one. Every edit
// of a part or tolerance analyses again and simulates the lock anew; a field that does not read is
// marked with its reason and the last good analysis stays.

import type { AnalysisCore, CompletedDesign, ExportTexts, FigureRow, LoopAnalysisResult, LoopFieldName, LoopFieldTexts } from "./core_analysis";
import type { LockPanel } from "../lock/lock_panel";
import { LoopPlots } from "./plots";
import { loopFieldNames, markProblem, tableRow, type AnalysisView } from "./view";

export class AnalysisPanel {
    private design: CompletedDesign | undefined;
    private designed: LoopFieldTexts | undefined;
    private readonly plots: LoopPlots;
    private readonly texts: ReturnType<AnalysisCore["analysisTexts"]>;
    private figures: readonly FigureRow[] = [];
    private simulatedLock = "";

    constructor(private readonly core: AnalysisCore, private readonly view: AnalysisView,
                private readonly lock: LockPanel, private readonly onFieldsChanged: () => void) {
        this.texts = core.analysisTexts();
        lock.figureListener = (text) => {
            this.simulatedLock = text;
            this.showFigures(this.figures);
        };
        this.plots = new LoopPlots(view, {
            bode: (hz, db, deg) => core.bodeReadout(hz, db, deg),
            step: (seconds, output) => core.stepReadout(seconds, output),
            siPrefix: (magnitude) => core.siPrefix(magnitude),
        });
        view.banner.textContent = this.texts.noDesign;
        for (const name of loopFieldNames) {
            view.fields[name].addEventListener("input", () => this.edited());
        }
        view.reset.addEventListener("click", () => this.resetToDesign());
        this.setPartsEnabled(false);
    }

    // After every calculator action: the design on show, and whether the action was a Calculate.
    follow(design: CompletedDesign | null, calculated: boolean): void {
        if (design !== null && calculated) {
            this.design = design;
            this.designed = this.core.designedFields(design);
            this.view.banner.textContent = "";
            this.view.designLine.textContent = this.core.designLine(design);
            this.setPartsEnabled(true);
            this.resetToDesign();
        } else if (design === null && this.design !== undefined) {
            this.view.banner.textContent = this.texts.inputsChanged;
        }
    }

    charts(): ReturnType<LoopPlots["charts"]> & { lock: ReturnType<LockPanel["chart"]> } {
        return { ...this.plots.charts(), lock: this.lock.chart() };
    }

    shownDesign(): CompletedDesign | undefined {
        return this.design;
    }

    fieldTexts(): LoopFieldTexts {
        const entries = loopFieldNames.map((name) => [name, this.view.fields[name].value] as const);
        return Object.fromEntries(entries) as LoopFieldTexts;
    }

    exportTexts(): ExportTexts {
        return { ...this.fieldTexts(), ...this.lock.shownSettings() };
    }

    // The fields whose texts differ from the design's parts and the default tolerances.
    changedFields(): Partial<LoopFieldTexts> {
        const changed: Partial<LoopFieldTexts> = {};
        if (this.designed === undefined) {
            return changed;
        }
        const texts = this.fieldTexts();
        for (const name of loopFieldNames) {
            if (texts[name] !== this.designed[name]) {
                changed[name] = texts[name];
            }
        }
        return changed;
    }

    // Fields from a link, entered after the link's Calculate as if typed.
    enterFields(texts: Partial<LoopFieldTexts>): void {
        if (this.design === undefined) {
            return;
        }
        for (const name of loopFieldNames) {
            const text = texts[name];
            if (text !== undefined) {
                this.view.fields[name].value = text;
            }
        }
        this.analyse();
    }

    private resetToDesign(): void {
        if (this.designed === undefined) {
            return;
        }
        for (const name of loopFieldNames) {
            this.view.fields[name].value = this.designed[name];
        }
        this.analyse();
    }

    private edited(): void {
        this.analyse();
        this.onFieldsChanged();
    }

    private analyse(): void {
        if (this.design === undefined) {
            return;
        }
        const result = this.core.analyse(this.design, this.fieldTexts());
        this.showProblems(result);
        if (result.good) {
            this.showAnalysis(result);
        }
        this.lock.follow(this.design, result.parts);
    }

    private showProblems(result: LoopAnalysisResult): void {
        for (const name of loopFieldNames) {
            markProblem(this.view.fields[name], this.view.problems[name], result.problems[name]);
        }
    }

    private showAnalysis(result: LoopAnalysisResult): void {
        this.showFigures(result.figures ?? []);
        const warnings = result.warnings ?? [];
        const items = warnings.length === 0
            ? [listItem(this.texts.noWarnings, "none")]
            : warnings.map((warning) => listItem(warning.message, warning.code));
        this.view.warnings.replaceChildren(...items);
        if (result.bode !== undefined && result.step !== undefined) {
            this.plots.show(result.bode, result.step);
        }
    }

    // The figures' rows stay from edit to edit; only the texts that changed are written, which
    // spares the page rebuilding and laying out the table on every keystroke. The simulated lock
    // time is the newest simulation's, which comes later from the worker.
    private showFigures(analysed: readonly FigureRow[]): void {
        this.figures = analysed;
        const figures = analysed.map((figure) =>
            figure.name === this.lock.texts.rowName ? { ...figure, nominal: this.simulatedLock } : figure);
        const shown = Array.from(this.view.figures.rows);
        if (shown.length !== figures.length) {
            this.view.figures.replaceChildren(...figures.map((figure) =>
                tableRow(figure.name, [figure.nominal, figure.minimum, figure.maximum])));
            return;
        }
        for (const [index, figure] of figures.entries()) {
            const cells = shown[index]?.cells ?? [];
            for (const [column, text] of [figure.name, figure.nominal, figure.minimum, figure.maximum].entries()) {
                const cell = cells[column];
                if (cell !== undefined && cell.textContent !== text) {
                    cell.textContent = text;
                }
            }
        }
    }

    private setPartsEnabled(enabled: boolean): void {
        for (const name of ["r", "c", "cp"] as const satisfies readonly LoopFieldName[]) {
            this.view.fields[name].disabled = !enabled;
        }
        this.view.reset.disabled = !enabled;
    }
}

function listItem(text: string, code: string): HTMLLIElement {
    const item = document.createElement("li");
    item.textContent = text;
    item.dataset["code"] = code;
    return item;
}
