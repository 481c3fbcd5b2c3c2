// The page as assistive technology and the keyboard find it: axe-core finds no violation, every
// control has its name, the form is busy until the core has loaded, and the worked example can
// be entered and calculated from the keyboard alone.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, test } from "node:test";
import { openBrowser, openCalculator, openHeldPage, readCalculator } from "./support/page.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

for (const scheme of ["light", "dark"]) {
    test(`axe-core finds no violation (${scheme})`, async () => {
        const page = await openCalculator(env.browser, env.url, "#osc=8&synr=64");
        await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
        await page.evaluate(axeSource);
        const violations = await page.evaluate(async () => (await window.axe.run()).violations
            .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(", ")}`));
        assert.deepEqual(violations, []);
        await page.close();
    });
}

function flatten(node, into = []) {
    into.push(node);
    for (const child of node.children ?? []) {
        flatten(child, into);
    }
    return into;
}

test("every control has its name, role and value", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8&synr=2");
    const nodes = flatten(await page.accessibility.snapshot({ interestingOnly: false }));
    const described = nodes
        .filter((node) => ["textbox", "radio", "radiogroup", "button"].includes(node.role))
        .map((node) => [node.role, node.name, node.value ?? node.checked ?? "", node.readonly === true]);
    assert.deepEqual(described, [
        ["textbox", "Oscillator Frequency (MHz)", "8", false],
        ["textbox", "CPU Bus Frequency (MHz)", "24.000", true],
        ["textbox", "REFDV", "0", false],
        ["textbox", "SYNR", "2", false],
        ["radiogroup", "Stability Margin", "", false],
        ["radio", "High", false, false],
        ["radio", "Medium", true, false],
        ["radio", "Low", false, false],
        ["radiogroup", "Resistor Series", "", false],
        ["radio", "E24", true, false],
        ["radio", "E12", false, false],
        ["button", "Calculate", "", false],
        ["button", "Copy Link", "", false],
        ["textbox", "Capacitor Cp", "0.22 nF", true],
        ["textbox", "Resistor R", "5100 ohms", true],
        ["textbox", "Capacitor C", "2.2 nF", true],
        ["textbox", "Lock time", "Approximate lock time: 0.2 ms", true],
        // The loop analysis: the parts (in the group "Parts"), tolerances, plots, report and exports.
        ["textbox", "Resistor R", "5.1 kΩ", false],
        ["textbox", "Capacitor C", "2.2 nF", false],
        ["textbox", "Capacitor Cp", "220 pF", false],
        ["button", "Reset to design", "", false],
        ["textbox", "Resistor tolerance (%)", "5", false],
        ["textbox", "Capacitor tolerance (%)", "10", false],
        ["textbox", "Gain tolerance (%)", "0", false],
        ["button", "Download PNG", "", false],
        ["button", "Download PNG", "", false],
        // The lock simulation's settings and plot.
        ["radio", "from power-up", true, false],
        ["radio", "relock from bus", false, false],
        ["textbox", "relock from bus MHz", "", false],
        ["textbox", "Switch window ± %", "0", false],
        ["textbox", "Lock band ± %", "1", false],
        ["button", "Download PNG", "", false],
        // The report's fields, then the exports.
        ["textbox", "Title", "", false],
        ["textbox", "Note", "", false],
        ["textbox", "Date", "", false],
        ["button", "Copy Design", "", false],
        ["button", "Copy as C Header", "", false],
        ["button", "Download JSON", "", false],
        ["button", "Download CSV (response)", "", false],
        ["button", "Download CSV (step)", "", false],
        ["button", "Download JSON (lock)", "", false],
        ["button", "Download CSV (lock)", "", false],
        ["button", "Download report", "", false],
        ["button", "Print report", "", false],
        // The register finder.
        ["textbox", "Bus frequency (MHz)", "", false],
        ["textbox", "Oscillator (MHz)", "8", false],
        ["textbox", "within ± (%)", "0.5", false],
        // The candidates' headings, which sort the table.
        ...["Rank", "Oscillator MHz", "REFDV", "SYNR", "Bus MHz", "Error ppm", "Reference MHz", "VCO MHz", "R", "C",
            "Cp", "Lock time", "Damping", "Phase margin", "Warnings"].map((name) => ["button", name, "", false]),
    ]);
    assert.equal(nodes.filter((node) => node.role === "alert").length, 1);
    await page.close();
});

test("the form is busy and its inputs disabled until the core has loaded", async () => {
    const { context, page, release: releaseCore } = await openHeldPage(env.browser, ".wasm");
    await page.goto(env.url, { waitUntil: "domcontentloaded" });
    const loading = await page.evaluate(() => ({
        busy: document.getElementById("calculator").getAttribute("aria-busy"),
        enabled: [...document.querySelectorAll("input, button")].filter((control) => !control.disabled).length,
    }));
    assert.deepEqual(loading, { busy: "true", enabled: 0 });
    releaseCore();
    await page.waitForSelector('form[aria-busy="false"]');
    await context.close();
});

test("the keyboard alone enters and calculates a design", async () => {
    const page = await openCalculator(env.browser, env.url);
    const keys = async (...names) => { for (const name of names) await page.keyboard.press(name); };
    await keys("Tab");
    await page.keyboard.type("8");
    await keys("Tab", "Tab", "Tab");  // the bus field, REFDV, SYNR (its text selected)
    await page.keyboard.type("2");
    await keys("Tab", "ArrowUp");     // Stability Margin: Medium to High
    await keys("Tab", "ArrowDown");   // Resistor Series: E24 to E12
    await keys("Tab", "Enter");       // Calculate
    const typed = await readCalculator(page);
    const linked = await readCalculator(await openCalculator(env.browser, env.url, "#osc=8&synr=2&margin=high&series=e12"));
    assert.deepEqual(typed.checked, { margin: "high", series: "e12" });
    assert.deepEqual(typed.texts, linked.texts);
    assert.notEqual(typed.texts.r, "");
    await page.close();
});
