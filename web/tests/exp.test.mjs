// The core's exponential in the browser's build gives the correctly rounded bits of the shared
// table of hard cases (tests/data/exp_cases.json), as the native build does.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { moduleDir, openBrowser, openModulePage, repoDir } from "./support/page.mjs";

const cases = JSON.parse(readFileSync(path.join(repoDir, "tests/data/exp_cases.json"), "utf8"));

let env;
before(async () => { env = await openBrowser({ root: moduleDir }); });
after(() => env?.close());

test("exp gives the correctly rounded bits of every case", async () => {
    const page = await openModulePage(env.browser, env.url);
    const wrong = await page.evaluate(async (table) => {
        const { default: createTorvoCalculator } = await import("./torvo_calculator.js");
        const core = await createTorvoCalculator();
        const view = new DataView(new ArrayBuffer(8));
        return table.filter(({ x, bits }) => {
            view.setFloat64(0, core.exp(Number(x)));
            return view.getBigUint64(0).toString(16).padStart(16, "0") !== bits;
        }).map(({ x }) => x);
    }, cases);
    assert.equal(cases.length > 0, true);
    assert.deepEqual(wrong, []);
    await page.close();
});
