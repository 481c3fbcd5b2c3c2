// The loop analysis and the register finder in headless Chromium, served locally: a part edit to
// new figures, warnings and both plots redrawn; a finder keystroke to the new table, for one
// oscillator and for the standard crystals; the whole page's size. Each time is a median measured
// inside the page from the edit to the end of the drawing it queued (the charts draw in a
// microtask), and, beside it, to the next task, which also holds the browser's own layout and
// paint whenever a frame falls due in between. Last, the worked example's lock: an edit of the
// lock band to its new simulation drawn, the run in the worker and the way there and back
// included (target: under 50 ms); and its design report, from the click on Download report to the
// file handed to the browser, made in its worker with the way there and back (target: under 20 ms).
//
//   node bench/web/analysis_bench.mjs [--site build-web/site] [--edits 60]

import { readdir } from "node:fs/promises";
import path from "node:path";
import { parseArgs } from "node:util";
import { openBrowser, openCalculator } from "../../web/tests/support/page.mjs";
import { gzipSize, median } from "./figures.mjs";

const { values } = parseArgs({ options: { site: { type: "string" }, edits: { type: "string" } } });
const site = path.resolve(values.site ?? "build-web/site");
const edits = Number(values.edits ?? 60);

// Edits the field to each text in turn and times each edit inside the page: {drawn, nextTask}.
// With `statusId`, each edit must have put its own text into that element by the time it is
// drawn: an edit whose work was put off would time nothing.
async function timeEdits(page, id, texts, statusId) {
    const times = await page.evaluate(async (fieldId, list, statusFieldId) => {
        const nextTask = () => new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(0);
        });
        const input = document.getElementById(fieldId);
        const times = [];
        for (const text of list) {
            const start = performance.now();
            input.value = text;
            input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: text.slice(-1) }));
            // Microtasks run in order: this one runs after those the edit queued.
            const drawn = await new Promise((resolve) => queueMicrotask(() => resolve(performance.now() - start)));
            const status = statusFieldId === null ? text : document.getElementById(statusFieldId).textContent;
            if (!status.includes(text)) {
                throw new Error(`The edit to ${text} was not shown at once: ${status}`);
            }
            await nextTask();
            times.push({ drawn, nextTask: performance.now() - start });
        }
        return times;
    }, id, texts, statusId ?? null);
    return { drawn: median(times.map((t) => t.drawn)), nextTask: median(times.map((t) => t.nextTask)) };
}

// Edits the lock band to each text in turn, each time waiting for that edit's simulation to be
// drawn: the median from the edit to the drawing.
async function timeLockEdits(page, texts) {
    const times = await page.evaluate(async (list) => {
        const nextTask = () => new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(0);
        });
        const input = document.getElementById("lock-lockBand");
        const times = [];
        for (const text of list) {
            const { runs } = window.torvoPage.lockRunsShown();
            const start = performance.now();
            input.value = text;
            input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: text.slice(-1) }));
            while (window.torvoPage.lockRunsShown().runs === runs) {
                await nextTask();
            }
            times.push(window.torvoPage.lockRunsShown().drawnAt - start);
        }
        return times;
    }, texts);
    return median(times);
}

// Clicks Download report `times` times, one report after the other: the median from the click to
// the file handed to the browser.
async function timeReportDownloads(page, times) {
    const durations = await page.evaluate(async (count) => {
        const { createObjectURL } = URL;
        const { click } = HTMLAnchorElement.prototype;
        HTMLAnchorElement.prototype.click = () => {};
        const durations = [];
        try {
            for (let i = 0; i < count; i += 1) {
                const made = new Promise((resolve) => {
                    URL.createObjectURL = () => { resolve(performance.now()); return "about:blank"; };
                });
                const start = performance.now();
                document.getElementById("download-report").click();
                durations.push(await made - start);
            }
        } finally {
            URL.createObjectURL = createObjectURL;
            HTMLAnchorElement.prototype.click = click;
        }
        return durations;
    }, times);
    return median(durations);
}

const env = await openBrowser({ root: site });
try {
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2");
    const parts = Array.from({ length: edits }, (_, i) => `${(i % 9) + 1}k${i % 10}`);
    const partEdit = await timeEdits(page, "loop-r", parts);
    // The last part's lock simulation would run in the worker beside the finder's keystrokes.
    await page.waitForSelector('#lock-figure[aria-busy="false"]');

    // The finder starts from the calculator's 8 MHz.
    const targets = Array.from({ length: edits }, (_, i) => `${16 + (i % 9)}`);
    const oneOscillator = await timeEdits(page, "finder-bus", targets, "finder-status");
    await page.click("#finder-any");
    const crystals = await timeEdits(page, "finder-bus", targets, "finder-status");
    const rows = await page.$eval("#candidates", (table) => Number(table.getAttribute("aria-rowcount")) - 1);
    const rowsInPage = await page.$$eval("#candidates-body tr:not(.spacer)", (trs) => trs.length);

    const worked = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2");
    await worked.waitForFunction(() => window.torvoPage.lockRunsShown().runs > 0);
    const bands = Array.from({ length: edits }, (_, i) => `${1 + (i % 5) / 10}`);
    const lockEdit = await timeLockEdits(worked, bands);
    // The first report also starts its worker.
    await timeReportDownloads(worked, 1);
    const report = await timeReportDownloads(worked, 30);

    // The page itself: the document with its styles, every script but the service worker, both
    // WebAssembly modules (not the icons and the manifest, which only installing uses).
    let total = 0;
    const pageFiles = (await readdir(site)).filter((file) =>
        file === "index.html" || file.endsWith(".wasm") ||
        (file.endsWith(".js") && file !== "sw.js"));
    for (const file of pageFiles) {
        total += await gzipSize(site, file);
    }
    console.log(JSON.stringify({
        partEditMs: partEdit,
        finderKeystrokeOneOscillatorMs: oneOscillator,
        finderKeystrokeStandardCrystalsMs: crystals,
        standardCrystalRowsAtLastTarget: rows,
        ofThemInThePage: rowsInPage,
        workedExampleLockEditMs: lockEdit,
        workedExampleLockWithin50ms: lockEdit < 50,
        workedExampleReportMs: report,
        workedExampleReportWithin20ms: report < 20,
        wholePageGzipBytes: total,
        wholePageWithin260KiB: total <= 260 * 1024,
    }, null, 2));
} finally {
    await env.close();
}
