// Links from outside: what they may set goes through the calculator's rules, what they may not
// is named in the status region, and nothing in them is ever markup or script.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openBrowser, openCalculator, readCalculator } from "./support/page.mjs";

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

const opened = { osc: "", refdv: "0", synr: "0", bus: "", r: "", c: "", cp: "", lock: "" };
const designed8 = { osc: "8", refdv: "0", synr: "2", bus: "24.000", r: "5100 ohms", c: "2.2 nF", cp: "0.22 nF",
                    lock: "Approximate lock time: 0.2 ms" };
const noOsc = ["Enter valid Oscillator Frequency!"];

const links = [
    { name: "markup too long for the field", fragment: "#osc=<img src=x onerror=window.pwned=1>&synr=2",
      texts: { ...opened, synr: "2" }, messages: noOsc, status: /osc is not used: it is longer than 6/ },
    // Pasted, refused by the field's rules, and refused again by Calculate.
    { name: "short markup, taken as text", fragment: "#osc=<b>8&refdv=0&synr=2",
      texts: { ...opened, synr: "2" }, messages: [...noOsc, ...noOsc], status: /^$/ },
    { name: "percent-encoded markup", fragment: "#osc=%3Cb%3E8&synr=2",
      texts: { ...opened, synr: "2" }, messages: [...noOsc, ...noOsc], status: /^$/ },
    { name: "a very long value", fragment: `#osc=8&synr=2&refdv=${"9".repeat(100000)}`,
      texts: designed8, messages: [], status: /refdv is not used: it is longer than 2/ },
    { name: "broken percent-encoding", fragment: "#osc=%E0%A4%A&synr=2",
      texts: { ...opened, synr: "2" }, messages: noOsc, status: /percent-encoding is broken/ },
    { name: "an unknown key", fragment: "#osc=8&synr=2&<script>window.pwned=1</script>=1",
      texts: designed8, messages: [], status: /key “<script>window\.pwned” is not used/ },
    { name: "an unknown option", fragment: "#osc=8&synr=2&margin=<i>huge</i>&series=e12",
      texts: { ...designed8, r: "5600 ohms", lock: "Approximate lock time: 0.3 ms" }, messages: [], status: /margin “<i>huge<\/i>” is not used/ },
    { name: "a repeated key", fragment: "#osc=8&synr=2&synr=63",
      texts: designed8, messages: [], status: /second “synr” is not used/ },
];

for (const link of links) {
    test(`a link with ${link.name}`, async () => {
        const page = await openCalculator(env.browser, env.url, link.fragment);
        let dialogs = 0;
        page.on("dialog", async (dialog) => { ++dialogs; await dialog.dismiss(); });
        const shown = await readCalculator(page);
        assert.deepEqual(shown.texts, link.texts);
        assert.deepEqual(shown.messages, link.messages);
        assert.match(shown.status, link.status);
        const injected = await page.evaluate(() => ({
            pwned: "pwned" in window,
            elements: document.querySelectorAll("img, b, i, main script").length,
        }));
        assert.deepEqual(injected, { pwned: false, elements: 0 });
        assert.equal(dialogs, 0);
        assert.deepEqual(page.failures, []);
        await page.close();
    });
}
