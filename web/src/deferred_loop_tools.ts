// What the calculator tells the loop tools (analysis, finder, exports), and the stand-in that
// keeps it while their module loads.

import type { CompletedDesign, LockSettingName, LockSettingTexts, LoopFieldTexts } from "./analysis/core_analysis";

// Settings the core refused, each with its field's problem.
export type RefusedSettings = [LockSettingName, string][];

export interface LoopTools {
    // After every calculator action: the design on show, and whether the action was a Calculate.
    follow(design: CompletedDesign | null, calculated: boolean): void;
    // Part and tolerance texts from a link, entered after the link's Calculate.
    enterFields(texts: Partial<LoopFieldTexts>): void;
    // The part and tolerance texts that differ from the design's, for the link.
    changedFields(): Partial<LoopFieldTexts>;
    // A link's lock simulation settings, all of them (those it leaves out are at their defaults);
    // unlike the parts, they stay from design to design.
    enterLockSettings(texts: Partial<LockSettingTexts>): void;
    // The lock simulation's settings that differ from their defaults, for the link.
    changedLockSettings(): Partial<LockSettingTexts>;
}

// The tools themselves, which say which of a link's settings they refuse.
export interface StartedLoopTools extends Omit<LoopTools, "enterLockSettings"> {
    enterLockSettings(texts: Partial<LockSettingTexts>): RefusedSettings;
}

// Stands in for the loop tools while their module loads, and afterwards keeps them a frame behind
// the calculator: what a Calculate shows is painted first and the analysis follows right after.
// It keeps the last Calculate's design, the design on show now (null: cleared), and a link's
// part fields and lock settings, and hands them on at once when the tools start, after the next
// paint, or when the tools are asked for their fields. The link's settings that the tools refuse
// go to `onRefused`.
export class DeferredLoopTools implements LoopTools {
    private tools: StartedLoopTools | undefined;
    private calculated: CompletedDesign | undefined;
    private shown: CompletedDesign | null = null;
    private fields: Partial<LoopFieldTexts> | undefined;
    private lockSettings: Partial<LockSettingTexts> | undefined;
    private pending = false;
    private flushQueued = false;

    constructor(private readonly onRefused: (refused: RefusedSettings) => void) {}

    follow(design: CompletedDesign | null, calculated: boolean): void {
        if (design !== null && calculated) {
            this.calculated = design;
            this.fields = undefined;
        }
        this.shown = design;
        this.pending = true;
        this.queueFlush();
    }

    enterFields(texts: Partial<LoopFieldTexts>): void {
        this.fields = { ...this.fields, ...texts };
        this.pending = true;
        this.queueFlush();
    }

    changedFields(): Partial<LoopFieldTexts> {
        this.flush();
        return this.tools?.changedFields() ?? this.fields ?? {};
    }

    enterLockSettings(texts: Partial<LockSettingTexts>): void {
        this.lockSettings = texts;
        this.pending = true;
        this.queueFlush();
    }

    changedLockSettings(): Partial<LockSettingTexts> {
        this.flush();
        return this.tools?.changedLockSettings() ?? this.lockSettings ?? {};
    }

    started(tools: StartedLoopTools): void {
        this.tools = tools;
        this.flush();
    }

    // Brings the tools up to date now; user actions on the tools' own controls call it first.
    flush(): void {
        const tools = this.tools;
        if (tools === undefined || !this.pending) {
            return;
        }
        if (this.calculated !== undefined) {
            tools.follow(this.calculated, true);
        }
        if (this.fields !== undefined) {
            tools.enterFields(this.fields);
        }
        if (this.lockSettings !== undefined) {
            const refused = tools.enterLockSettings(this.lockSettings);
            if (refused.length > 0) {
                this.onRefused(refused);
            }
        }
        // Also the design on show: a cleared calculator puts its notice over the analysis, and
        // the finder follows the calculator's options.
        tools.follow(this.shown, false);
        this.calculated = undefined;
        this.fields = undefined;
        this.lockSettings = undefined;
        this.pending = false;
    }

    private queueFlush(): void {
        if (this.tools === undefined || this.flushQueued) {
            return;
        }
        this.flushQueued = true;
        requestAnimationFrame(() => setTimeout(() => {
            this.flushQueued = false;
            this.flush();
        }));
    }
}
