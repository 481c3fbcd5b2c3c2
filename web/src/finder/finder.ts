// The register finder: from a wanted bus frequency back to REFDV and SYNR (and a crystal), ranked
// as on the desktop, with the desktop's columns and texts. "Use" enters a row into the calculator
// through the calculator's own rules, as if pasted, and calculates. A heading sorts the rows by the
// numbers behind its texts, as the desktop's table does; until the finder is first edited, its
// oscillator follows the calculator's, as the desktop's finder starts from it when opened.

import type { EnumValue, MarginName, SeriesName } from "../core_types";
import type { AnalysisCore, CandidateRow, FinderResult, SortOrder } from "../analysis/core_analysis";
import { byId } from "../analysis/view";
import { RowWindow } from "./row_window";

export interface FinderView {
    readonly osc: HTMLInputElement;
    readonly anyCrystal: HTMLInputElement;
    readonly bus: HTMLInputElement;
    readonly within: HTMLInputElement;
    readonly options: HTMLElement;
    readonly status: HTMLElement;
    readonly scroller: HTMLElement;
    readonly table: HTMLTableElement;
    readonly head: HTMLTableRowElement;
    readonly body: HTMLTableSectionElement;
}

export function findFinderView(root: Document): FinderView {
    return {
        osc: byId(root, "finder-osc", HTMLInputElement),
        anyCrystal: byId(root, "finder-any", HTMLInputElement),
        bus: byId(root, "finder-bus", HTMLInputElement),
        within: byId(root, "finder-within", HTMLInputElement),
        options: byId(root, "finder-options", HTMLElement),
        status: byId(root, "finder-status", HTMLElement),
        scroller: byId(root, "candidates-scroll", HTMLElement),
        table: byId(root, "candidates", HTMLTableElement),
        head: byId(root, "candidates-head", HTMLTableRowElement),
        body: byId(root, "candidates-body", HTMLTableSectionElement),
    };
}

// What the finder needs of the calculator: its options and oscillator text, and a way in.
export interface CalculatorLink {
    margin(): EnumValue<MarginName>;
    series(): EnumValue<SeriesName>;
    optionNames(): string;
    oscillatorText(): string;
    use(oscillatorText: string, refdv: number, synr: number): void;
}

const slowSolveMs = 50;
const typingPauseMs = 200;

// The headings that are signs, by the words a screen reader says for them.
const spokenTitles: Readonly<Record<string, string>> = { "#": "Rank", "!": "Warnings" };

export class RegisterFinder {
    private solved: readonly CandidateRow[] = [];  // in the solver's ranking
    private rows: readonly CandidateRow[] = [];  // as shown
    private optionsShown = "";
    private oscillatorFollowed: string | undefined = "";  // undefined once the finder is edited
    private sortColumn = 0;
    private sortOrder: SortOrder = "ascending";
    private readonly firstSortOrder: SortOrder;
    private readonly headings: HTMLTableCellElement[] = [];
    private readonly window: RowWindow<CandidateRow>;
    private lastSolveMs = 0;
    private pendingSolve: number | undefined;

    constructor(private readonly core: AnalysisCore, private readonly view: FinderView,
                private readonly calculator: CalculatorLink) {
        this.firstSortOrder = core.candidateFirstSortOrder();
        for (const [index, column] of core.candidateColumns().entries()) {
            this.view.head.append(this.heading(index, column.title, column.tip));
        }
        const use = document.createElement("th");
        use.scope = "col";
        use.textContent = "Use";
        this.view.head.append(use);
        this.view.head.setAttribute("aria-rowindex", "1");
        this.window = new RowWindow(view.scroller, view.table, view.body, this.view.head.cells.length, {
            create: (row, index) => this.rowElement(row, index),
            update: updateRow,
        });
        for (const input of [view.osc, view.bus, view.within, view.anyCrystal]) {
            input.addEventListener("input", () => {
                this.oscillatorFollowed = undefined;
                this.solveAfterTyping();
            });
        }
        view.body.addEventListener("click", (event) => this.clicked(event));
        this.solve();
        this.showSortOrder();
    }

    // The calculator changed: the rows follow its margin and series, and its oscillator until the
    // finder is edited.
    followOptions(): void {
        if (this.calculator.optionNames() !== this.optionsShown
            || (this.oscillatorFollowed !== undefined && this.calculator.oscillatorText() !== this.oscillatorFollowed)) {
            this.solve();
        }
    }

    // A wide tolerance ranks thousands of candidates, which takes longer than a keystroke should:
    // after such a solve, the next one waits until the typing pauses.
    private solveAfterTyping(): void {
        clearTimeout(this.pendingSolve);
        if (this.lastSolveMs < slowSolveMs) {
            this.solve();
        } else {
            this.pendingSolve = setTimeout(() => this.solve(), typingPauseMs);
        }
    }

    solve(): void {
        const start = performance.now();
        clearTimeout(this.pendingSolve);
        this.solveNow();
        this.lastSolveMs = performance.now() - start;
    }

    private solveNow(): void {
        this.optionsShown = this.calculator.optionNames();
        this.view.options.textContent = this.optionsShown;
        const calculatorOscillator = this.calculator.oscillatorText();
        if (this.oscillatorFollowed !== undefined) {
            // The calculator's oscillator while it reads as one, else any standard crystal.
            this.oscillatorFollowed = calculatorOscillator;
            const reads = this.core.readsAsOscillator(calculatorOscillator);
            this.setOscillator(reads ? calculatorOscillator : "", !reads);
        }
        const result = this.find(calculatorOscillator);
        this.view.osc.disabled = this.view.anyCrystal.checked;
        this.solved = result.rows;
        this.view.status.textContent = result.status;
        this.showSorted();
    }

