// Offline and installable: after the first visit the service worker answers with the network gone,
// and the browser finds the page installable (manifest, icons, worker).

import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openBrowser, openCalculator, readCalculator } from "./support/page.mjs";

let env;
before(async () => { env = await openBrowser(); });
after(() => env?.close());

async function waitForWorker(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (navigator.serviceWorker.controller === null) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
        }
    });
}

test("installable, with icons of 192 and 512 pixels", async () => {
    const page = await openCalculator(env.browser, env.url);
    await waitForWorker(page);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const sizes = await page.evaluate(async () => {
        const manifest = await (await fetch("manifest.webmanifest")).json();
        return Promise.all(manifest.icons.map(async (icon) => {
            const image = await createImageBitmap(await (await fetch(icon.src)).blob());
            return `${icon.sizes} ${image.width}x${image.height}`;
        }));
    });
    assert.deepEqual(sizes, ["192x192 192x192", "512x512 512x512"]);
    await page.close();
});

test("works offline after the first visit", async () => {
    const page = await openCalculator(env.browser, env.url);
    await waitForWorker(page);
    env.site.server.closeAllConnections();
    await new Promise((resolve) => env.site.server.close(resolve));
    const offline = await openCalculator(env.browser, env.url, "#osc=8&synr=2");
    const shown = await readCalculator(offline);
    assert.equal(shown.texts.r, "5100 ohms");
    assert.equal(shown.texts.lock, "Approximate lock time: 0.2 ms");
    // The lock simulation's worker too.
    await offline.waitForFunction(() => window.torvoPage.lockRunsShown().runs > 0);
    assert.deepEqual(offline.failures, []);
});
