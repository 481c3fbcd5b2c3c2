// The page's figures in headless Chromium, served locally: what the first view loads
// (gzip-compressed, by kind), navigation to a calculator that takes input (cold cache), a
// keystroke to the new bus text and a Calculate to the results, each a median measured inside
// the page from the event to the DOM update.
//
//   node bench/web/bench.mjs [--site build-web/site] [--loads 20] [--actions 60]

import { readFile } from "node:fs/promises";
import path from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { openBrowser, openCalculator } from "../../web/tests/support/page.mjs";

const { values } = parseArgs({
    options: { site: { type: "string" }, loads: { type: "string" }, actions: { type: "string" } },
});
const site = path.resolve(values.site ?? "build-web/site");
const loads = Number(values.loads ?? 20);
const actions = Number(values.actions ?? 60);

const median = (numbers) => {
    const sorted = [...numbers].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kindOf = (file) => ({ ".wasm": "wasm", ".js": "script", ".css": "styles", ".html": "html" })[path.extname(file)] ?? "other";

const env = await openBrowser({ root: site });
try {
    // Everything the first view requests, each file gzip-compressed.
    const context = await env.browser.createBrowserContext();
    const first = await context.newPage();
    const requested = new Set();
    first.on("requestfinished", (request) => requested.add(new URL(request.url()).pathname));
    await first.goto(env.url);
    await first.waitForSelector('form[aria-busy="false"]');
    await first.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
    const sizes = {};
    for (const file of requested) {
        const name = file === "/" ? "index.html" : file.slice(1);
        const gzipped = gzipSync(await readFile(path.join(site, name)), { level: 9 }).length;
        sizes[kindOf(name)] = (sizes[kindOf(name)] ?? 0) + gzipped;
    }
    const total = Object.values(sizes).reduce((sum, size) => sum + size, 0);

    // Cold loads: a fresh context each time, so no cache and no service worker.
    const ready = [];
    for (let i = 0; i < loads; ++i) {
        const cold = await env.browser.createBrowserContext();
        const page = await cold.newPage();
        await page.goto(env.url);
        await page.waitForSelector('form[aria-busy="false"]');
        ready.push(await page.evaluate(() => performance.getEntriesByName("calculator-ready")[0].startTime));
        await cold.close();
    }

    // Keystrokes and Calculates: a capturing listener on the window runs before the page's own
    // handlers and one on the document after them, in the same task, once the fields hold the
    // new texts.
    const page = await openCalculator(env.browser, env.url, "#osc=8&synr=2");
    await page.evaluate(() => {
        const times = { keystroke: [], calculate: [] };
        window.benchTimes = times;
        let start = 0;
        window.addEventListener("beforeinput", () => { start = performance.now(); }, { capture: true });
        window.addEventListener("click", () => { start = performance.now(); }, { capture: true });
        document.addEventListener("beforeinput", () => {
            times.keystroke.push({ ms: performance.now() - start, shown: document.getElementById("bus").value });
        });
        document.addEventListener("submit", () => {
            times.calculate.push({ ms: performance.now() - start, shown: document.getElementById("r").value });
        });
    });
    const osc = await page.$("#osc");
    for (let i = 0; i < actions; ++i) {
        await osc.click({ count: 3 });
        await page.keyboard.type(`${(i % 9) + 1}`);
        await page.click("#calculate");
    }
    const times = await page.evaluate(() => window.benchTimes);
    if ([...times.keystroke, ...times.calculate].some((time) => time.shown === "")) {
        throw new Error("A measured action did not show its result");
    }
    const figures = {
        gzipBytes: { ...sizes, total },
        firstViewWithin200KiB: total <= 200 * 1024,
        readyMs: median(ready),
        keystrokeMs: median(times.keystroke.map((t) => t.ms)),
        calculateMs: median(times.calculate.map((t) => t.ms)),
    };
    console.log(JSON.stringify(figures, null, 2));
} finally {
    await env.close();
}
