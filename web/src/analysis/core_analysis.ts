// The shapes of what the analysis, finder and export bindings hand the script
// (web/bindings/analysis_bindings.cpp).

import type { EnumValue, MarginName, SeriesName } from "../core_types";

// The design on show, as the core keeps it; the script only passes it back.
export interface CompletedDesign {
    readonly oscillatorText: string;
    readonly inputs: {
        readonly refdv: number;
        readonly synr: number;
        readonly margin: EnumValue<MarginName>;
        readonly series: EnumValue<SeriesName>;
    };
    readonly clock: ClockFrequencies;
    readonly design: FilterDesign;
    readonly texts: { readonly lockValue: string };
}

export interface ClockFrequencies {
    readonly referenceMHz: number;
    readonly loopDivision: number;
    readonly vcoMHz: number;
    readonly busMHz: number;
}

export interface FilterDesign {
    readonly gainProduct: number;
    readonly capacitanceFarads: number;
    readonly resistanceOhms: number;
    readonly lockTimeSeconds: number;
}

export type LoopFieldName = "r" | "c" | "cp" | "tolR" | "tolC" | "tolGain";
export type LoopFieldTexts = Record<LoopFieldName, string>;

export interface FigureRow {
    readonly name: string;
    readonly nominal: string;
    readonly minimum: string;
    readonly maximum: string;
}

export interface LoopWarning {
    readonly code: string;
    readonly message: string;
}

export interface BodePlotData {
    readonly hz: Float64Array;
    readonly db: Float64Array;
    readonly phase: Float64Array;
    readonly crossoverHz: number;
    readonly phaseMarginDeg: number;
    readonly markers: string;
}

export interface StepPlotData {
    readonly seconds: Float64Array;
    readonly output: Float64Array;
    readonly settlingSeconds: number;
    readonly lockTimeSeconds: number;
    readonly lockTimeBeyondAxis: boolean;
    readonly markers: string;
}

// The parts read, in ohms and farads.
export interface LoopParts {
    readonly r: number;
    readonly c: number;
    readonly cp: number;
}

export interface LoopAnalysisResult {
    readonly problems: Readonly<LoopFieldTexts>;
    readonly good: boolean;
    readonly parts?: LoopParts;
    readonly figures?: readonly FigureRow[];
    readonly warnings?: readonly LoopWarning[];
    readonly bode?: BodePlotData;
    readonly step?: StepPlotData;
}

// The exports torvo-pll prints, in the order of report::ShownExport.
export enum ExportFormat { CHeader, AnalyseJson, ResponseCsv, TransientCsv, LockJson, LockCsv }

// What an export reads: the parts and tolerances, and for the lock's exports its settings.
export type ExportTexts = LoopFieldTexts & LockSettingTexts & { readonly relock: boolean };

export interface ExportResult {
    readonly text?: string;
    readonly error?: string;
}

// The user's texts for a design report, and the page's address its link goes after.
export interface ReportOptions {
    readonly title: string;
    readonly note: string;
    readonly date: string;
    readonly pageUrl: string;
}

export interface CandidateColumn {
    readonly title: string;
    readonly tip: string;
}

export interface CandidateRow {
    readonly cells: readonly string[];
    readonly sortValues: readonly number[];  // per cell, the number it sorts by
    readonly warnings: string;
    readonly refdv: number;
    readonly synr: number;
    readonly oscillatorEntry: string | null;  // "" leaves the calculator's oscillator as it is
    readonly unusable: string;
}

export interface FinderFields {
    readonly osc: string;
    readonly anyCrystal: boolean;
    readonly bus: string;
    readonly within: string;
    readonly margin: EnumValue<MarginName>;
    readonly series: EnumValue<SeriesName>;
}

export type SortOrder = "ascending" | "descending";

export interface FinderResult {
    readonly status: string;
    readonly rows: readonly CandidateRow[];  // in the solver's ranking
}

// The lock simulation's settings as the page's fields hold them.
export type LockSettingName = "fromBus" | "switchWindow" | "lockBand";
export type LockSettingTexts = Record<LockSettingName, string>;

export interface LockSettings {
    readonly fromBusMHz: number | null;  // null: from power-up
    readonly switchWindowPct: number;
    readonly lockBandPct: number;
}

export interface LockSettingsReading {
    readonly problems: Readonly<LockSettingTexts>;
    readonly good: boolean;
    readonly settings: LockSettings;  // complete only when good
}

export interface LockTexts {
    readonly rowName: string;
    readonly plotTitle: string;
    readonly fromPowerUp: string;
    readonly relockFromBus: string;
    readonly oldBusUnit: string;
    readonly switchWindow: string;
    readonly lockBand: string;
    readonly oneWaySwitch: string;
    readonly busAxis: string;
    readonly exportWorking: string;
    readonly modes: readonly string[];  // by the numbers in LockPlotData.modes
    readonly defaultSwitchWindow: string;
    readonly defaultLockBand: string;
}

// A run as the panel shows it: the curve, at most a few thousand points of it, and its texts.
export interface LockPlotData {
    readonly seconds: Float64Array;
    readonly busMHz: Float64Array;
    readonly modes: Uint8Array;
    readonly targetBusMHz: number;
    readonly bandPct: number;
    readonly switchSeconds: number | null;
    readonly lockSeconds: number | null;
    readonly estimateSeconds: number;
    readonly spanSeconds: number;
    readonly lockText: string;  // the figures' nominal: the lock time or why there is none
    readonly markers: string;
}

export interface AnalysisCore {
    readonly StabilityMargin: Readonly<Record<MarginName, EnumValue<MarginName>>>;
    readonly ResistorSeries: Readonly<Record<SeriesName, EnumValue<SeriesName>>>;
    analyse(design: CompletedDesign, fields: LoopFieldTexts): LoopAnalysisResult;
    designedFields(design: CompletedDesign): LoopFieldTexts;
    // Each export that simulates the lock (Copy Design, the lock's formats, the report) runs in a
    // worker, where onProgress hears each new progress text of its simulation.
    copyDesign(design: CompletedDesign, onProgress: (text: string) => void): string;
    exportShown(design: CompletedDesign, texts: ExportTexts, format: ExportFormat,
                onProgress: (text: string) => void): ExportResult;
    designReport(design: CompletedDesign, texts: ExportTexts, options: ReportOptions,
                 onProgress: (text: string) => void): ExportResult;
    candidateColumns(): readonly CandidateColumn[];
    // A column's order when its heading is first chosen.
    candidateFirstSortOrder(): SortOrder;
    // Whether the calculator's oscillator text reads as an oscillator the finder can start from.
    readsAsOscillator(text: string): boolean;
    // A FinderResult as JSON text.
    findRegisters(fields: FinderFields, calculatorOscillator: string): string;
    analysisTexts(): { readonly noDesign: string; readonly inputsChanged: string; readonly noWarnings: string };
    designLine(design: CompletedDesign): string;
    siPrefix(magnitude: number): { readonly factor: number; readonly symbol: string };
    optionCaptions(margin: EnumValue<MarginName>, series: EnumValue<SeriesName>): string;
    bodeReadout(hz: number, db: number, deg: number): string;
    stepReadout(seconds: number, output: number): string;
    lockTexts(): LockTexts;
    readLockSettings(texts: LockSettingTexts & { readonly relock: boolean }): LockSettingsReading;
    lockReadout(seconds: number, busMHz: number, mode: number): string;
    // Runs in the worker; onProgress hears each new progress text.
    simulateLock(clock: ClockFrequencies, design: FilterDesign, parts: LoopParts, settings: LockSettings,
                 onProgress: (text: string) => void): LockPlotData;
}
