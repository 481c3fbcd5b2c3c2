// torvo-pll report's file as a browser and a printer take it: valid HTML, two pages on A4 and on
// Letter, for the worked example and for a report with other parts and the user's texts, and the
// worked example's plots as the browser reads their SVG.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { HtmlValidate } from "html-validate";
import { openBrowser, repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const dir = mkdtempSync(path.join(os.tmpdir(), "torvo-report-"));
after(() => rmSync(dir, { recursive: true, force: true }));

const reports = {
    "the worked example": ["--osc", "8", "--refdv", "0", "--synr", "2"],
    "a relock of other parts with the user's texts": [
        "--osc", "14.7456", "--refdv", "3", "--synr", "5", "--margin", "low", "--series", "e12",
        "--r", "4k7", "--c", "3n3", "--tol-gain", "20", "--from-bus", "8", "--tol", "0.5",
        "--title", "Board B <rev 2> & \"draft\"", "--note", "Checked on the bench.\n</p><script>x</script>",
        "--date", "17 Dec 2026", "--page-url", "https://example.org/pll/?a=1&b='2'",
    ],
};

// Chromium prints on Letter unless the page names a size; A4 is asked for as a printer would.
function pagesPrinted(html, name, size) {
    const file = path.join(dir, `${name}.html`);
    writeFileSync(file, size ? html.replace("</style>", `@page { size: ${size}; }</style>`) : html);
    const pdf = path.join(dir, `${name}.pdf`);
    execFileSync(chromium, ["--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
        `--print-to-pdf=${pdf}`, file], { stdio: "ignore" });
    const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
    return Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
}

for (const [name, args] of Object.entries(reports)) {
    const html = execFileSync(cli, ["report", ...args], { encoding: "utf8" });
    const slug = name.replaceAll(" ", "-");

    test(`${name}: valid HTML`, async () => {
        const validator = new HtmlValidate({ extends: ["html-validate:recommended"] });
        const result = await validator.validateString(html);
        const messages = result.results.flatMap((file) => file.messages.map((m) => `${m.line}: ${m.ruleId} ${m.message}`));
        assert.deepEqual(messages, []);
    });

    for (const size of ["A4", undefined]) {
        test(`${name}: two pages of ${size ?? "Letter"}`, () => {
            assert.equal(pagesPrinted(html, `${slug}-${size ?? "letter"}`, size), 2);
        });
    }
}

// Each plot's curves and markers by their classes (a marker is drawn on the plot and shown in the
// legend), its axes' titles, and where its markers fall on the time axis as its tick labels read:
// the calculator's lock time of the worked example is 198.5 µs.
const plots = {
    bode: { series: ["magnitude", "phase"], markers: ["crossover marker", "phase-reference marker", "phase-margin marker"],
            titles: ["Frequency (kHz)", "Magnitude (dB)", "Phase (°)"], axes: ["bottom", "left", "right"] },
    step: { series: ["response"], markers: ["band", "settling marker", "estimate marker"],
            titles: ["Time (µs)", "Output (final value = 1)"], axes: ["bottom", "left"],
            at: { "estimate marker": 198.5 } },
    lock: { series: ["bus"], markers: ["band", "target marker", "switch marker", "simulated marker", "estimate marker"],
            titles: ["Time (µs)", "Bus frequency (MHz)"], axes: ["bottom", "left"],
            at: { "estimate marker": 198.5 } },
};

// Every shape and text of a plot with its class and its box in the plot's coordinates.
function readPlots() {
    const shape = (element) => {
        const { x, y, width, height } = element.getBBox();
        return { tag: element.localName, cls: element.getAttribute("class"), text: element.textContent,
                 points: element.points?.numberOfItems ?? 0, left: x, right: x + width, top: y, bottom: y + height };
    };
    return Object.fromEntries([...document.querySelectorAll("svg.plot")].map((svg) => [svg.id, {
        frame: shape(svg.querySelector(":scope > rect.frame")),
        data: [...svg.querySelectorAll(":scope > g.data > *")].map(shape),
        outside: [...svg.querySelectorAll(":scope > :not(title, g.data)")].map(shape),
    }]));
}

// The numbers along each side of the frame, in their order along the axis.
function tickLabels(plot) {
    const { frame } = plot;
    const numbers = plot.outside.filter((item) => item.tag === "text" && /^-?[\d.]+$/.test(item.text));
    return {
        bottom: numbers.filter((item) => item.top >= frame.bottom).sort((a, b) => a.left - b.left),
        left: numbers.filter((item) => item.right <= frame.left).sort((a, b) => b.top - a.top),
        right: numbers.filter((item) => item.left >= frame.right).sort((a, b) => b.top - a.top),
    };
}

test("the worked example's plots: their curves, markers, axes' titles and tick labels", async () => {
    const env = await openBrowser();
    try {
        const page = await env.browser.newPage();
        await page.setContent(execFileSync(cli, ["report", ...reports["the worked example"]], { encoding: "utf8" }));
        const read = await page.evaluate(readPlots);
        assert.deepEqual(Object.keys(read), Object.keys(plots));
        for (const [id, expected] of Object.entries(plots)) {
            const plot = read[id];
            for (const series of expected.series) {
                const curves = plot.data.filter((item) => item.tag === "polyline" && item.cls === series);
                assert.equal(curves.length, 1, `${id} ${series}`);
                const [curve] = curves;
                assert.ok(curve.points > 2, `${id} ${curve.cls}: ${curve.points} points`);
                assert.ok(curve.left >= plot.frame.left - 0.5 && curve.right <= plot.frame.right + 0.5, `${id} ${curve.cls}`);
            }
            for (const marker of expected.markers) {
                assert.equal(plot.data.filter((item) => item.cls === marker).length, 1, `${id} ${marker} on the plot`);
                assert.equal(plot.outside.filter((item) => item.cls === marker).length, 1, `${id} ${marker} in the legend`);
            }
            const texts = plot.outside.map((item) => item.text);
            assert.deepEqual(expected.titles.filter((title) => !texts.includes(title)), [], id);
            const ticks = tickLabels(plot);
            for (const side of ["bottom", "left", "right"]) {
                const values = ticks[side].map((tick) => Number(tick.text));
                assert.equal(values.length >= 3, expected.axes.includes(side), `${id} ${side}: ${values}`);
                assert.ok(values.every((value, index) => index === 0 || value > values[index - 1]), `${id} ${side}: ${values}`);
            }
            // The time of a marker, from the first and last tick labels on the linear time axis.
            const [first, last] = [ticks.bottom[0], ticks.bottom.at(-1)];
            const centre = (item) => (item.left + item.right) / 2;
            for (const [marker, micros] of Object.entries(expected.at ?? {})) {
                const x = centre(plot.data.find((item) => item.cls === marker));
                const time = Number(first.text) + (x - centre(first)) / (centre(last) - centre(first)) * (Number(last.text) - Number(first.text));
                assert.ok(Math.abs(time - micros) < 0.5, `${id} ${marker} at ${time} µs`);
            }
        }
        const marker = (id, cls) => read[id].data.find((item) => item.cls === cls);
        // The phase margin stands at the crossover, up from the −180° line.
        const [crossover, reference, margin] = ["crossover marker", "phase-reference marker", "phase-margin marker"]
            .map((cls) => marker("bode", cls));
        assert.ok(Math.abs(margin.left - crossover.left) < 0.5 && Math.abs(margin.bottom - reference.top) < 0.5);
        assert.ok(margin.top < margin.bottom - 10);
        assert.ok(marker("lock", "switch marker").left < marker("lock", "simulated marker").left);
        await page.close();
    } finally {
        await env.close();
    }
});
