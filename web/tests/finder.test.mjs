// The register finder's sorting by column heading and its oscillator's start from the calculator,
// as the desktop's finder does both.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, before, test } from "node:test";
import { afterLoopToolsFollow, finderTable, focusField, openBrowser, openCalculator, repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");

let env;
before(async () => {
    env = await openBrowser();
});
after(() => env?.close());

// torvo-pll solve's candidates, in the solver's ranking: for 8 MHz, or for any standard crystal.
function solved(bus, oscillator = ["--osc", "8"]) {
    const output = execFileSync(cli, ["solve", "--json", ...oscillator, "--bus", bus, "--within", "0.5", "--top", "100000"],
                                { encoding: "utf8" });
    return JSON.parse(output).candidates;
}

// The solver's ranking sorted stably by a number, so that equal values keep their ranks.
function sortedPairs(candidates, value, descending) {
    const sign = descending ? -1 : 1;
    return [...candidates].sort((a, b) => sign * (value(a) - value(b))).map((c) => `${c.refdv}/${c.synr}`);
}

async function shownPairs(page) {
    return page.$$eval("#candidates-body tr:not(.spacer)", (rows) => rows.map((row) => `${row.cells[2].textContent}/${row.cells[3].textContent}`));
}

async function sortState(page) {
    return page.$$eval("#candidates-head th", (headings) => headings
        .filter((heading) => heading.hasAttribute("aria-sort"))
        .map((heading) => [heading.textContent, heading.getAttribute("aria-sort")]));
}

async function retypeFinderField(page, id, text) {
    await focusField(page, id, { replace: true });
    await page.keyboard.type(text);
}

// The capacitors are few preferred values, so many rows tie: they keep the solver's ranking.
test("a heading sorts by the numbers behind the texts, again reverses, and the order survives a new solve", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8");
    await page.type("#finder-bus", "24");
    const capacitance = (candidate) => candidate.design.c_farads;
    const ranked = solved("24");
    await finderTable(page, "24", ranked.length);
    assert.deepEqual(await sortState(page), [["#", "ascending"]]);
    assert.deepEqual(await shownPairs(page), sortedPairs(ranked, () => 0, false));

    await page.click("#candidates-head th:nth-child(10) button");
    assert.deepEqual(await sortState(page), [["C", "ascending"]]);
    assert.deepEqual(await shownPairs(page), sortedPairs(ranked, capacitance, false));

    await page.focus("#candidates-head th:nth-child(10) button");
    await page.keyboard.press("Enter");
    assert.deepEqual(await sortState(page), [["C", "descending"]]);
    assert.deepEqual(await shownPairs(page), sortedPairs(ranked, capacitance, true));

    await retypeFinderField(page, "finder-bus", "16");
    const ranked16 = solved("16");
    await finderTable(page, "16", ranked16.length);
    assert.deepEqual(await sortState(page), [["C", "descending"]]);
    assert.deepEqual(await shownPairs(page), sortedPairs(ranked16, capacitance, true));
    const ranks = await page.$$eval("#candidates-body tr:not(.spacer)", (rows) => rows.map((row) => row.cells[0].textContent));
    const useLabels = await page.$$eval("#candidates-body button", (buttons) => buttons.map((b) => b.getAttribute("aria-label")));
    assert.deepEqual(useLabels, ranks.map((rank) => `Use row ${rank}`));
    await page.close();
});

// The finder's oscillator as shown, or, given the expected state as JSON, whether it shows that;
// run in the page.
function finderOscillatorState(expected) {
    const state = {
        osc: document.getElementById("finder-osc").value,
        anyCrystal: document.getElementById("finder-any").checked,
        oscDisabled: document.getElementById("finder-osc").disabled,
    };
    return expected === undefined ? state : JSON.stringify(state) === expected;
}

async function finderOscillator(page) {
    return page.evaluate(finderOscillatorState);
}

// Waits for the finder's oscillator to be as given.
async function finderOscillatorIs(page, shown) {
    await page.waitForFunction(finderOscillatorState, {}, JSON.stringify(shown));
}

const starts = [
    { link: "", shown: { osc: "", anyCrystal: true, oscDisabled: true } },
    { link: "#osc=8&refdv=0&synr=2", shown: { osc: "8", anyCrystal: false, oscDisabled: false } },
    { link: "#osc=14.318", shown: { osc: "14.318", anyCrystal: false, oscDisabled: false } },
];

for (const start of starts) {
    test(`the finder's oscillator starts from the calculator's for "${start.link}"`, async () => {
        const page = await openCalculator(env.browser, env.url, start.link);
        assert.deepEqual(await finderOscillator(page), start.shown);
        await page.close();
    });
}

test("the finder's oscillator follows the calculator's until the finder is edited", async () => {
    const page = await openCalculator(env.browser, env.url);
    await focusField(page, "osc");
    await page.keyboard.type("16");
    await finderOscillatorIs(page, { osc: "16", anyCrystal: false, oscDisabled: false });
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await finderOscillatorIs(page, { osc: "", anyCrystal: true, oscDisabled: true });

    await page.type("#finder-bus", "24");
    await focusField(page, "osc");
    await page.keyboard.type("8");
    // That the finder does NOT follow has no state to wait for: the check comes once the loop
    // tools have followed the calculator's keystroke.
    await afterLoopToolsFollow(page);
    assert.deepEqual(await finderOscillator(page), { osc: "", anyCrystal: true, oscDisabled: true });
    await page.close();
});

