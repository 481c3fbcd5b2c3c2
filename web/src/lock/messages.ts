// What the page and the lock simulation's worker tell each other. Every run is numbered, so that
// the page hears only its newest.

import type {
    ClockFrequencies, CompletedDesign, ExportFormat, ExportResult, ExportTexts, FilterDesign, LockPlotData, LockSettings,
    LoopParts,
} from "../analysis/core_analysis";

export interface LockRequest {
    readonly clock: ClockFrequencies;
    readonly design: FilterDesign;
    readonly parts: LoopParts;
    readonly settings: LockSettings;
}

// An export that simulates the lock: one of the lock's downloads, or Copy Design, whose summary
// gives the designed parts' simulated lock time.
export type LockExportJob =
    | { readonly design: CompletedDesign; readonly texts: ExportTexts; readonly format: ExportFormat }
    | { readonly design: CompletedDesign; readonly copyDesign: true };

export type ToLockWorker =
    | { readonly module: WebAssembly.Module }
    | { readonly run: number; readonly request: LockRequest }
    | { readonly job: LockExportJob };

// An export's answer; failed when the worker's instance could not run it.
export type FromLockExport = { readonly exported: ExportResult } | { readonly failed: true };

export type FromLockWorker =
    | { readonly run: number; readonly progress: string }
    | { readonly run: number; readonly shown: LockPlotData }
    | { readonly run: number; readonly failed: true };
