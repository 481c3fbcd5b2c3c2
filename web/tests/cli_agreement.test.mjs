// The page shows the command line's texts for the same inputs: one core, one set of texts; and
// its lock downloads are torvo-pll lock's output.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, before, test } from "node:test";
import { assertSameWithin, downloaded } from "./support/exports.mjs";
import { openBrowser, openCalculator, readCalculator, repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

// Inputs across the margins, series and dividers, with fractional and exponent oscillator texts
// and a bus of exactly the limit.
const designs = [
    { osc: "8", refdv: "0", synr: "2", margin: "medium", series: "e24" },
    { osc: "8", refdv: "0", synr: "2", margin: "low", series: "e12" },
    { osc: "16", refdv: "1", synr: "2", margin: "high", series: "e24" },
    { osc: "4", refdv: "0", synr: "5", margin: "high", series: "e12" },
    { osc: "14.745", refdv: "3", synr: "5", margin: "low", series: "e24" },
    { osc: "1e1", refdv: "1", synr: "4", margin: "medium", series: "e12" },
    { osc: "3.6864", refdv: "0", synr: "5", margin: "medium", series: "e24" },
    { osc: "25", refdv: "15", synr: "15", margin: "low", series: "e24" },
    { osc: "7.3728", refdv: "7", synr: "20", margin: "high", series: "e24" },
    { osc: "0.5", refdv: "0", synr: "49", margin: "medium", series: "e12" },
];

for (const design of designs) {
    const fragment = `#${Object.entries(design).map(([key, value]) => `${key}=${encodeURIComponent(value)}`).join("&")}`;
    test(`the command line's texts for ${fragment}`, async () => {
        const report = JSON.parse(execFileSync(cli, [
            "design", "--json", "--osc", design.osc, "--refdv", design.refdv, "--synr", design.synr,
            "--margin", design.margin, "--series", design.series,
        ], { encoding: "utf8" }));
        const page = await openCalculator(env.browser, env.url, fragment);
        const shown = await readCalculator(page);
        assert.deepEqual(shown.messages, []);
        const { bus, r, c, cp, lock } = shown.texts;
        assert.deepEqual({ bus, r, c, cp, lock }, {
            bus: report.texts.bus, r: report.texts.r, c: report.texts.c, cp: report.texts.cp, lock: report.texts.lock_time,
        });
        await page.close();
    });
}

// The worked example from power-up, and a relock with an edited part and every setting.
const lockCases = [
    { link: "#osc=8&refdv=0&synr=2&margin=medium&series=e24", options: ["--osc", "8", "--refdv", "0", "--synr", "2"] },
    { link: "#osc=4&refdv=0&synr=5&margin=low&series=e12&r=4k7&from_bus=16&switch_window=5&lock_tol=0.5",
      options: ["--osc", "4", "--refdv", "0", "--synr", "5", "--margin", "low", "--series", "e12", "--r", "4k7",
                "--from-bus", "16", "--switch-window", "5", "--tol", "0.5"] },
];

// The design is the command line's bytes; the simulation steps with the platform's exp, expm1 and
// log, so its numbers agree to 1e-9.
for (const c of lockCases) {
    test(`the lock downloads are torvo-pll lock's output for ${c.link}`, async () => {
        const page = await openCalculator(env.browser, env.url, c.link);
        const json = await downloaded(page, "download-lock-json");
        const expected = execFileSync(cli, ["lock", "--json", "--trajectory", ...c.options], { encoding: "utf8" });
        const simulatedAt = expected.indexOf('"parameters":');
        assert.equal(json.slice(0, simulatedAt), expected.slice(0, simulatedAt));
        assertSameWithin(json.slice(simulatedAt), expected.slice(simulatedAt), 1e-9);
        assertSameWithin(await downloaded(page, "download-lock-csv"),
                         execFileSync(cli, ["lock", "--csv", ...c.options], { encoding: "utf8" }), 1e-9);
        await page.close();
    });
}
