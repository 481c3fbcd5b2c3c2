// The calculator on the page: how it opens, the worked example typed and by link, each kind of
// refusal, Enter, option clicks and Copy Link.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { allowClipboard, focusField, openBrowser, openCalculator, readCalculator } from "./support/page.mjs";
import { replay } from "./support/steps.mjs";

let env;
before(async () => {
    env = await openBrowser();
    await allowClipboard(env.browser, env.url);
});
after(() => env?.close());

const workedExample = { r: "5100 ohms", c: "2.2 nF", cp: "0.22 nF", lock: "Approximate lock time: 0.2 ms" };

test("opens as the window does", async () => {
    const page = await openCalculator(env.browser, env.url);
    assert.equal(await page.title(), "Torvo PLL Filter");
    assert.deepEqual(await readCalculator(page), {
        texts: { osc: "", refdv: "0", synr: "0", bus: "", r: "", c: "", cp: "", lock: "" },
        messages: [],
        status: "",
        checked: { margin: "medium", series: "e24" },
    });
    assert.deepEqual(page.failures, []);
    await page.close();
});

test("the worked example typed", async () => {
    const page = await openCalculator(env.browser, env.url);
    await replay(page, {
        name: "worked example",
        steps: [
            { field: "osc", type: "8", expect: { osc: "8", bus: "8.000" } },
            { field: "synr", replace: true, type: "2", expect: { synr: "2", bus: "24.000" } },
            { calculate: true, expect: { bus: "24.000", ...workedExample } },
        ],
    });
    await page.waitForFunction(() => location.hash === "#osc=8&refdv=0&synr=2&margin=medium&series=e24");
    await page.close();
});

test("the worked example by link", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2&margin=medium&series=e24");
    const shown = await readCalculator(page);
    assert.deepEqual(shown.texts, { osc: "8", refdv: "0", synr: "2", bus: "24.000", ...workedExample });
    assert.deepEqual(shown.messages, []);
    await page.close();
});

test("a link changed in the address is opened as one action", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8&synr=2");
    await page.evaluate(() => { location.hash = "#osc=16&synr=1&series=e12"; });
    await page.waitForFunction(() => document.getElementById("synr").value === "1");
    const shown = await readCalculator(page);
    assert.deepEqual(shown.messages, ["Maximum CPU Bus Frequency is 25MHz!"]);
    assert.equal(shown.texts.bus, "32.000");
    assert.deepEqual(shown.checked, { margin: "medium", series: "e12" });
    await page.close();
});

// Each kind of refusal: by the field (nothing changes, no message), by the field's handler, and
// by Calculate. Every case starts from a freshly opened calculator.
const refusals = [
    { name: "a typed letter in REFDV", steps: [
        { field: "refdv", type: "a", expect: { refdv: "0" } }] },
    { name: "a third digit in SYNR", steps: [
        { field: "synr", replace: true, type: "123", expect: { synr: "12" } }] },
    { name: "a seventh character in the oscillator field", steps: [
        { field: "osc", paste: "1234567", expect: { osc: "123456" } },
        { field: "osc", type: "7", expect: { osc: "123456" } }] },
    { name: "REFDV above 15", steps: [
        { field: "osc", type: "8" },
        { field: "refdv", replace: true, type: "16", messages: ["Maximum REFDV value is 15"],
          expect: { refdv: "", bus: "" } }] },
    { name: "SYNR above 63", steps: [
        { field: "synr", replace: true, type: "64", messages: ["Maximum SYNR value is 63"], expect: { synr: "" } }] },
    { name: "a pasted letter in SYNR", steps: [
        { field: "synr", replace: true, paste: "x", messages: ["Enter valid SYNR value"], expect: { synr: "" } }] },
    { name: "a point typed first in the oscillator field", steps: [
        { field: "osc", type: ".", messages: ["Enter valid Oscillator Frequency!"], expect: { osc: "" } }] },
    { name: "a pasted negative oscillator frequency", steps: [
        { field: "osc", paste: "-5", messages: ["Enter valid Oscillator Frequency!"], expect: { osc: "", bus: "" } }] },
    { name: "Calculate without an oscillator frequency", steps: [
        { calculate: true, messages: ["Enter valid Oscillator Frequency!"], expect: { r: "" } }] },
    { name: "Calculate with an empty REFDV", steps: [
        { field: "osc", type: "8" },
        { field: "refdv", backspace: 1, expect: { refdv: "", bus: "" } },
        { calculate: true, messages: ["Enter valid REFDV value!"], expect: { refdv: "" } }] },
    { name: "Calculate over the bus limit", steps: [
        { field: "osc", type: "16" },
        { field: "synr", replace: true, type: "1", expect: { bus: "32.000" } },
        { calculate: true, messages: ["Maximum CPU Bus Frequency is 25MHz!"], expect: { bus: "32.000", r: "" } }] },
];

