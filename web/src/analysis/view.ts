// The loop analysis's elements in the page.

import type { LoopFieldName } from "./core_analysis";

export const loopFieldNames: readonly LoopFieldName[] = ["r", "c", "cp", "tolR", "tolC", "tolGain"];

export interface AnalysisView {
    readonly section: HTMLElement;
    readonly banner: HTMLElement;
    readonly designLine: HTMLElement;
    readonly fields: Readonly<Record<LoopFieldName, HTMLInputElement>>;
    readonly problems: Readonly<Record<LoopFieldName, HTMLElement>>;
    readonly reset: HTMLButtonElement;
    readonly figures: HTMLTableSectionElement;
    readonly warnings: HTMLUListElement;
    readonly bodePlot: HTMLElement;
    readonly bodeMarkers: HTMLElement;
    readonly bodeReadout: HTMLElement;
    readonly bodePng: HTMLButtonElement;
    readonly stepPlot: HTMLElement;
    readonly stepMarkers: HTMLElement;
    readonly stepReadout: HTMLElement;
    readonly stepPng: HTMLButtonElement;
}

export function byId<T extends HTMLElement>(root: Document, id: string, type: new () => T): T {
    const found = root.getElementById(id);
    if (!(found instanceof type)) {
        throw new Error(`The page lacks its element #${id}`);
    }
    return found;
}

// The elements of a group of fields, each found by its name after the prefix.
export function perName<Name extends string, T extends HTMLElement>(root: Document, names: readonly Name[], prefix: string,
                                                                    type: new () => T): Record<Name, T> {
    const entries = names.map((name) => [name, byId(root, `${prefix}${name}`, type)] as const);
    return Object.fromEntries(entries) as Record<Name, T>;
}

export function findAnalysisView(root: Document): AnalysisView {
    return {
        section: byId(root, "analysis", HTMLElement),
        banner: byId(root, "analysis-banner", HTMLElement),
        designLine: byId(root, "analysis-design", HTMLElement),
        fields: perName(root, loopFieldNames, "loop-", HTMLInputElement),
        problems: perName(root, loopFieldNames, "problem-", HTMLElement),
        reset: byId(root, "reset-parts", HTMLButtonElement),
        figures: byId(root, "figures-body", HTMLTableSectionElement),
        warnings: byId(root, "warnings", HTMLUListElement),
        bodePlot: byId(root, "bode-plot", HTMLElement),
        bodeMarkers: byId(root, "bode-markers", HTMLElement),
        bodeReadout: byId(root, "bode-readout", HTMLElement),
        bodePng: byId(root, "bode-png", HTMLButtonElement),
        stepPlot: byId(root, "step-plot", HTMLElement),
        stepMarkers: byId(root, "step-markers", HTMLElement),
        stepReadout: byId(root, "step-readout", HTMLElement),
        stepPng: byId(root, "step-png", HTMLButtonElement),
    };
}

// A field's problem under it, and the field marked while it has one.
export function markProblem(field: HTMLInputElement, shown: HTMLElement, problem: string): void {
    shown.textContent = problem;
    if (problem === "") {
        field.removeAttribute("aria-invalid");
    } else {
        field.setAttribute("aria-invalid", "true");
    }
}

// A table row: a header cell naming it, then data cells.
export function tableRow(header: string, cells: readonly string[]): HTMLTableRowElement {
    const row = document.createElement("tr");
    const name = document.createElement("th");
    name.scope = "row";
    name.textContent = header;
    row.append(name);
    for (const text of cells) {
        const cell = document.createElement("td");
        cell.textContent = text;
        row.append(cell);
    }
    return row;
}
