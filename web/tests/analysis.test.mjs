// The loop analysis, the register finder and the exports on the page, against torvo-pll's
// output for the same inputs.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, before, test } from "node:test";
import { assertSameWithin, downloaded } from "./support/exports.mjs";
import {
    allowClipboard, finderTable, focusField, openBrowser, openCalculator, openHeldPage, readCalculator, repoDir,
} from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");
const torvoPll = (...args) => execFileSync(cli, args, { encoding: "utf8" });

let env;
before(async () => {
    env = await openBrowser();
    await allowClipboard(env.browser, env.url);
});
after(() => env?.close());

const workedLink = "#osc=8&refdv=0&synr=2&margin=medium&series=e24";
const workedOptions = ["--osc", "8", "--refdv", "0", "--synr", "2"];

// The analysis once the lock run of what it shows is shown: the simulated lock time comes from the
// worker, after the other figures. A test that changed the design first waits for the panel to
// show it (its banner, its design line).
async function readAnalysis(page) {
    await page.waitForSelector('#lock-figure[aria-busy="false"]');
    return page.evaluate(() => {
        const cells = (row) => [...row.cells].map((cell) => cell.textContent);
        return {
            figures: [...document.querySelectorAll("#figures-body tr")].map(cells),
            warnings: [...document.querySelectorAll("#warnings li")].map((item) => item.dataset.code),
            fields: Object.fromEntries(["r", "c", "cp", "tolR", "tolC", "tolGain"].map(
                (name) => [name, document.getElementById(`loop-${name}`).value])),
            problems: [...document.querySelectorAll(".problems p")].map((p) => p.textContent).filter((t) => t),
        };
    });
}

// Enters the whole text at once, as a paste does.
async function pasteField(page, name, text) {
    await page.evaluate((id, value) => {
        const input = document.getElementById(id);
        input.value = value;
        input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
    }, `loop-${name}`, text);
}

async function setField(page, name, text) {
    await page.evaluate((id, value) => {
        const input = document.getElementById(id);
        input.focus();
        input.select();
    }, `loop-${name}`, text);
    await page.keyboard.type(text);
}

async function copied(page, id) {
    await page.click(`#${id}`);
    await page.waitForFunction(() => document.querySelector('[role="status"]').textContent.endsWith("copied."));
    return page.evaluate(() => navigator.clipboard.readText());
}

test("the worked example's figures and warnings", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    const shown = await readAnalysis(page);
    const report = JSON.parse(torvoPll("analyse", "--json", ...workedOptions));
    assert.equal(shown.figures.length, 12);
    assert.deepEqual(shown.figures.map((row) => row[0]), [
        "Natural frequency fn", "Damping ratio ζ", "Crossover fc", "Phase margin", "Bandwidth (−3 dB)",
        "Peaking", "Overshoot", "Settling time (1 %)", "Calculator's lock time", "Simulated lock time",
        "Sampling ratio (below 0.5)", "fref / fc"]);
    assert.deepEqual(shown.figures[8], ["Calculator's lock time", "0.2 ms", "", ""]);
    const codes = report.warnings.map((warning) => warning.code);
    assert.deepEqual(shown.warnings, codes.length === 0 ? ["none"] : codes);
    assert.deepEqual(shown.fields, { r: "5.1 kΩ", c: "2.2 nF", cp: "220 pF", tolR: "5", tolC: "10", tolGain: "0" });
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("10 kΩ, 4.7 nF and 470 pF raise phase-margin-low and damping-high; a bad part keeps the last analysis", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    await setField(page, "r", "10k");
    await setField(page, "c", "4n7");
    await setField(page, "cp", "470p");
    const good = await readAnalysis(page);
    assert.ok(good.warnings.includes("phase-margin-low"), good.warnings);
    assert.ok(good.warnings.includes("damping-high"), good.warnings);
    await pasteField(page, "r", "4x7");
    const bad = await readAnalysis(page);
    assert.deepEqual(bad.figures, good.figures);
    assert.deepEqual(bad.warnings, good.warnings);
    assert.deepEqual(bad.problems, ["R: “4x7” is not a resistance: write it like 5k1, 5.1k or 5100."]);
    assert.equal(await page.$eval("#loop-r", (input) => input.getAttribute("aria-invalid")), "true");
    await page.close();
});

