// The page's design report is torvo-pll report's file for the same inputs, with the report's
// fields as its options and the page's own address as its link's; Print report prints that file.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, before, test } from "node:test";
import { downloaded } from "./support/exports.mjs";
import { openBrowser, openCalculator, repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

const hostileTitle = `<img src=x onerror=alert(1)> "Rev 2" & 'draft'`;
const hostileNote = `Second line </textarea><script>alert(1)</script>\n<b>bold?</b> & "quoted" 'single'\n${"long text ".repeat(300)}`;

// Each: the link, the report's fields, and the same inputs as torvo-pll's options (an edited C
// leaves the page's Cp as it was, where torvo-pll would take a tenth of the new C).
const reports = [
    { link: "#osc=8&refdv=0&synr=2", fields: {}, options: ["--osc", "8", "--refdv", "0", "--synr", "2"] },
    { link: "#osc=4&refdv=0&synr=5&margin=low&series=e12&r=4k7&c=10n&tol_r=2&tol_c=5&tol_gain=20&from_bus=16&switch_window=5&lock_tol=0.5",
      fields: { title: "Board B", date: "17 Dec 2026" },
      options: ["--osc", "4", "--refdv", "0", "--synr", "5", "--margin", "low", "--series", "e12", "--r", "4k7",
                "--c", "10n", "--cp", "100p", "--tol-r", "2", "--tol-c", "5", "--tol-gain", "20", "--from-bus", "16",
                "--switch-window", "5", "--tol", "0.5", "--title", "Board B", "--date", "17 Dec 2026"] },
    { link: "#osc=8&refdv=0&synr=2",
      fields: { title: hostileTitle, note: hostileNote, date: "<i>today</i>" },
      options: ["--osc", "8", "--refdv", "0", "--synr", "2", "--title", hostileTitle, "--note", hostileNote,
                "--date", "<i>today</i>"] },
    // A lone surrogate, which a field can hold and UTF-8 cannot, is U+FFFD as torvo-pll reads it.
    { link: "#osc=8&refdv=0&synr=2", fields: { title: "\uD800 lone", note: "end \uDC00" },
      options: ["--osc", "8", "--refdv", "0", "--synr", "2", "--title", "\uFFFD lone", "--note", "end \uFFFD"] },
];

// The fields as a user leaves them: typed in, then the input event.
async function fillReportFields(page, fields) {
    await page.evaluate((texts) => {
        for (const [name, text] of Object.entries(texts)) {
            const field = document.getElementById(`report-${name}`);
            field.value = text;
            field.dispatchEvent(new InputEvent("input", { bubbles: true }));
        }
    }, fields);
}

for (const report of reports) {
    test(`Download report is torvo-pll report's file for ${report.link} with ${Object.keys(report.fields).join(", ") || "no fields"}`, async () => {
        const page = await openCalculator(env.browser, env.url, report.link);
        await fillReportFields(page, report.fields);
        const html = await downloaded(page, "download-report");
        assert.equal(html, execFileSync(cli, ["report", ...report.options, "--page-url", env.url], { encoding: "utf8" }));
        assert.deepEqual(page.failures, []);
        await page.close();
    });
}

// The page's policy admits the report's style by its digest, which the site's build takes from the
// style's file: the report prints with its style applied.
test("Print report prints the report's file, its style applied, in a frame of the page", async () => {
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2");
    await fillReportFields(page, { title: "To print" });
    const expected = await downloaded(page, "download-report");
    const printed = await page.evaluate(() => new Promise((resolve) => {
        const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentWindow");
        Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
            configurable: true,
            get() {
                const shown = frameWindow.get.call(this);
                shown.print = () => resolve({
                    srcdoc: this.srcdoc,
                    title: shown.document.querySelector(".user-title")?.textContent,
                    headingSize: shown.getComputedStyle(shown.document.querySelector("h1")).fontSize,
                });
                return shown;
            },
        });
        document.getElementById("print-report").click();
    }));
    assert.deepEqual(printed, { srcdoc: expected, title: "To print", headingSize: "22.6667px" });
    await page.close();
});
