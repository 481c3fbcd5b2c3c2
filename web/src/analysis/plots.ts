// The two plots, drawn by uPlot: the open-loop Bode plot (magnitude and phase over a logarithmic
// frequency axis, the crossover and the phase margin marked) and the step response (the ±1 % band,
// the settling time and the calculator's lock time marked). The markers' values, in the core's
// words, are the plots' text alternatives; the values under the pointer or finger are read out.

import uPlot from "uplot";
import type { BodePlotData, StepPlotData } from "./core_analysis";
import type { AnalysisView } from "./view";

const plotHeight = 260;
const phaseReferenceDeg = -180;
const bandFraction = 0.01;

// Vertical marker lines, by the value on the x scale; the chart keeps them with its data.
export interface Marker {
    readonly name: string;
    readonly x: number;
    readonly from?: number;  // on the given y scale; the whole height without
    readonly to?: number;
    readonly scale?: string;
    readonly color: string;
    readonly dash: readonly number[];
}

export interface MarkedPlot extends uPlot {
    markers: readonly Marker[];
    xFactor: number;  // an x value times this is the value in hertz or seconds
}

export interface SiPrefix {
    readonly factor: number;
    readonly symbol: string;
}

// The x axis in the unit of an SI prefix, as the window's axes are: the values over the prefix's
// factor, and the unit in the axis's label ("Frequency (kHz)", "Time (ms)").
export function showInUnit(plot: MarkedPlot, prefix: SiPrefix, quantity: string, unit: string): void {
    plot.xFactor = prefix.factor;
    // uPlot draws the axis's label with the plot, from the axis as it is then.
    const axis = plot.axes[0];
    if (axis !== undefined) {
        axis.label = `${quantity} (${prefix.symbol}${unit})`;
    }
}

export function inUnit(values: Float64Array, prefix: SiPrefix): Float64Array {
    return values.map((value) => value / prefix.factor);
}

function drawMarkers(u: uPlot): void {
    const { ctx, bbox } = u;
    for (const marker of (u as MarkedPlot).markers ?? []) {
        const x = u.valToPos(marker.x, "x", true);
        if (!(x >= bbox.left && x <= bbox.left + bbox.width)) {
            continue;
        }
        const scale = marker.scale ?? "y";
        const top = marker.to === undefined ? bbox.top : u.valToPos(marker.to, scale, true);
        const bottom = marker.from === undefined ? bbox.top + bbox.height : u.valToPos(marker.from, scale, true);
        ctx.save();
        ctx.strokeStyle = marker.color;
        ctx.lineWidth = 2 * devicePixelRatio;
        ctx.setLineDash(marker.dash.map((length) => length * devicePixelRatio));
        ctx.beginPath();
        ctx.moveTo(x, top);
        ctx.lineTo(x, bottom);
        ctx.stroke();
        ctx.restore();
    }
}

// Touch: a finger on the plot moves the cursor as the pointer does.
function followFinger(u: uPlot): void {
    const move = (event: PointerEvent): void => {
        if (event.pointerType !== "touch") {
            return;
        }
        const rect = u.over.getBoundingClientRect();
        u.setCursor({ left: event.clientX - rect.left, top: event.clientY - rect.top });
    };
    u.over.addEventListener("pointerdown", move);
    u.over.addEventListener("pointermove", move);
}

// The axes' texts, ticks and grid in the colours the page's styles give the chart, read at each
// draw: the canvas does not follow the light or dark scheme by itself.
function themedAxes(container: HTMLElement, axes: readonly uPlot.Axis[]): uPlot.Axis[] {
    const style = getComputedStyle(container);
    const axis = (): string => style.getPropertyValue("--plot-axis");
    const grid = (): string => style.getPropertyValue("--plot-grid");
    return axes.map((options) => ({
        ...options,
        stroke: axis,
        ticks: { stroke: grid, ...options.ticks },
        grid: { stroke: grid, ...options.grid },
    }));
}

// Redraws the plot when the system's scheme changes, so that its axes take the new colours.
function followScheme(plot: uPlot): void {
    matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => plot.redraw(false));
}

function widthOf(container: HTMLElement): number {
    return Math.max(240, Math.floor(container.clientWidth || 480));
}

// A plot with its markers, the readout under the pointer or finger, and any further drawing.
export function createPlot(container: HTMLElement, options: Omit<uPlot.Options, "width" | "height">,
                           data: uPlot.AlignedData, onCursor: (u: uPlot, index: number, x: number) => void,
                           draw: readonly ((u: uPlot) => void)[] = []): MarkedPlot {
    const plot = new uPlot({
        ...options,
        axes: themedAxes(container, options.axes ?? []),
        width: widthOf(container),
        height: plotHeight,
        hooks: {
            draw: [drawMarkers, ...draw],
            setCursor: [(u) => {
                const index = u.cursor.idx;
                if (index !== null && index !== undefined) {
                    onCursor(u, index, (u.data[0][index] ?? NaN) * (u as MarkedPlot).xFactor);
                }
            }],
        },
    }, data, container) as MarkedPlot;
    plot.markers = [];
    plot.xFactor = 1;
    followFinger(plot);
    followScheme(plot);
    new ResizeObserver(() => plot.setSize({ width: widthOf(container), height: plotHeight })).observe(container);
    return plot;
}

