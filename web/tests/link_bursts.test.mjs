// Links opened one after another faster than the page applies them: bursts of fragment changes,
// random but seeded, with the loop tools loaded and while their module is still on its way. The
// page must end showing the last link (its fields, options and results, and the address
// itself), never one before it.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openBrowser, openCalculator, openHeldPage } from "./support/page.mjs";

// Links as the page writes them, so that the address stays as opened: each gives a design, and
// they differ in every input, part and setting they carry.
const links = [
    "#osc=8&refdv=0&synr=2&margin=medium&series=e24",
    "#osc=16&refdv=1&synr=2&margin=high&series=e12&r=10k&c=4n7&cp=470p&tol_r=1&tol_c=2.5&tol_gain=3",
    "#osc=14.318&refdv=3&synr=5&margin=low&series=e24&r=4k7",
    "#osc=4&refdv=0&synr=5&margin=low&series=e12&r=4k7&c=10n&tol_r=2&tol_c=5&tol_gain=20&from_bus=16&switch_window=5&lock_tol=0.5",
    "#osc=8&refdv=0&synr=2&margin=high&series=e12&from_bus=12",
    "#osc=10&refdv=1&synr=3&margin=medium&series=e24&c=3n3&lock_tol=2",
];

// Everything the page shows of a link, or, given the expected state as JSON, whether it shows
// exactly that; run in the page.
function shown(expected) {
    const value = (id) => document.getElementById(id).value;
    const text = (id) => document.getElementById(id).textContent;
    const state = {
        address: location.hash,
        calculator: ["osc", "refdv", "synr", "bus", "r", "c", "cp", "lock"].map(value),
        options: [...document.querySelectorAll("input[name=margin]:checked, input[name=series]:checked")].map((input) => input.value),
        notices: ["messages", "status", "analysis-banner", "analysis-design"].map(text),
        loop: ["r", "c", "cp", "tolR", "tolC", "tolGain"].map((name) => value(`loop-${name}`)),
        // The old bus only while the loop relocks: from power-up its field keeps, disabled, the
        // last bus typed or linked.
        lock: [document.getElementById("lock-relock").checked && value("lock-fromBus"), value("lock-switchWindow"), value("lock-lockBand")],
        figures: [...document.querySelectorAll("#figures-body tr")].map((row) => [...row.cells].map((cell) => cell.textContent)),
        warnings: [...document.querySelectorAll("#warnings li")].map((item) => item.dataset.code),
        markers: ["bode-markers", "step-markers", "lock-markers", "lock-progress"].map(text),
        lockBusy: document.getElementById("lock-figure").getAttribute("aria-busy"),
    };
    return expected === undefined ? state : JSON.stringify(state) === expected;
}

let env;
// What each link shows when it is the only one opened: a fresh page, once its lock run is shown.
const expected = new Map();
before(async () => {
    env = await openBrowser();
    for (const link of links) {
        const page = await openCalculator(env.browser, env.url, link);
        await page.waitForFunction(() => window.torvoPage.lockRunsShown().runs > 0
            && document.getElementById("lock-figure").getAttribute("aria-busy") === "false");
        const state = await page.evaluate(shown);
        assert.equal(state.address, link, "the link is as the page writes it");
        expected.set(link, JSON.stringify(state));
        await page.close();
    }
});
after(() => env?.close());

// A small seeded generator (mulberry32): the same bursts on every run.
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = Math.imul(state ^ (state >>> 15), 1 | state);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
    };
}

// 1 to 4 changes, each followed by a gap of 0 to 30 ms: mostly a link opened, else Back or
// Forward where there is an entry to go to; after some of them the page is held up for up to
// 200 ms, as a loaded machine or a long analysis holds it. `history` follows the page's session
// history: its entries' links and the one on show.
function burst(next, history) {
    return Array.from({ length: 1 + Math.floor(next() * 4) }, () => {
        const kind = next();
        let change;
        if (kind < 0.15 && history.at > 0) {
            change = { go: -1 };
        } else if (kind < 0.3 && history.at < history.entries.length - 1) {
            change = { go: 1 };
        } else {
            change = { link: links[Math.floor(next() * links.length)] };
        }
        if (change.go !== undefined) {
            history.at += change.go;
        } else if (change.link !== history.entries[history.at]) {
            // Opening the link on show is no navigation at all.
            history.entries.splice(history.at + 1, Infinity, change.link);
            history.at += 1;
        }
        return {
            ...change,
            gapMs: Math.floor(next() * 31),
            busyMs: next() < 0.5 ? 0 : Math.floor(next() * 201),
            shows: history.entries[history.at],
        };
    });
}

// The changes made in the page, as a user pastes links into the address bar and goes Back and
// Forward.
function changeInTurn(page, steps) {
    return page.evaluate(async (changes) => {
        for (const { link, go, gapMs, busyMs } of changes) {
            if (link !== undefined) {
                location.hash = link;
            } else {
                // The address is the entry's once the browser has gone there; the hashchange follows.
                const moved = new Promise((resolve) => window.addEventListener("popstate", resolve, { once: true }));
                history.go(go);
                await moved;
            }
            // In a task of its own, after the change's: the page's timers fall due meanwhile and
            // run when it ends.
            setTimeout(() => {
                const end = performance.now() + busyMs;
                while (performance.now() < end) { /* held up */ }
            });
            await new Promise((resolve) => setTimeout(resolve, gapMs));
        }
    }, steps);
}

const described = (step) => `${step.link ?? (step.go < 0 ? "Back" : "Forward")} (+${step.gapMs} ms, held ${step.busyMs} ms)`;

// Waits, with the generous limit of every wait, for the page to show exactly the link of the
// burst's end; on failure names the link the page shows instead.
async function assertShowsLast(page, steps, where) {
    const last = steps.at(-1).shows;
    try {
        await page.waitForFunction(shown, {}, expected.get(last));
    } catch (error) {
        const state = JSON.stringify(await page.evaluate(shown));
        const older = links.find((link) => expected.get(link) === state);
        assert.fail(`${where}: after ${steps.map(described).join(", ")} the page shows `
            + `${older === undefined ? `no link but ${state}` : `the link ${older}`}, not ${last} (${error.message})`);
    }
}

test("with the loop tools loaded, the page ends every burst of links, Back and Forward showing the last", async () => {
    const next = random(20240611);
    const page = await openCalculator(env.browser, env.url, links[0]);
    const history = { entries: [links[0]], at: 0 };
    for (let index = 0; index < 16; ++index) {
        const steps = burst(next, history);
        await changeInTurn(page, steps);
        await assertShowsLast(page, steps, `burst ${index + 1}`);
    }
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("while the loop tools' module is on its way, the page ends a burst of links showing the last", async () => {
    const next = random(7);
    for (let index = 0; index < 8; ++index) {
        const { context, page, release } = await openHeldPage(env.browser, "/torvo_analysis.wasm");
        await page.goto(`${env.url}${links[0]}`);
        await page.waitForSelector('form[aria-busy="false"]');
        // The module arrives while the burst goes on, or after it.
        const steps = burst(next, { entries: [links[0]], at: 0 });
        const during = next() < 0.5;
        if (during) {
            release();
        }
        await changeInTurn(page, steps);
        release();
        await assertShowsLast(page, steps, `page ${index + 1}, module released ${during ? "during" : "after"} the burst`);
        await context.close();
    }
});
