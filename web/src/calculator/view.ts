// The calculator's elements in the page and the writing of the core's texts and options into them.

import type { FieldName, FormTexts, MarginName, SeriesName, TextKey } from "../core_types";

export const fieldNames: readonly FieldName[] = ["osc", "refdv", "synr"];
export const marginNames: readonly MarginName[] = ["low", "medium", "high"];
export const seriesNames: readonly SeriesName[] = ["e12", "e24"];
const textKeys: readonly TextKey[] = ["osc", "refdv", "synr", "bus", "r", "c", "cp", "lock"];

export interface CalculatorView {
    readonly form: HTMLFormElement;
    readonly texts: Readonly<Record<TextKey, HTMLInputElement>>;
    readonly margins: Readonly<Record<MarginName, HTMLInputElement>>;
    readonly series: Readonly<Record<SeriesName, HTMLInputElement>>;
    readonly copyLink: HTMLButtonElement;
    readonly alertRegion: HTMLElement;
    readonly statusRegion: HTMLElement;
}

function element<T extends HTMLElement>(root: Document, id: string, type: new () => T): T {
    const found = root.getElementById(id);
    if (!(found instanceof type)) {
        throw new Error(`The page lacks its element #${id}`);
    }
    return found;
}

function inputs<K extends string>(root: Document, keys: readonly K[], prefix: string): Record<K, HTMLInputElement> {
    const entries = keys.map((key) => [key, element(root, `${prefix}${key}`, HTMLInputElement)] as const);
    return Object.fromEntries(entries) as Record<K, HTMLInputElement>;
}

export function findView(root: Document): CalculatorView {
    return {
        form: element(root, "calculator", HTMLFormElement),
        texts: inputs(root, textKeys, ""),
        margins: inputs(root, marginNames, "margin-"),
        series: inputs(root, seriesNames, "series-"),
        copyLink: element(root, "copy-link", HTMLButtonElement),
        alertRegion: element(root, "messages", HTMLElement),
        statusRegion: element(root, "status", HTMLElement),
    };
}

// Writes only the texts that differ, so that the field being edited keeps its caret.
export function showTexts(view: CalculatorView, texts: FormTexts): void {
    for (const key of textKeys) {
        const input = view.texts[key];
        if (input.value !== texts[key]) {
            input.value = texts[key];
        }
    }
}

export function showOptions(view: CalculatorView, margin: MarginName, series: SeriesName): void {
    for (const name of marginNames) {
        view.margins[name].checked = name === margin;
    }
    for (const name of seriesNames) {
        view.series[name].checked = name === series;
    }
}

// Once the core has loaded: the fields take their limits from it and everything is enabled.
export function enable(view: CalculatorView, maxChars: (field: FieldName) => number): void {
    for (const field of fieldNames) {
        view.texts[field].maxLength = maxChars(field);
    }
    for (const control of view.form.elements) {
        if (control instanceof HTMLInputElement || control instanceof HTMLButtonElement) {
            control.disabled = false;
        }
    }
    view.form.setAttribute("aria-busy", "false");
}
