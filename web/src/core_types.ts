// The shapes of what the core's bindings hand the script (web/bindings/*.cpp).

import type { CompletedDesign } from "./analysis/core_analysis";

export type FieldName = "osc" | "refdv" | "synr";
export type MarginName = "low" | "medium" | "high";
export type SeriesName = "e12" | "e24";

// An embind enum value: an object whose constructor carries the enum's values by name.
export interface EnumValue<Name extends string> {
    readonly value: number;
    readonly __name?: Name;
}

export interface FormAction {
    readonly accepted: boolean;
    readonly messages: readonly string[];
}

export interface Insertion extends FormAction {
    readonly insertedKept: string;
}

// Every text the calculator shows, keyed as the page's fields are.
export interface FormTexts {
    readonly osc: string;
    readonly refdv: string;
    readonly synr: string;
    readonly bus: string;
    readonly r: string;
    readonly c: string;
    readonly cp: string;
    readonly lock: string;
}

export type TextKey = keyof FormTexts;

export interface CalculatorForm {
    insert(field: EnumValue<FieldName>, prefix: string, inserted: string, suffix: string,
           pasted: boolean): Insertion;
    changeText(field: EnumValue<FieldName>, text: string): FormAction;
    clickMargin(margin: EnumValue<MarginName>): FormAction;
    clickSeries(series: EnumValue<SeriesName>): FormAction;
    calculate(): FormAction;
    texts(): FormTexts;
    margin(): EnumValue<MarginName>;
    series(): EnumValue<SeriesName>;
    shownDesign(): CompletedDesign | null;
    delete(): void;
}

export interface CoreModule {
    readonly FormField: Readonly<Record<FieldName, EnumValue<FieldName>>>;
    readonly StabilityMargin: Readonly<Record<MarginName, EnumValue<MarginName>>>;
    readonly ResistorSeries: Readonly<Record<SeriesName, EnumValue<SeriesName>>>;
    readonly CalculatorForm: new () => CalculatorForm;
    maxFieldChars(field: EnumValue<FieldName>): number;
}