export function downloadPng(plot: uPlot, name: string): void {
    plot.ctx.canvas.toBlob((blob) => {
        if (blob === null) {
            return;
        }
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, "image/png");
}

export class LoopPlots {
    private bode: MarkedPlot | undefined;
    private step: MarkedPlot | undefined;

    constructor(private readonly view: AnalysisView, private readonly readout: {
        bode(hz: number, db: number, deg: number): string;
        step(seconds: number, output: number): string;
        siPrefix(magnitude: number): SiPrefix;
    }) {
        view.bodePng.addEventListener("click", () => this.bode && downloadPng(this.bode, "bode-plot.png"));
        view.stepPng.addEventListener("click", () => this.step && downloadPng(this.step, "step-response.png"));
    }

    show(bode: BodePlotData, step: StepPlotData): void {
        this.showBode(bode);
        this.showStep(step);
    }

    // The frequency axis in the unit of the crossover (Hz, kHz, MHz), as the window shows it.
    private showBode(bode: BodePlotData): void {
        const prefix = this.readout.siPrefix(bode.crossoverHz);
        const data: uPlot.AlignedData = [inUnit(bode.hz, prefix), bode.db, bode.phase];
        if (this.bode === undefined) {
            this.bode = createPlot(this.view.bodePlot, {
                title: "Open loop",
                scales: { x: { time: false, distr: 3, log: 10 }, db: {}, deg: {} },
                series: [
                    { label: "Frequency" },
                    { label: "Magnitude (dB)", scale: "db", stroke: "#1f4e9c", width: 2 },
                    { label: "Phase (°)", scale: "deg", stroke: "#c62828", width: 2 },
                ],
                axes: [
                    { label: "Frequency" },
                    { scale: "db", label: "Magnitude (dB)" },
                    { scale: "deg", label: "Phase (°)", side: 1, grid: { show: false } },
                ],
                legend: { show: false },
            }, data, (u, index, hz) => {
                this.view.bodeReadout.textContent = this.readout.bode(
                    hz, u.data[1]?.[index] ?? NaN, u.data[2]?.[index] ?? NaN);
            });
        } else {
            this.bode.setData(data);
        }
        showInUnit(this.bode, prefix, "Frequency", "Hz");
        const crossover = bode.crossoverHz / prefix.factor;
        this.bode.markers = [
            { name: "crossover", x: crossover, color: "#555", dash: [6, 4], scale: "db" },
            { name: "phase margin", x: crossover, scale: "deg", from: phaseReferenceDeg,
              to: phaseReferenceDeg + bode.phaseMarginDeg, color: "#2e7d32", dash: [] },
        ];
        this.bode.redraw(false);
        this.view.bodeMarkers.textContent = bode.markers;
        this.view.bodeReadout.textContent = "";
    }

    // The time axis in the unit of the settling time (µs, ms), as the window shows it.
    private showStep(step: StepPlotData): void {
        const prefix = this.readout.siPrefix(step.settlingSeconds);
        const times = inUnit(step.seconds, prefix);
        const upper = new Float64Array(step.seconds.length).fill(1 + bandFraction);
        const lower = new Float64Array(step.seconds.length).fill(1 - bandFraction);
        const data: uPlot.AlignedData = [times, step.output, upper, lower];
        if (this.step === undefined) {
            this.step = createPlot(this.view.stepPlot, {
                title: "Step response",
                scales: { x: { time: false } },
                series: [
                    { label: "Time" },
                    { label: "Output", stroke: "#1f4e9c", width: 2 },
                    { label: "+1 %", stroke: "#43a047", width: 1 },
                    { label: "−1 %", stroke: "#43a047", width: 1 },
                ],
                bands: [{ series: [2, 3], fill: "rgba(67, 160, 71, 0.2)" }],
                axes: [{ label: "Time" }, { label: "Output (final value = 1)" }],
                legend: { show: false },
            }, data, (u, index, seconds) => {
                this.view.stepReadout.textContent = this.readout.step(seconds, u.data[1]?.[index] ?? NaN);
            });
        } else {
            this.step.setData(data);
        }
        const markers: Marker[] = [
            { name: "settling time", x: step.settlingSeconds / prefix.factor, color: "#555", dash: [6, 4] },
        ];
        if (!step.lockTimeBeyondAxis) {
            markers.push({ name: "lock time", x: step.lockTimeSeconds / prefix.factor, color: "#8e24aa", dash: [8, 3, 2, 3] });
        }
        showInUnit(this.step, prefix, "Time", "s");
        this.step.markers = markers;
        this.step.redraw(false);
        this.view.stepMarkers.textContent = step.markers;
        this.view.stepReadout.textContent = "";
    }

    // For tests and benchmarks: the charts as drawn.
    charts(): { bode: MarkedPlot | undefined; step: MarkedPlot | undefined } {
        return { bode: this.bode, step: this.step };
    }
}