    private find(calculatorOscillator: string): FinderResult {
        return JSON.parse(this.core.findRegisters({
            osc: this.view.osc.value,
            anyCrystal: this.view.anyCrystal.checked,
            bus: this.view.bus.value,
            within: this.view.within.value,
            margin: this.calculator.margin(),
            series: this.calculator.series(),
        }, calculatorOscillator)) as FinderResult;
    }

    private setOscillator(text: string, anyCrystal: boolean): void {
        this.view.osc.value = text;
        this.view.anyCrystal.checked = anyCrystal;
    }

    // A column heading: a button that sorts by the column, its tip as its description.
    private heading(index: number, title: string, tip: string): HTMLTableCellElement {
        const header = document.createElement("th");
        header.scope = "col";
        const button = document.createElement("button");
        button.type = "button";
        button.title = tip;
        const [first = "", ...rest] = title.split("\n");
        button.append(first);
        for (const line of rest) {
            button.append(document.createElement("br"), line);
        }
        const spoken = spokenTitles[title];
        if (spoken !== undefined) {
            button.setAttribute("aria-label", spoken);
        }
        button.addEventListener("click", () => this.sortBy(index));
        header.append(button);
        this.headings.push(header);
        return header;
    }

    // The column chosen again reverses its order; another column starts in the core's first order.
    private sortBy(column: number): void {
        if (column === this.sortColumn) {
            this.sortOrder = this.sortOrder === "ascending" ? "descending" : "ascending";
        } else {
            this.sortColumn = column;
            this.sortOrder = this.firstSortOrder;
        }
        this.showSortOrder();
        this.showSorted();
    }

    private showSortOrder(): void {
        for (const [index, heading] of this.headings.entries()) {
            if (index === this.sortColumn) {
                heading.setAttribute("aria-sort", this.sortOrder);
            } else {
                heading.removeAttribute("aria-sort");
            }
        }
    }

    // Rows with equal values keep the solver's ranking, in either order, as on the desktop.
    private showSorted(): void {
        const column = this.sortColumn;
        const sign = this.sortOrder === "ascending" ? 1 : -1;
        const byValue = (a: CandidateRow, b: CandidateRow): number =>
            sign * ((a.sortValues[column] ?? 0) - (b.sortValues[column] ?? 0));
        this.rows = column === 0 && sign === 1 ? this.solved : [...this.solved].sort(byValue);
        this.window.show(this.rows);
    }

    private rowElement(row: CandidateRow, index: number): HTMLTableRowElement {
        const element = document.createElement("tr");
        for (const [column, text] of row.cells.entries()) {
            const cell = document.createElement(column === 0 ? "th" : "td");
            if (cell instanceof HTMLTableCellElement && column === 0) {
                cell.scope = "row";
            }
            cell.textContent = text;
            if (column === row.cells.length - 1) {
                setWarnings(cell, row.warnings);
            }
            element.append(cell);
        }
        const action = document.createElement("td");
        fillAction(action, row, index);
        element.append(action);
        return element;
    }

    private clicked(event: Event): void {
        const target = event.target;
        if (!(target instanceof HTMLButtonElement) || target.dataset["row"] === undefined) {
            return;
        }
        const row = this.rows[Number(target.dataset["row"])];
        if (row !== undefined && row.oscillatorEntry !== null) {
            this.oscillatorFollowed = undefined;
            this.calculator.use(row.oscillatorEntry, row.refdv, row.synr);
        }
    }
}

function updateRow(element: HTMLTableRowElement, row: CandidateRow, before: CandidateRow, index: number): void {
    const cells = Array.from(element.cells);
    for (const [column, text] of row.cells.entries()) {
        const cell = cells[column];
        if (cell !== undefined && text !== before.cells[column]) {
            cell.textContent = text;
        }
    }
    const last = cells[row.cells.length - 1];
    if (last !== undefined && row.warnings !== before.warnings) {
        setWarnings(last, row.warnings);
    }
    const action = cells[row.cells.length];
    if (action !== undefined && ((row.oscillatorEntry === null) !== (before.oscillatorEntry === null)
                                 || row.unusable !== before.unusable || row.cells[0] !== before.cells[0])) {
        fillAction(action, row, index);
    }
}

// The row's warnings, on its last cell, as its tooltip and accessible name.
function setWarnings(cell: HTMLElement, warnings: string): void {
    if (warnings === "") {
        cell.removeAttribute("title");
        cell.removeAttribute("aria-label");
    } else {
        cell.title = warnings;
        cell.setAttribute("aria-label", warnings);
    }
}

// The last cell: "Use" for a row the calculator can take, else the reason it cannot.
function fillAction(action: HTMLTableCellElement, row: CandidateRow, index: number): void {
    if (row.oscillatorEntry === null) {
        action.textContent = row.unusable;
        action.className = "unusable";
        return;
    }
    action.removeAttribute("class");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Use";
    button.dataset["row"] = `${index}`;
    button.setAttribute("aria-label", `Use row ${row.cells[0] ?? index + 1}`);
    action.replaceChildren(button);
}