test("the plots hold the curves and the markers", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    const charts = await page.evaluate(() => {
        const { bode, step } = window.torvoPage.charts();
        const describe = (chart) => ({
            series: chart.series.map((series) => series.label),
            points: chart.data.map((column) => column.length),
            markers: chart.markers.map((marker) => marker.name),
            xLabel: chart.axes[0].label,
        });
        return { bode: describe(bode), step: describe(step), text: [
            document.getElementById("bode-markers").textContent,
            document.getElementById("step-markers").textContent] };
    });
    // The crossover is at 39 kHz: the frequency axis is in kHz, as the window's.
    assert.deepEqual(charts.bode, { series: ["Frequency", "Magnitude (dB)", "Phase (°)"], points: [200, 200, 200],
                                    markers: ["crossover", "phase margin"], xLabel: "Frequency (kHz)" });
    assert.deepEqual(charts.step.series, ["Time", "Output", "+1 %", "−1 %"]);
    assert.deepEqual(charts.step.points, [200, 200, 200, 200]);
    assert.ok(charts.step.markers.includes("settling time"));
    assert.match(charts.text[0], /^Crossover \d.*Hz, phase margin -?\d+\.\d°$/);
    assert.match(charts.text[1], /^Settling time .*s; calculator's lock time 0\.2 ms/);
    await page.close();
});

// The canvas's axis texts stand out from the chart's background in either scheme, and follow a
// change of scheme without a reload: the brightest pixel left of the plot area is light on dark and
// the darkest is dark on light. Run in the page: whether the step plot's axes, as drawn now, read
// in the scheme.
function axesRead(scheme) {
    const { ctx, bbox } = window.torvoPage.charts().step;
    const pixels = ctx.getImageData(0, bbox.top, bbox.left, bbox.height).data;
    let darkest = 255;
    let lightest = 0;
    for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i + 3] > 200) {
            darkest = Math.min(darkest, pixels[i]);
            lightest = Math.max(lightest, pixels[i]);
        }
    }
    return scheme === "light" ? darkest < 64 : lightest > 192;
}

test("the plots' axes read in the light and the dark scheme", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    for (const scheme of ["light", "dark"]) {
        await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
        // The plot is redrawn once the page hears of the change.
        await page.waitForFunction(axesRead, {}, scheme);
    }
    await page.close();
});

test("the Download PNG buttons are told apart by their plots", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    const tree = await page.accessibility.snapshot();
    const buttons = [];
    const visit = (node) => {
        if (node.role === "button" && node.name === "Download PNG") {
            buttons.push(node.description);
        }
        (node.children ?? []).forEach(visit);
    };
    visit(tree);
    assert.deepEqual(buttons, ["Open-loop Bode plot", "Step response plot", "Lock plot"]);
    await page.close();
});

test("the finder's rows for 8 MHz to 24 MHz are torvo-pll solve's, and Use calculates the row", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8");
    await page.type("#finder-bus", "24");
    const solved = JSON.parse(torvoPll("solve", "--json", "--osc", "8", "--bus", "24", "--within", "0.5", "--top", "100000"));
    await finderTable(page, "24", solved.candidates.length);
    const rows = await page.$$eval("#candidates-body tr:not(.spacer)", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.equal(rows.length, solved.candidates.length);
    for (const [index, candidate] of solved.candidates.slice(0, 5).entries()) {
        const row = rows[index];
        assert.deepEqual([row[0], row[2], row[3], row[4], row[8], row[9], row[10]],
                         [`${index + 1}`, `${candidate.refdv}`, `${candidate.synr}`, candidate.texts.bus,
                          candidate.texts.r, candidate.texts.c, candidate.texts.cp]);
    }
    await page.click('#candidates-body button[data-row="0"]');
    const shown = await readCalculator(page);
    const first = solved.candidates[0];
    assert.deepEqual([shown.texts.refdv, shown.texts.synr, shown.texts.r, shown.texts.c, shown.texts.cp],
                     [`${first.refdv}`, `${first.synr}`, first.texts.r, first.texts.c, first.texts.cp]);
    await page.close();
});

// The figures and curves come from the platform's atan, log and so on, so they may differ from the
// command line's in the last bits: numbers within 1e-12 of each other, everything else the same.
function assertSameWithinLastBits(actual, expected) {
    assertSameWithin(actual, expected, 1e-12);
}

// The JSON's inputs, design and texts are the command line's bytes; its figures agree closely.
function assertSameAnalysisJson(actual, expected) {
    const figuresAt = expected.indexOf('"analysis":');
    assert.equal(actual.slice(0, figuresAt), expected.slice(0, figuresAt));
    assertSameWithinLastBits(actual.slice(figuresAt), expected.slice(figuresAt));
}

const exportCases = [
    { link: workedLink, options: workedOptions, parts: [], tolerances: [] },
    { link: "#osc=16&refdv=1&synr=2&margin=high&series=e12&r=10k&c=4n7&cp=470p&tol_r=1&tol_c=2.5&tol_gain=3",
      options: ["--osc", "16", "--refdv", "1", "--synr", "2", "--margin", "high", "--series", "e12"],
      parts: ["--r", "10k", "--c", "4n7", "--cp", "470p"], tolerances: ["--tol-r", "1", "--tol-c", "2.5", "--tol-gain", "3"] },
    { link: "#osc=14.318&refdv=3&synr=5&margin=low&series=e24&r=4k7",
      options: ["--osc", "14.318", "--refdv", "3", "--synr", "5", "--margin", "low"],
      parts: ["--r", "4k7"], tolerances: [] },
];

