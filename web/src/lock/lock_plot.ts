// The lock plot, drawn by uPlot as the Bode and step plots are: the bus frequency of each
// reference period against time, the target with its band, markers at the switch to tracking,
// the simulated lock time and the calculator's estimate, and the loop's mode in a strip along the
// top of the plot. Lines differ by their dashes as well as their colours, so that the plot reads
// in black and white.

import uPlot from "uplot";
import type { LockPlotData, LockTexts } from "../analysis/core_analysis";
import { createPlot, downloadPng, inUnit, type MarkedPlot, type Marker, showInUnit, type SiPrefix } from "../analysis/plots";
import type { LockView } from "./lock_view";

// The strip above the plot's area that names the mode, in CSS pixels.
const modeStripHeight = 22;
// Per mode, by its number: acquisition dashed, tracking solid.
const modeDashes: readonly (readonly number[])[] = [[6, 4], []];

export interface LockChart extends MarkedPlot {
    modes: Uint8Array;
}

function scaled(lengths: readonly number[]): number[] {
    return lengths.map((length) => length * devicePixelRatio);
}

// Each stretch of one mode as a line along the strip, with the mode's name at its start, or, when
// the name is longer than a stretch that another follows, ending where the next one begins.
function drawModes(u: uPlot, names: readonly string[]): void {
    const { ctx, bbox } = u;
    const times = u.data[0];
    // Not yet set when uPlot first draws the plot it is creating.
    const modes = (u as Partial<LockChart>).modes ?? new Uint8Array();
    const y = bbox.top - 5 * devicePixelRatio;
    ctx.save();
    ctx.font = `${12 * devicePixelRatio}px system-ui, sans-serif`;
    ctx.textAlign = "left";
    ctx.textBaseline = "bottom";
    ctx.fillStyle = ctx.strokeStyle = getComputedStyle(u.root).color;
    ctx.lineWidth = 3 * devicePixelRatio;
    let start = 0;
    for (let index = 1; index <= times.length; ++index) {
        const mode = modes[start] ?? 0;
        if (index < times.length && modes[index] === mode) {
            continue;
        }
        const from = u.valToPos(times[start] ?? 0, "x", true);
        const to = u.valToPos(times[Math.min(index, times.length - 1)] ?? 0, "x", true);
        ctx.setLineDash(scaled(modeDashes[mode] ?? []));
        ctx.beginPath();
        ctx.moveTo(from, y);
        ctx.lineTo(to, y);
        ctx.stroke();
        const name = names[mode] ?? "";
        const gap = 3 * devicePixelRatio;
        const width = ctx.measureText(name).width;
        const fits = index === times.length || width + 2 * gap <= to - from;
        ctx.fillText(name, Math.max(0, fits ? from + gap : to - gap - width), y - gap);
        start = index;
    }
    ctx.restore();
}

export class LockPlot {
    private plot: LockChart | undefined;

    constructor(private readonly view: LockView, private readonly texts: LockTexts, private readonly core: {
        lockReadout(seconds: number, busMHz: number, mode: number): string;
        siPrefix(magnitude: number): SiPrefix;
    }) {
        view.png.addEventListener("click", () => this.plot && downloadPng(this.plot, "lock-plot.png"));
    }

    // The time axis in the unit of the span (µs, ms), as the other plots' are.
    show(lock: LockPlotData): void {
        this.view.markers.textContent = lock.markers;
        this.view.readout.textContent = "";
        // A run refused before it starts has no curve, and uPlot cannot draw its axes without
        // one: the plot and its download hide until a run has one, the refusal said in the figures.
        const refused = lock.seconds.length === 0;
        this.view.plot.hidden = refused;
        this.view.png.hidden = refused;
        if (refused) {
            return;
        }
        const prefix = this.core.siPrefix(lock.spanSeconds);
        const times = inUnit(lock.seconds, prefix);
        const band = lock.targetBusMHz * lock.bandPct / 100;
        const level = (megahertz: number) => new Float64Array(times.length).fill(megahertz);
        const data: uPlot.AlignedData = [
            times, lock.busMHz, level(lock.targetBusMHz), level(lock.targetBusMHz + band), level(lock.targetBusMHz - band),
        ];
        if (this.plot === undefined) {
            this.plot = this.created(data);
        } else {
            this.plot.setData(data);
        }
        this.plot.modes = lock.modes;
        const at = (seconds: number) => seconds / prefix.factor;
        const markers: Marker[] = [];
        if (lock.switchSeconds !== null) {
            markers.push({ name: "switch to tracking", x: at(lock.switchSeconds), color: "#555", dash: [2, 4] });
        }
        if (lock.lockSeconds !== null) {
            markers.push({ name: "simulated lock time", x: at(lock.lockSeconds), color: "#c62828", dash: [8, 4] });
        }
        markers.push({ name: "calculator's estimate", x: at(lock.estimateSeconds), color: "#8e24aa", dash: [8, 3, 2, 3] });
        showInUnit(this.plot, prefix, "Time", "s");
        this.plot.markers = markers;
        this.plot.redraw(false);
    }

    // For tests and benchmarks: the chart as drawn.
    chart(): LockChart | undefined {
        return this.plot;
    }

    private created(data: uPlot.AlignedData): LockChart {
        const plot = createPlot(this.view.plot, {
            title: this.texts.plotTitle,
            scales: { x: { time: false } },
            series: [
                { label: "Time" },
                { label: this.texts.busAxis, stroke: "#1f4e9c", width: 2 },
                { label: "target", stroke: "#2e7d32", width: 1 },
                { label: "+band", stroke: "#43a047", width: 1, dash: [4, 4] },
                { label: "−band", stroke: "#43a047", width: 1, dash: [4, 4] },
            ],
            bands: [{ series: [3, 4], fill: "rgba(67, 160, 71, 0.15)" }],
            axes: [{ label: "Time" }, { label: this.texts.busAxis }],
            padding: [modeStripHeight, null, null, null],
            legend: { show: false },
        }, data, (u, index, seconds) => {
            this.view.readout.textContent = this.core.lockReadout(
                seconds, u.data[1]?.[index] ?? NaN, (u as LockChart).modes[index] ?? 0);
        }, [(u) => drawModes(u, this.texts.modes)]) as LockChart;
        plot.modes = new Uint8Array();
        return plot;
    }
}
