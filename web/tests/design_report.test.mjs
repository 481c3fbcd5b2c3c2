// torvo-pll report's file as a browser and a printer take it: valid HTML, and two pages on A4
// and on Letter, for the worked example and for a report with other parts and the user's texts.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { HtmlValidate } from "html-validate";
import { repoDir } from "./support/page.mjs";

const cli = process.env.TORVO_CLI ?? path.join(repoDir, "build/cli/torvo-pll");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const dir = mkdtempSync(path.join(os.tmpdir(), "torvo-report-"));
after(() => rmSync(dir, { recursive: true, force: true }));

const reports = {
    "the worked example": ["--osc", "8", "--refdv", "0", "--synr", "2"],
    "a relock of other parts with the user's texts": [
        "--osc", "14.7456", "--refdv", "3", "--synr", "5", "--margin", "low", "--series", "e12",
        "--r", "4k7", "--c", "3n3", "--tol-gain", "20", "--from-bus", "8", "--tol", "0.5",
        "--title", "Board B <rev 2> & \"draft\"", "--note", "Checked on the bench.\n</p><script>x</script>",
        "--date", "17 Dec 2026", "--page-url", "https://example.org/pll/?a=1&b='2'",
    ],
};

// Chromium prints on Letter unless the page names a size; A4 is asked for as a printer would.
function pagesPrinted(html, name, size) {
    const file = path.join(dir, `${name}.html`);
    writeFileSync(file, size ? html.replace("</style>", `@page { size: ${size}; }</style>`) : html);
    const pdf = path.join(dir, `${name}.pdf`);
    execFileSync(chromium, ["--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
        `--print-to-pdf=${pdf}`, file], { stdio: "ignore" });
    const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
    return Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
}

for (const [name, args] of Object.entries(reports)) {
    const html = execFileSync(cli, ["report", ...args], { encoding: "utf8" });
    const slug = name.replaceAll(" ", "-");

    test(`${name}: valid HTML`, async () => {
        const validator = new HtmlValidate({ extends: ["html-validate:recommended"] });
        const result = await validator.validateString(html);
        const messages = result.results.flatMap((file) => file.messages.map((m) => `${m.line}: ${m.ruleId} ${m.message}`));
        assert.deepEqual(messages, []);
    });

    for (const size of ["A4", undefined]) {
        test(`${name}: two pages of ${size ?? "Letter"}`, () => {
            assert.equal(pagesPrinted(html, `${slug}-${size ?? "letter"}`, size), 2);
        });
    }
}
