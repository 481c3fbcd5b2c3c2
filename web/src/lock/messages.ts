// What the page and the lock simulation's worker tell each other. Every run is numbered, so that
// the page hears only its newest.

import type { ClockFrequencies, FilterDesign, LockPlotData, LockSettings, LoopParts } from "../analysis/core_analysis";

export interface LockRequest {
    readonly clock: ClockFrequencies;
    readonly design: FilterDesign;
    readonly parts: LoopParts;
    readonly settings: LockSettings;
}

export type ToLockWorker =
    | { readonly module: WebAssembly.Module }
    | { readonly run: number; readonly request: LockRequest };

export type FromLockWorker =
    | { readonly run: number; readonly progress: string }
    | { readonly run: number; readonly shown: LockPlotData }
    | { readonly run: number; readonly failed: true };
