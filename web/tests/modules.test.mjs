// The page's two WebAssembly modules as Emscripten wrote them: the calculator's design crosses to
// the analysis module as a plain value, a refusal thrown inside the report code comes back as its
// message while the module goes on working, and the exports that simulate the lock tell its
// progress.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { moduleDir, openBrowser, openModulePage } from "./support/page.mjs";

let env;
before(async () => { env = await openBrowser({ root: moduleDir }); });
after(() => env?.close());

// A page of the modules' origin with both modules and the worked example's design, calculated by
// the calculator's module, as window.worked.
async function openWithWorkedDesign() {
    const page = await openModulePage(env.browser, env.url);
    await page.evaluate(async () => {
        const { default: createTorvoCalculator } = await import("./torvo_calculator.js");
        const { default: createTorvoAnalysis } = await import("./torvo_analysis.js");
        const calculator = await createTorvoCalculator();
        const analysis = await createTorvoAnalysis();
        const form = new calculator.CalculatorForm();
        form.insert(calculator.FormField.osc, "", "8", "", true);
        form.insert(calculator.FormField.synr, "", "2", "", true);
        form.calculate();
        window.worked = { analysis, design: form.shownDesign() };
    });
    return page;
}

test("the analysis module takes the calculator's design and survives a refused export", async () => {
    const page = await openWithWorkedDesign();
    const exported = await page.evaluate(() => {
        const { analysis, design } = window.worked;
        const fields = analysis.designedFields(design);
        const overBus = { ...design, inputs: { ...design.inputs, synr: 60 } };
        return [design, overBus, design].map((shown) => analysis.exportShown(shown, fields, 0, () => {}));
    });
    assert.match(exported[0].text, /^\/\* Clock generator registers/);
    assert.deepEqual(exported[1], { error: "Maximum CPU Bus Frequency is 25MHz! (the bus would be 488.000 MHz)" });
    assert.equal(exported[2].text, exported[0].text);
    await page.close();
});

test("every export that simulates the lock tells its simulation's progress", async () => {
    const page = await openWithWorkedDesign();
    const heard = await page.evaluate(() => {
        const { analysis, design } = window.worked;
        const texts = { ...analysis.designedFields(design), relock: false, fromBus: "", switchWindow: "0", lockBand: "1" };
        const options = { title: "", note: "", date: "", pageUrl: "https://example.org/" };
        const lockCsv = 5;
        const exports = {
            copyDesign: (hear) => analysis.copyDesign(design, hear),
            lockCsv: (hear) => analysis.exportShown(design, texts, lockCsv, hear),
            report: (hear) => analysis.designReport(design, texts, options, hear),
        };
        return Object.fromEntries(Object.entries(exports).map(([name, run]) => {
            const progress = [];
            run((text) => progress.push(text));
            return [name, progress];
        }));
    });
    for (const [name, progress] of Object.entries(heard)) {
        assert.ok(progress.length > 0 && progress.every((text) => /^Simulating the lock: \d+ %$/.test(text)), `${name}: ${progress}`);
    }
    await page.close();
});
