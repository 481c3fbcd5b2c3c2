// The page with the worked design, as docs/web.png shows it: headless Chromium at a desktop
// width, light scheme, the calculator with the loop analysis (its lock simulation drawn) beside it
// and the register finder's candidates for 24 MHz below.
//
//   node web/tools/screenshot.mjs --site build-web/site --out docs/web.png [--width 1400] [--scheme light]

import { parseArgs } from "node:util";
import { openBrowser, openCalculator, settled } from "../tests/support/page.mjs";

const { values } = parseArgs({
    options: {
        site: { type: "string" }, out: { type: "string" }, width: { type: "string" }, scheme: { type: "string" },
    },
});
const env = await openBrowser(values.site === undefined ? {} : { root: values.site });
try {
    const page = await openCalculator(env.browser, env.url, "#osc=8&refdv=0&synr=2&margin=medium&series=e24");
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: values.scheme ?? "light" }]);
    await page.setViewport({ width: Number(values.width ?? 1400), height: 900, deviceScaleFactor: 1 });
    await page.type("#finder-bus", "24");
    await page.evaluate(() => document.activeElement?.blur());
    await settled(page);
    await page.waitForFunction(() => window.torvoPage.lockRunsShown().runs > 0);
    const main = await page.$("main");
    await main.screenshot({ path: values.out ?? "docs/web.png" });
    console.log(`wrote ${values.out ?? "docs/web.png"}`);
} finally {
    await env.close();
}