for (const refusal of refusals) {
    test(`refuses ${refusal.name}`, async () => {
        const page = await openCalculator(env.browser, env.url);
        await replay(page, refusal);
        await page.close();
    });
}

test("Enter in any input field is Calculate, and clicking the checked option clears the results", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8");
    const designed = await readCalculator(page);
    assert.notEqual(designed.texts.r, "");
    for (const field of ["osc", "refdv", "synr"]) {
        await replay(page, { name: "clear", steps: [{ click: "medium", expect: { r: "", c: "", cp: "", lock: "" } }] });
        await focusField(page, field);
        await page.keyboard.press("Enter");
        assert.deepEqual((await readCalculator(page)).texts, designed.texts, field);
    }
    await page.close();
});

test("Copy Link puts the link of the shown inputs on the clipboard", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=4.5&refdv=1&synr=9&margin=low&series=e12");
    await page.click("#copy-link");
    await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== "");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, `${env.url}#osc=4.5&refdv=1&synr=9&margin=low&series=e12`);
    assert.deepEqual((await readCalculator(page)).messages, []);
    await page.close();
});

test("a character typed inside a field goes in at the caret, and the caret stays behind it", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=12");
    await page.focus("#osc");
    await page.evaluate(() => document.getElementById("osc").setSelectionRange(1, 1));
    await page.keyboard.type("5");
    await page.keyboard.type("0");
    const field = await page.evaluate(() => {
        const input = document.getElementById("osc");
        return [input.value, input.selectionStart, input.selectionEnd];
    });
    assert.deepEqual(field, ["1502", 3, 3]);
    await page.close();
});

// A single-line field drops line breaks; the core must compute with the text the field shows.
test("line breaks in a pasted or linked text are dropped, as the field drops them", async () => {
    const pasted = await openCalculator(env.browser, env.url);
    await replay(pasted, {
        name: "paste with line breaks",
        steps: [
            { field: "osc", paste: "1\r\n2", expect: { osc: "12", bus: "12.000" } },
            { field: "osc", type: "3", expect: { osc: "123", bus: "123.000" } },
        ],
    });
    await pasted.close();
    const linked = await openCalculator(env.browser, env.url, "#osc=1%0A2&synr=1%0D");
    const shown = await readCalculator(linked);
    assert.deepEqual([shown.texts.osc, shown.texts.synr, shown.texts.bus], ["12", "1", "24.000"]);
    await linked.close();
});

// Every user action leaves in the alert only its own messages: none here.
const silentActions = [
    { name: "an arrow key in a field", act: async (page) => { await focusField(page, "osc"); await page.keyboard.press("ArrowLeft"); } },
    { name: "a Copy Link click", act: (page) => page.click("#copy-link") },
    { name: "a click beside the controls", act: (page) => page.mouse.click(2, 2) },
    { name: "Tab", act: (page) => page.keyboard.press("Tab") },
];

for (const action of silentActions) {
    test(`${action.name} empties the alert`, async () => {
        const page = await openCalculator(env.browser, env.url);
        await page.click("#calculate");
        assert.deepEqual((await readCalculator(page)).messages, ["Enter valid Oscillator Frequency!"]);
        await action.act(page);
        assert.deepEqual((await readCalculator(page)).messages, [], action.name);
        await page.close();
    });
}

test("Space on the checked option clears the results, as its click does", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2&margin=medium&series=e24");
    assert.equal((await readCalculator(page)).texts.r, workedExample.r);
    await page.focus("#margin-medium");
    await page.keyboard.press("Space");
    const shown = await readCalculator(page);
    assert.deepEqual([shown.texts.r, shown.texts.c, shown.texts.cp, shown.texts.lock], ["", "", "", ""]);
    assert.deepEqual(shown.checked, { margin: "medium", series: "e24" });
    await page.close();
});

// An input method's committed text follows the rules of typed text.
const compositions = [
    { field: "refdv", composed: "a", committed: "ab", expect: { refdv: "0", bus: "8.000" } },
    { field: "synr", composed: "7", committed: "7", expect: { synr: "7", bus: "64.000" } },
    { field: "osc", composed: "x", committed: "", expect: { osc: "8", bus: "8.000" } },
];

for (const composition of compositions) {
    test(`an input method committing “${composition.committed}” in ${composition.field}`, async () => {
        const page = await openCalculator(env.browser, env.url, "#osc=8");
        await focusField(page, composition.field, { replace: true });
        const input = await page.createCDPSession();
        const text = composition.composed;
        await input.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
        await input.send("Input.insertText", { text: composition.committed });
        const shown = await readCalculator(page);
        for (const [key, value] of Object.entries(composition.expect)) {
            assert.equal(shown.texts[key], value, key);
        }
        await page.close();
    });
}