// The rows in the page: rank, REFDV/SYNR and place in the whole table.
async function rowsInPage(page) {
    return page.$$eval("#candidates-body tr:not(.spacer)", (rows) => rows.map((row) => ({
        rank: row.cells[0].textContent,
        pair: `${row.cells[2].textContent}/${row.cells[3].textContent}`,
        rowIndex: row.getAttribute("aria-rowindex"),
    })));
}

// Waits for the rows in the page to follow the box's scroll, which they do in the frame after it:
// for them to start at the table's first row, to end at its last, to fill the view down to its
// bottom, or to go on past the row with the focus.
async function rowsInPageReach(page, place) {
    await page.waitForFunction((where) => {
        const rows = document.querySelectorAll("#candidates-body tr:not(.spacer)");
        const last = rows[rows.length - 1];
        switch (where) {
        case "first row":
            return rows[0]?.getAttribute("aria-rowindex") === "2";
        case "last row":
            return last?.getAttribute("aria-rowindex") === document.getElementById("candidates").getAttribute("aria-rowcount");
        case "view":
            return last !== undefined
                && last.getBoundingClientRect().bottom >= document.getElementById("candidates-scroll").getBoundingClientRect().bottom;
        default: {
            const next = document.activeElement.closest("tr")?.nextElementSibling;
            return next instanceof HTMLTableRowElement && !next.classList.contains("spacer");
        }
        }
    }, {}, place);
}

test("a long table has the rows near its view in the page, and scrolling or Tab brings the others", async () => {
    const page = await openCalculator(env.browser, env.url);  // any standard crystal
    await page.type("#finder-bus", "24");
    const ranked = solved("24", []);
    await finderTable(page, "24", ranked.length);
    const expected = ranked.map((c, index) => ({ rank: `${index + 1}`, pair: `${c.refdv}/${c.synr}`, rowIndex: `${index + 2}` }));
    assert.equal(await page.$eval("#candidates", (table) => table.getAttribute("aria-rowcount")), `${ranked.length + 1}`);
    const top = await rowsInPage(page);
    assert.ok(top.length > 0 && top.length < ranked.length, `${top.length} of ${ranked.length} rows in the page`);
    assert.deepEqual(top, expected.slice(0, top.length));

    await page.$eval("#candidates-scroll", (box) => { box.scrollTop = box.scrollHeight; });
    await rowsInPageReach(page, "last row");
    const bottom = await rowsInPage(page);
    assert.deepEqual(bottom, expected.slice(-bottom.length));

    // Back at the top, Tab goes from one Use to the next past the rows first in the page.
    await page.$eval("#candidates-scroll", (box) => { box.scrollTop = 0; });
    await rowsInPageReach(page, "first row");
    await page.focus("#candidates-body button");
    for (let i = 0; i < top.length; ++i) {
        await page.keyboard.press("Tab");
        await rowsInPageReach(page, "the row after the focus");
    }
    const focusedRow = await page.evaluate(() => Number(document.activeElement.closest("tr")?.getAttribute("aria-rowindex")));
    assert.ok(focusedRow > Number(top.at(-1).rowIndex), `focus on row ${focusedRow}`);

    // A sort orders all the rows, not only those in the page.
    await page.$eval("#candidates-scroll", (box) => { box.scrollTop = 0; });
    await page.click("#candidates-head th:nth-child(10) button");
    await rowsInPageReach(page, "first row");
    const sorted = (await rowsInPage(page)).map((row) => row.pair);
    assert.deepEqual(sorted, sortedPairs(ranked, (candidate) => candidate.design.c_farads, false).slice(0, sorted.length));
    await page.close();
});

test("a focused Use keeps its row while the box scrolls, and fewer rows fill the view at once", async () => {
    const page = await openCalculator(env.browser, env.url);  // any standard crystal
    await page.type("#finder-bus", "24");
    await finderTable(page, "24", solved("24", []).length);
    await page.focus("#candidates-body button");
    const focused = () => page.evaluate(() => document.activeElement.getAttribute("aria-label"));
    const label = await focused();
    for (let i = 0; i < 3; ++i) {
        await page.keyboard.press("PageDown");
    }
    // Far enough for the focused first row to be out of the window but for the focus.
    await page.waitForFunction(() => document.getElementById("candidates-scroll").scrollTop > 800);
    await rowsInPageReach(page, "view");
    assert.equal(await focused(), label);

    await page.evaluate(() => document.activeElement.blur());
    await page.$eval("#candidates-scroll", (box) => { box.scrollTop = box.scrollHeight; });
    await rowsInPageReach(page, "last row");
    // What the next frame shows: the table as the solve's own task leaves it.
    const { count, lastRowIndex } = await page.evaluate(() => new Promise((resolve) => {
        const table = document.getElementById("candidates");
        new MutationObserver(() => {
            const rows = document.querySelectorAll("#candidates-body tr:not(.spacer)");
            resolve({
                count: Number(table.getAttribute("aria-rowcount")) - 1,
                lastRowIndex: rows[rows.length - 1]?.getAttribute("aria-rowindex"),
            });
        }).observe(table, { attributeFilter: ["aria-rowcount"] });
        const bus = document.getElementById("finder-bus");
        bus.value = "11";  // 39 rows, where the box was scrolled past the 120th
        bus.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: "1" }));
    }));
    assert.ok(count > 0);
    assert.equal(lastRowIndex, `${count + 1}`);
    await page.close();
});
