// The page's figures in headless Chromium, served locally: what the first view loads until the
// calculator takes input (gzip-compressed, by kind), and what the loop tools load after it, navigation to a calculator that takes input (cold cache), a
// keystroke to the new bus text and a Calculate to the results, each a median measured inside
// the page from the event to the DOM update.
//
// The cold loads alternate with those of a bare page (bare/) that only loads the calculator's
// module: on a busy machine the two medians move together, and their ratio is what the page's
// document and script add to the module's own start-up.
//
//   node bench/web/bench.mjs [--site build-web/site] [--wasm build-web/wasm/web] [--loads 30]
//                            [--actions 60]

import { mkdtemp, readdir, rm, symlink } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { openBrowser, openCalculator } from "../../web/tests/support/page.mjs";
import { gzipSize, median } from "./figures.mjs";

const { values } = parseArgs({
    options: {
        site: { type: "string" }, wasm: { type: "string" }, loads: { type: "string" }, actions: { type: "string" },
    },
});
const site = path.resolve(values.site ?? "build-web/site");
const moduleDir = path.resolve(values.wasm ?? "build-web/wasm/web");
const loads = Number(values.loads ?? 30);
const actions = Number(values.actions ?? 60);

const kindOf = (file) => ({ ".wasm": "wasm", ".js": "script", ".css": "styles", ".html": "html" })[path.extname(file)] ?? "other";

// The site's files, the bare page's and the calculator module's Emscripten loader side by side in
// one root, so that one server serves both pages and both fetch the site's torvo_calculator.wasm.
const root = await mkdtemp(path.join(os.tmpdir(), "torvo-bench-site-"));
const bareDir = path.join(path.dirname(fileURLToPath(import.meta.url)), "bare");
for (const [dir, file] of [...(await readdir(site)).map((file) => [site, file]),
                           ...(await readdir(bareDir)).map((file) => [bareDir, file]),
                           [moduleDir, "torvo_calculator.js"]]) {
    await symlink(path.join(dir, file), path.join(root, file));
}

// Each fresh context opens a window whose own browser interface loads for some hundreds of
// milliseconds; on two shared cores it would slow whichever load it overlaps, so loads wait it out.
const windowSettleMs = 1000;

// A navigation in a fresh context (no cache, no service worker) to the moment its page marks.
async function coldLoad(browser, url) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await new Promise((resolve) => setTimeout(resolve, windowSettleMs));
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName("calculator-ready").length > 0);
    const ready = await page.evaluate(() => performance.getEntriesByName("calculator-ready")[0].startTime);
    await context.close();
    return ready;
}

const env = await openBrowser({ root });
try {
    // Every file the page requests, each gzip-compressed: those that had arrived when the
    // calculator took input are the first view; the loop tools' part follows.
    const context = await env.browser.createBrowserContext();
    const first = await context.newPage();
    await first.goto(env.url);
    await first.waitForSelector('form[aria-busy="false"]');
    await first.waitForSelector('#analysis[aria-busy="false"]');
    const loaded = await first.evaluate(() => {
        const ready = performance.getEntriesByName("calculator-ready")[0].startTime;
        return performance.getEntriesByType("resource").map((entry) => ({
            file: new URL(entry.name).pathname, firstView: entry.responseEnd <= ready,
        }));
    });
    await context.close();
    const sizes = { html: await gzipSize(site, "index.html") };
    const later = {};
    for (const { file, firstView } of loaded) {
        const name = file.slice(1);
        const bucket = firstView ? sizes : later;
        bucket[kindOf(name)] = (bucket[kindOf(name)] ?? 0) + await gzipSize(site, name);
    }
    const sum = (bucket) => Object.values(bucket).reduce((total, size) => total + size, 0);
    const total = sum(sizes);

    // Cold loads of the page and of the bare page in turn, each first every other time.
    const ready = { page: [], bare: [] };
    for (let i = 0; i < loads; ++i) {
        for (const name of i % 2 === 0 ? ["page", "bare"] : ["bare", "page"]) {
            ready[name].push(await coldLoad(env.browser, name === "page" ? env.url : `${env.url}bare.html`));
        }
    }
    const loadAverage = os.loadavg()[0];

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
        await page.keyboard.type(`${(i % 8) + 1}`);  // 1 to 8 MHz: a bus Calculate accepts
        await page.click("#calculate");
    }
    const times = await page.evaluate(() => window.benchTimes);
    if ([...times.keystroke, ...times.calculate].some((time) => time.shown === "")) {
        throw new Error("A measured action did not show its result");
    }
    const figures = {
        firstViewGzipBytes: { ...sizes, total },
        firstViewWithin200KiB: total <= 200 * 1024,
        loopToolsGzipBytes: { ...later, total: sum(later) },
        readyMs: median(ready.page),
        bareReadyMs: median(ready.bare),
        readyRatio: Number((median(ready.page) / median(ready.bare)).toFixed(2)),
        coldLoadsEach: loads,
        loadAverage,
        keystrokeMs: median(times.keystroke.map((t) => t.ms)),
        calculateMs: median(times.calculate.map((t) => t.ms)),
    };
    console.log(JSON.stringify(figures, null, 2));
} finally {
    await env.close();
    await rm(root, { recursive: true, force: true });
}
