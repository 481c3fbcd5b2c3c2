// The lock simulation in the loop analysis: where the loop starts from, the switch window and the
// lock band, read through the core as the parts are; after every edit a run in the worker for the
// parts analysed and these settings, its progress while it takes long, and the plot and figure of
// the newest run. A setting that does not read is marked with its reason and the last good
// simulation stays.

import type { AnalysisCore, CompletedDesign, LockPlotData, LockSettingName, LockSettingTexts, LockTexts, LoopParts } from "../analysis/core_analysis";
import { markProblem } from "../analysis/view";
import { type LockChart, LockPlot } from "./lock_plot";
import { LockRunner } from "./lock_runner";
import { lockSettingNames, type LockView } from "./lock_view";

// A run's progress shows once it has taken this long, so that the many short runs do not flicker;
// an export's too.
export const progressDelayMs = 100;

export interface LockPanelOptions {
    readonly module: WebAssembly.Module;  // the compiled analysis module, for the worker
    readonly settingsChanged: () => void;
    readonly failed: () => void;
}

export class LockPanel {
    readonly texts: LockTexts;
    // Hears the newest run's figure: its lock time or why there is none.
    figureListener: (text: string) => void = () => {};
    private readonly plot: LockPlot;
    private readonly runner: LockRunner;
    private design: CompletedDesign | undefined;
    private parts: LoopParts | undefined;  // none while a part does not read
    private runStarted = 0;
    private runQueued = false;
    private shown = { runs: 0, drawnAt: 0 };

    constructor(private readonly core: AnalysisCore, private readonly view: LockView, options: LockPanelOptions) {
        const texts = core.lockTexts();
        this.texts = texts;
        const { captions } = view;
        captions.legend.textContent = texts.plotTitle;
        captions.powerUp.textContent = texts.fromPowerUp;
        captions.relock.textContent = texts.relockFromBus;
        captions.busUnit.textContent = texts.oldBusUnit;
        captions.switchWindow.textContent = texts.switchWindow;
        captions.lockBand.textContent = texts.lockBand;
        captions.note.textContent = texts.oneWaySwitch;
        view.fields.switchWindow.value = texts.defaultSwitchWindow;
        view.fields.lockBand.value = texts.defaultLockBand;
        this.plot = new LockPlot(view, texts, core);
        this.runner = new LockRunner(options.module, {
            progress: (text) => this.showProgress(text),
            shown: (data) => this.show(data),
            failed: () => {
                this.showRunning(false);
                options.failed();
            },
        });
        const edited = (): void => {
            this.simulate();
            options.settingsChanged();
        };
        for (const name of lockSettingNames) {
            view.fields[name].addEventListener("input", edited);
        }
        view.powerUp.addEventListener("change", edited);
        view.relock.addEventListener("change", edited);
        this.showStart();
    }

    // After every analysis: the design on show and its parts as read, none while one does not read.
    follow(design: CompletedDesign, parts: LoopParts | undefined): void {
        this.design = design;
        this.parts = parts;
        this.simulate();
    }

    // A link's settings, entered as if typed. A link says all of them: one it leaves out is at its
    // default (no old bus: from power-up), and so is one that does not read, which is returned
    // with its problem.
    enterSettings(texts: Partial<LockSettingTexts>): [LockSettingName, string][] {
        const defaults = {
            ...this.shownSettings(), switchWindow: this.texts.defaultSwitchWindow, lockBand: this.texts.defaultLockBand,
        };
        const reading = this.core.readLockSettings({ ...defaults, ...texts, relock: texts.fromBus !== undefined });
        const refused: [LockSettingName, string][] = [];
        for (const name of lockSettingNames) {
            const text = texts[name];
            const problem = reading.problems[name];
            if (text !== undefined && problem !== "") {
                refused.push([name, problem]);
            }
            this.view.fields[name].value = text !== undefined && problem === "" ? text : defaults[name];
        }
        this.view.relock.checked = texts.fromBus !== undefined && reading.problems.fromBus === "";
        this.view.powerUp.checked = !this.view.relock.checked;
        this.showStart();
        this.simulate();
        return refused;
    }

    // The settings' texts and whether the loop relocks, as the core reads them.
    shownSettings(): LockSettingTexts & { readonly relock: boolean } {
        const entries = lockSettingNames.map((name) => [name, this.view.fields[name].value] as const);
        return { ...Object.fromEntries(entries) as LockSettingTexts, relock: this.view.relock.checked };
    }

    // The settings that differ from their defaults; the old bus whenever the loop relocks.
    changedSettings(): Partial<LockSettingTexts> {
        const texts = this.shownSettings();
        const changed: Partial<LockSettingTexts> = {};
        if (this.view.relock.checked) {
            changed.fromBus = texts.fromBus;
        }
        if (texts.switchWindow !== this.texts.defaultSwitchWindow) {
            changed.switchWindow = texts.switchWindow;
        }
        if (texts.lockBand !== this.texts.defaultLockBand) {
            changed.lockBand = texts.lockBand;
        }
        return changed;
    }

    // For tests and benchmarks: the chart as drawn, how many runs it has shown, and when the last
    // of them was drawn (performance.now()).
    chart(): LockChart | undefined {
        return this.plot.chart();
    }

    runsShown(): { readonly runs: number; readonly drawnAt: number } {
        return this.shown;
    }

    // The old bus is there to type only when the loop relocks.
    private showStart(): void {
        this.view.fields.fromBus.disabled = !this.view.relock.checked;
    }

    private simulate(): void {
        this.showStart();
        const reading = this.core.readLockSettings(this.shownSettings());
        for (const name of lockSettingNames) {
            markProblem(this.view.fields[name], this.view.problems[name], reading.problems[name]);
        }
        if (this.runQueued) {
            return;
        }
        // At the end of the task, so that a Calculate with a link's parts and settings is one run.
        this.runQueued = true;
        queueMicrotask(() => {
            this.runQueued = false;
            this.run();
        });
    }

    private run(): void {
        const reading = this.core.readLockSettings(this.shownSettings());
        if (this.design === undefined || this.parts === undefined || !reading.good) {
            return;
        }
        this.runStarted = performance.now();
        this.showRunning(true);
        this.runner.run({ clock: this.design.clock, design: this.design.design, parts: this.parts, settings: reading.settings });
    }

    private showRunning(running: boolean): void {
        this.view.figure.setAttribute("aria-busy", `${running}`);
        this.view.progress.textContent = "";
    }

    private showProgress(text: string): void {
        if (performance.now() - this.runStarted >= progressDelayMs) {
            this.view.progress.textContent = text;
        }
    }

    private show(data: LockPlotData): void {
        this.showRunning(false);
        this.plot.show(data);
        this.figureListener(data.lockText);
        const runs = this.shown.runs + 1;
        // uPlot draws in a microtask queued before this one.
        queueMicrotask(() => { this.shown = { runs, drawnAt: performance.now() }; });
    }
}