for (const c of exportCases) {
    test(`the exports are torvo-pll's bytes for ${c.link}`, async () => {
        const page = await openCalculator(env.browser, env.url, c.link);
        assert.equal(await copied(page, "copy-c-header"), torvoPll("design", "--format", "c-header", ...c.options));
        assertSameAnalysisJson(await downloaded(page, "download-json"),
                               torvoPll("analyse", "--json", ...c.options, ...c.parts, ...c.tolerances));
        assertSameWithinLastBits(await downloaded(page, "download-response-csv"), torvoPll("response", ...c.options, ...c.parts));
        assertSameWithinLastBits(await downloaded(page, "download-step-csv"), torvoPll("transient", ...c.options, ...c.parts));
        await page.close();
    });
}

test("Copy Design gives the designed parts' simulated lock time, simulated in a worker", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    assert.match(await copied(page, "copy-design"), /\nSimulated lock time: +218\.1\d* µs from power-up\n/);
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("a link with parts and tolerances round-trips", async () => {
    const link = `${workedLink}&r=4k7&c=2n2&cp=220p&tol_r=1&tol_gain=2`;
    const page = await openCalculator(env.browser, env.url, link);
    const shown = await readAnalysis(page);
    assert.deepEqual(shown.fields, { r: "4k7", c: "2n2", cp: "220p", tolR: "1", tolC: "10", tolGain: "2" });
    await setField(page, "tolC", "10");
    await page.waitForFunction((expected) => location.hash === expected, {}, `${workedLink}&r=4k7&c=2n2&cp=220p&tol_r=1&tol_gain=2`);
    await page.close();
});

const designedFields = { r: "5.1 kΩ", c: "2.2 nF", cp: "220 pF", tolR: "5", tolC: "10", tolGain: "0" };
// Waits for the panel to have followed the calculator, as its banner then reads.
async function bannerReads(page, pattern) {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById("analysis-banner").textContent),
                               {}, pattern.source);
}

test("the analysis follows the calculator: no design yet, a Calculate, a cleared calculator", async () => {
    const page = await openCalculator(env.browser, env.url);
    await bannerReads(page, /^No design yet: /);
    await focusField(page, "osc");
    await page.keyboard.type("8");
    await focusField(page, "synr", { replace: true });
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await bannerReads(page, /^$/);
    assert.deepEqual((await readAnalysis(page)).fields, designedFields);
    await focusField(page, "osc");
    await page.keyboard.type("1");
    await bannerReads(page, /^The calculator's inputs have changed: /);
    assert.deepEqual((await readAnalysis(page)).fields, designedFields);
    await page.close();
});

test("Copy Link right after a Calculate carries that design, not the parts before it", async () => {
    const page = await openCalculator(env.browser, env.url, `${workedLink}&r=4k7`);
    await page.evaluate(() => {
        document.getElementById("calculate").click();
        document.getElementById("copy-link").click();
    });
    await page.waitForFunction(() => document.querySelector('[role="status"]').textContent === "Link copied.");
    assert.equal(new URL(await page.evaluate(() => navigator.clipboard.readText())).hash, workedLink);
    await page.close();
});

test("a link whose inputs give no design leaves its parts unused and says so", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    await page.evaluate(() => { location.hash = "#osc=8&synr=60&r=1k&tol_r=1"; });
    await bannerReads(page, /^The calculator's inputs have changed: /);
    assert.deepEqual((await readAnalysis(page)).fields, designedFields);
    assert.equal(await page.$eval('[role="status"]', (status) => status.textContent),
                 "The link's parts and tolerances are not used: its inputs give no design.");
    await page.close();
});

test("until the analysis module is here its controls wait, and it then shows what the calculator did", async () => {
    const { context, page, release } = await openHeldPage(env.browser, "/torvo_analysis.wasm");
    await page.goto(`${env.url}${workedLink}&r=4k7`);
    await page.waitForSelector('form[aria-busy="false"]');
    assert.deepEqual(await page.evaluate(() => [
        document.getElementById("analysis").getAttribute("aria-busy"),
        document.getElementById("finder").getAttribute("aria-busy"),
        document.getElementById("loop-tolR").disabled,
        document.getElementById("finder-bus").disabled,
    ]), ["true", "true", true, true]);
    await focusField(page, "osc");
    await page.keyboard.type("1");  // clears the calculator
    release();
    await page.waitForSelector('#analysis[aria-busy="false"]');
    await bannerReads(page, /^The calculator's inputs have changed: /);
    assert.deepEqual((await readAnalysis(page)).fields, { ...designedFields, r: "4k7" });
    await context.close();
});
