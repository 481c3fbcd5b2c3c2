// The lock simulation in the loop analysis: its plot's data, its figure, its settings read and
// refused as the core reads them, the link that carries them, a long run that a newer edit
// supersedes, and a long export's progress and Cancel.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, before, test } from "node:test";
import { assertSameWithin, downloaded } from "./support/exports.mjs";
import { openBrowser, openCalculator, repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

const workedLink = "#osc=8&refdv=0&synr=2&margin=medium&series=e24";

// Resolves once the page has shown more than `runs` simulations.
async function shownRuns(page, runs = 0) {
    await page.waitForFunction((count) => window.torvoPage.lockRunsShown().runs > count, {}, runs);
    return page.evaluate(() => window.torvoPage.lockRunsShown().runs);
}

// The lock as shown: a test first waits for the run it reads, or reads at once that none started.
async function readLock(page) {
    return page.evaluate(() => {
        const { lock } = window.torvoPage.charts();
        const row = [...document.querySelectorAll("#figures-body tr")]
            .find((tr) => tr.cells[0].textContent === "Simulated lock time");
        return {
            series: lock.series.map((series) => series.label),
            data: lock.data.map((column) => [...column]),
            modes: [...lock.modes],
            markers: lock.markers.map((marker) => marker.name),
            markersText: document.getElementById("lock-markers").textContent,
            row: [...row.cells].map((cell) => cell.textContent),
            progress: document.getElementById("lock-progress").textContent,
            busy: document.getElementById("lock-figure").getAttribute("aria-busy"),
            settings: {
                relock: document.getElementById("lock-relock").checked,
                ...Object.fromEntries(["fromBus", "switchWindow", "lockBand"].map(
                    (name) => [name, document.getElementById(`lock-${name}`).value])),
            },
            problems: ["fromBus", "switchWindow", "lockBand"].map((name) => document.getElementById(`problem-${name}`).textContent),
        };
    });
}

// Enters the whole text at once, as a paste does.
async function enter(page, id, text) {
    await page.evaluate((fieldId, value) => {
        const input = document.getElementById(fieldId);
        input.value = value;
        input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
    }, id, text);
}

async function relockFrom(page, bus) {
    await page.click("#lock-relock");
    await enter(page, "lock-fromBus", bus);
}

const defaults = { relock: false, fromBus: "", switchWindow: "0", lockBand: "1" };

test("the worked example's lock: the curve from power-up to the 24 MHz target, its band, markers and figure", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    await shownRuns(page);
    const lock = await readLock(page);
    const [times, bus, target, upper, lower] = lock.data;
    assert.deepEqual(lock.series, ["Time", "Bus frequency (MHz)", "target", "+band", "−band"]);
    assert.ok(times.length > 1000 && times.length <= 4000, `${times.length} points`);
    assert.ok(lock.data.every((column) => column.length === times.length));
    assert.ok(times.every((time, index) => index === 0 || time > times[index - 1]), "time goes forward");
    // From power-up the VCO stands still at first; it ends at the target.
    assert.equal(bus[0], 0);
    assert.ok(Math.abs(bus.at(-1) - 24) < 0.01, `${bus.at(-1)}`);
    assert.deepEqual([new Set(target), new Set(upper), new Set(lower)], [new Set([24]), new Set([24.24]), new Set([23.76])]);
    assert.deepEqual([lock.modes[0], lock.modes.at(-1)], [0, 1]);
    assert.deepEqual(lock.markers, ["switch to tracking", "simulated lock time", "calculator's estimate"]);
    assert.match(lock.markersText, /^Target bus 24\.00 MHz ±1 %; switch to tracking at [\d.]+ µs; simulated lock time [\d.]+ µs; calculator's estimate 198\.5 µs; overshoot [\d.e+-]+ MHz \([\d.e+-]+ %\)$/);
    assert.match(lock.row.join("|"), /^Simulated lock time\|[\d.]+ µs\|\|$/);
    assert.deepEqual(lock.settings, defaults);
    assert.equal(await page.$eval("#lock-note", (note) => note.textContent),
                 "The pump switches from acquisition to tracking once and never back.");
    // The readout under the pointer, in the core's words.
    const over = await page.$("#lock-plot .u-over");
    await over.scrollIntoView();
    const box = await over.boundingBox();
    await page.mouse.move(box.x + box.width * 0.9, box.y + box.height / 2);
    assert.match(await page.$eval("#lock-readout", (output) => output.textContent), /^[\d.]+ µs: [\d.]+ MHz, tracking$/);
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("a relock starts the curve at the old bus", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    const runs = await shownRuns(page);
    assert.equal(await page.$eval("#lock-fromBus", (input) => input.disabled), true);
    await relockFrom(page, "16");
    await shownRuns(page, runs);
    const [, bus] = (await readLock(page)).data;
    assert.ok(Math.abs(bus[0] - 16) < 0.5, `starts at ${bus[0]} MHz`);
    await page.close();
});

const refusals = [
    { id: "lock-lockBand", text: "0", problem: "Lock band: “0” must be a percentage above 0 and below 100." },
    { id: "lock-switchWindow", text: "100", problem: "Switch window: “100” must be a percentage from 0 to below 100." },
    { id: "lock-fromBus", text: "30", problem: "Old bus: “30” must be a bus frequency above 0 and at most 25 MHz." },
    { id: "lock-fromBus", text: " ", problem: "Old bus is empty: enter a value." },
];

test("a setting that does not read is marked with its reason and the last simulation stays", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    let runs = await shownRuns(page);
    await relockFrom(page, "16");
    runs = await shownRuns(page, runs);
    const good = await readLock(page);
    for (const refusal of refusals) {
        await enter(page, refusal.id, refusal.text);
        const shown = await readLock(page);
        assert.deepEqual(shown.problems.filter((problem) => problem !== ""), [refusal.problem]);
        assert.equal(await page.$eval(`#${refusal.id}`, (input) => input.getAttribute("aria-invalid")), "true");
        // No run started: the figure is not busy and shows what it showed.
        assert.deepEqual([shown.busy, shown.data, shown.row], ["false", good.data, good.row]);
        assert.equal(await page.evaluate(() => window.torvoPage.lockRunsShown().runs), runs);
        await enter(page, refusal.id, refusal.id === "lock-fromBus" ? "16" : defaults[refusal.id.slice("lock-".length)]);
        runs = await shownRuns(page, runs);
    }
    await page.close();
});

test("a link carries the settings that differ from their defaults", async () => {
    const settings = "&from_bus=16&switch_window=5&lock_tol=0.5";
    const page = await openCalculator(env.browser, env.url, `${workedLink}${settings}`);
    await shownRuns(page);
    const shown = await readLock(page);
    assert.deepEqual(shown.settings, { relock: true, fromBus: "16", switchWindow: "5", lockBand: "0.5" });
    assert.match(shown.markersText, /^Target bus 24\.00 MHz ±0\.5 %/);
    // An edit brings the address up to date; back at the link's values it is the link again.
    await enter(page, "lock-lockBand", "0.6");
    await enter(page, "lock-lockBand", "0.5");
    await page.waitForFunction((expected) => location.hash === expected, {}, `${workedLink}${settings}`);
    await page.click("#lock-power-up");
    await enter(page, "lock-switchWindow", "0");
    await enter(page, "lock-lockBand", "1");
    await page.waitForFunction((expected) => location.hash === expected, {}, workedLink);
    // A link says every setting: one it leaves out is at its default.
    await page.evaluate((fragment) => { location.hash = fragment; }, `${workedLink}${settings}`);
    await page.waitForFunction(() => document.getElementById("lock-relock").checked);
    await page.evaluate((fragment) => { location.hash = fragment; }, `${workedLink}&switch_window=2`);
    await page.waitForFunction(() => document.getElementById("lock-power-up").checked);
    assert.deepEqual((await readLock(page)).settings, { ...defaults, fromBus: "16", switchWindow: "2" });
    await page.close();
});

test("a link's settings that do not read are refused with a notice", async () => {
    const page = await openCalculator(env.browser, env.url, `${workedLink}&from_bus=<b>16</b>&lock_tol=0&switch_window=2`);
    await shownRuns(page);
    const shown = await readLock(page);
    assert.deepEqual(shown.settings, { ...defaults, switchWindow: "2" });
    assert.deepEqual(shown.problems, ["", "", ""]);
    assert.equal(await page.$eval('[role="status"]', (status) => status.textContent), [
        "The link's from_bus is not used. Old bus: “<b>16</b>” must be a bus frequency above 0 and at most 25 MHz.",
        "The link's lock_tol is not used. Lock band: “0” must be a percentage above 0 and below 100.",
    ].join("\n"));
    assert.equal(await page.evaluate(() => document.querySelectorAll("main b").length), 0);
    await page.close();
});

test("a run refused before it starts shows its refusal and hides the plot, with no error, until a run has a curve", async () => {
    // A microfarad puts the default span over the cap on reference periods.
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2&r=10M&c=1u&cp=1p");
    const shown = () => page.evaluate(() => ({
        row: [...[...document.querySelectorAll("#figures-body tr")]
            .find((tr) => tr.cells[0].textContent === "Simulated lock time").cells].map((cell) => cell.textContent),
        hidden: ["lock-plot", "lock-png"].map((id) => document.getElementById(id).hidden),
    }));
    await shownRuns(page);
    assert.deepEqual(await shown(), {
        row: ["Simulated lock time",
              "The default span, 3 × the lock estimate, holds more than 10 million reference periods: give a shorter span.", "", ""],
        hidden: [true, true],
    });
    for (const [id, text] of [["loop-r", "5k1"], ["loop-c", "2.2n"], ["loop-cp", "220p"]]) {
        await enter(page, id, text);
    }
    // Only the last edit's run shows: the others' are superseded or refused. It started as the
    // edit was made, and the figure is busy until it is shown.
    await page.waitForFunction(() => window.torvoPage.charts().lock !== undefined
        && document.getElementById("lock-figure").getAttribute("aria-busy") === "false");
    const { row, hidden } = await shown();
    assert.match(row[1], /^[\d.]+ µs$/);
    assert.deepEqual(hidden, [false, false]);
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("a newer edit supersedes a long run: only the newest result shows", async () => {
    const page = await openCalculator(env.browser, env.url, workedLink);
    const runs = await shownRuns(page);
    const worked = await readLock(page);
    // A microfarad stretches the span to over two million reference periods.
    await enter(page, "loop-c", "1u");
    await page.waitForFunction(() => document.getElementById("lock-progress").textContent.startsWith("Simulating the lock: "));
    assert.equal(await page.evaluate(() => window.torvoPage.lockRunsShown().runs), runs);
    await enter(page, "loop-c", "2.2 nF");
    assert.equal(await shownRuns(page, runs), runs + 1);
    const shown = await readLock(page);
    assert.deepEqual([shown.data, shown.row, shown.progress, shown.busy], [worked.data, worked.row, "", "false"]);
    await page.close();
});

test("a long export shows its progress as the plot's, and Cancel ends it", async () => {
    // A microfarad: a lock run of over two million reference periods, which takes seconds.
    const page = await openCalculator(env.browser, env.url, `${workedLink}&c=1u`);
    await page.click("#download-lock-csv");
    await page.waitForFunction(() => /^Simulating the lock: \d+ %$/.test(document.getElementById("export-progress").textContent));
    const running = () => page.evaluate(() => ({
        status: document.getElementById("status").textContent,
        progress: document.getElementById("export-progress").textContent !== "",
        cancel: !document.getElementById("cancel-export").hidden,
    }));
    assert.deepEqual(await running(), { status: "Simulating the lock for the export…", progress: true, cancel: true });
    await page.click("#cancel-export");
    assert.deepEqual(await running(), { status: "The export was cancelled.", progress: false, cancel: false });
    // The next export has a worker of its own: the worked example's lock, not the cancelled one's.
    await enter(page, "loop-c", "2.2 nF");
    const csv = await downloaded(page, "download-lock-csv");
    assertSameWithin(csv, execFileSync(cli, ["lock", "--csv", "--osc", "8", "--refdv", "0", "--synr", "2"], { encoding: "utf8" }), 1e-9);
    assert.deepEqual(await running(), { status: "", progress: false, cancel: false });
    await page.close();
});
