// The page's two WebAssembly modules as Emscripten wrote them: the calculator's design crosses to
// the analysis module as a plain value, and a refusal thrown inside the report code comes back as
// its message while the module goes on working.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { moduleDir, openBrowser, openModulePage } from "./support/page.mjs";

let env;
before(async () => { env = await openBrowser({ root: moduleDir }); });
after(() => env?.close());

test("the analysis module takes the calculator's design and survives a refused export", async () => {
    const page = await openModulePage(env.browser, env.url);
    const exported = await page.evaluate(async () => {
        const { default: createTorvoCalculator } = await import("./torvo_calculator.js");
        const { default: createTorvoAnalysis } = await import("./torvo_analysis.js");
        const calculator = await createTorvoCalculator();
        const analysis = await createTorvoAnalysis();
        const form = new calculator.CalculatorForm();
        form.insert(calculator.FormField.osc, "", "8", "", true);
        form.insert(calculator.FormField.synr, "", "2", "", true);
        form.calculate();
        const design = form.shownDesign();
        const fields = analysis.designedFields(design);
        const overBus = { ...design, inputs: { ...design.inputs, synr: 60 } };
        return [design, overBus, design].map((shown) => analysis.exportShown(shown, fields, 0));
    });
    assert.match(exported[0].text, /^\/\* Clock generator registers/);
    assert.deepEqual(exported[1], { error: "Maximum CPU Bus Frequency is 25MHz! (the bus would be 488.000 MHz)" });
    assert.equal(exported[2].text, exported[0].text);
    await page.close();
});
