// What the page and the lock simulation's workers tell each other. Every run is numbered, so that
// the page hears only its newest; every export too, so that each answer finds its click.

import type {
    ClockFrequencies, CompletedDesign, ExportFormat, ExportResult, ExportTexts, FilterDesign, LockPlotData, LockSettings,
    LoopParts, ReportOptions,
} from "../analysis/core_analysis";

export interface LockRequest {
    readonly clock: ClockFrequencies;
    readonly design: FilterDesign;
    readonly parts: LoopParts;
    readonly settings: LockSettings;
}

// An export that simulates the lock: one of the lock's downloads, Copy Design (whose summary gives
// the designed parts' simulated lock time) or the design report.
export type LockExportJob =
    | { readonly design: CompletedDesign; readonly texts: ExportTexts; readonly format: ExportFormat }
    | { readonly design: CompletedDesign; readonly copyDesign: true }
    | { readonly design: CompletedDesign; readonly texts: ExportTexts; readonly report: ReportOptions };

export type ToLockWorker =
    | { readonly module: WebAssembly.Module }
    | { readonly run: number; readonly request: LockRequest }
    | { readonly job: number; readonly request: LockExportJob };

export type FromLockWorker =
    | { readonly run: number; readonly progress: string }
    | { readonly run: number; readonly shown: LockPlotData }
    | { readonly run: number; readonly failed: true }
    | { readonly job: number; readonly progress: string }
    // Without `exported` when the worker's instance could not make it.
    | { readonly job: number; readonly exported?: ExportResult };
