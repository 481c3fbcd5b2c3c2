// What the page and the lock simulation's worker tell each other. Every run is numbered, so that
// the page hears only its newest; every design report too, so that each answer finds its click.

import type {
    ClockFrequencies, CompletedDesign, ExportResult, ExportTexts, FilterDesign, LockPlotData, LockSettings, LoopParts,
    ReportOptions,
} from "../analysis/core_analysis";

export interface LockRequest {
    readonly clock: ClockFrequencies;
    readonly design: FilterDesign;
    readonly parts: LoopParts;
    readonly settings: LockSettings;
}

// The design report's inputs; the design's options go as their numbers, which is all an embind
// enum value that crosses to the worker keeps.
export interface ReportRequest {
    readonly design: CompletedDesign;
    readonly texts: ExportTexts;
    readonly options: ReportOptions;
}

export type ToLockWorker =
    | { readonly module: WebAssembly.Module }
    | { readonly run: number; readonly request: LockRequest }
    | { readonly report: number; readonly request: ReportRequest };

export type FromLockWorker =
    | { readonly run: number; readonly progress: string }
    | { readonly run: number; readonly shown: LockPlotData }
    | { readonly run: number; readonly failed: true }
    | { readonly report: number; readonly result?: ExportResult };
