// The page's start however the host serves the calculator's module: compiled while the page is
// parsed, compiled from its bytes when the host gives it another type, a notice when it is
// missing; and never a style or script that the page's Content-Security-Policy refuses.

import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";
import { openBrowser, siteDir } from "./support/page.mjs";

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

const notLoaded = "The calculator could not be loaded. Reload the page to try again.";
const cases = [
    { served: "application/wasm", status: 200, r: "5100 ohms", notice: "" },
    { served: "application/octet-stream", status: 200, r: "5100 ohms", notice: "" },
    { served: "text/plain", status: 404, r: "", notice: notLoaded },
];

for (const { served, status, r, notice } of cases) {
    test(`the calculator's module served as ${served} with status ${status}`, async () => {
        const module = await readFile(path.join(siteDir, "torvo_calculator.wasm"));
        // A context of its own: no service worker from the other tests answers for the network.
        const context = await env.browser.createBrowserContext();
        const page = await context.newPage();
        await page.evaluateOnNewDocument(() => {
            window.refused = [];
            document.addEventListener("securitypolicyviolation", (event) => window.refused.push(event.violatedDirective));
        });
        await page.setRequestInterception(true);
        page.on("request", (request) => request.url().endsWith("/torvo_calculator.wasm")
            ? request.respond({ status, contentType: served, body: status === 200 ? module : "Not found\n" })
            : request.continue());
        await page.goto(`${env.url}#osc=8&synr=2`);
        await page.waitForFunction(() => document.getElementById("calculator").getAttribute("aria-busy") === "false"
            || document.getElementById("status").textContent !== "");
        assert.deepEqual(await page.evaluate(() => ({
            r: document.getElementById("r").value,
            notice: document.getElementById("status").textContent,
            refused: window.refused,
        })), { r, notice, refused: [] });
        await context.close();
    });
}
