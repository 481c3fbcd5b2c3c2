// One served site and one headless Chromium per test file, and the page's calculator as the
// tests drive and read it.

import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { startServer } from "../../tools/serve.mjs";

export const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const siteDir = process.env.TORVO_SITE ?? path.join(repoDir, "build-web/site");
// The WebAssembly modules as Emscripten wrote them, beside their .wasm: the binaries the site ships.
export const moduleDir = process.env.TORVO_WASM ?? path.join(repoDir, "build-web/wasm/web");

// Starts the server and the browser; close() stops both and removes the browser's profile.
export async function openBrowser({ root = siteDir } = {}) {
    const site = await startServer({ root });
    const profile = await mkdtemp(path.join(os.tmpdir(), "torvo-web-test-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
        args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               `--user-data-dir=${profile}`],
    });
    return {
        browser,
        site,
        url: site.url,
        async close() {
            await browser.close();
            site.server.closeAllConnections();
            await new Promise((resolve) => site.server.close(resolve));
            await rm(profile, { recursive: true, force: true });
        },
    };
}

// A page of the modules' origin (a 404 will do), from which a test imports them.
export async function openModulePage(browser, url) {
    const page = await browser.newPage();
    await page.goto(`${url}none`);
    return page;
}

// A test waits for the state it checks, however long a busy machine takes to get there: the
// limit is for a page that never does.
const waitLimitMs = 60_000;

// A fresh page at the calculator (with an optional fragment), once its core and the loop tools'
// have loaded.
export async function openCalculator(browser, url, fragment = "") {
    const page = await browser.newPage();
    page.setDefaultTimeout(waitLimitMs);
    const failures = [];
    page.on("pageerror", (error) => failures.push(String(error)));
    page.failures = failures;
    await page.goto(`${url}${fragment}`);
    await page.waitForSelector('form[aria-busy="false"]');
    await page.waitForSelector('#analysis[aria-busy="false"]');
    return page;
}

// A fresh page in a context of its own, where no service worker from the other tests answers for
// the network, whose requests for the file that `held` ends each address wait until release().
export async function openHeldPage(browser, held) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.setDefaultTimeout(waitLimitMs);
    await page.setRequestInterception(true);
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    page.on("request", async (request) => {
        if (request.url().endsWith(held)) {
            await released;
        }
        await request.continue();
    });
    return { context, page, release };
}

// Resolves once the loop tools have followed the calculator's last action: they follow it in a
// task queued from the next frame, and this resolves in one queued after it. Only for checking
// that they did NOT change something, which has no state of its own to wait for; a change is
// waited for as the state it brings.
export async function afterLoopToolsFollow(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
}

// Waits for the register finder's table of the bus typed, with its count of candidates (the
// finder holds a solve back while the typing goes on after a slow one).
export async function finderTable(page, bus, candidates) {
    await page.waitForFunction((status) => document.getElementById("finder-status").textContent === status, {},
                               `${candidates} candidates within ±0.5 % of ${bus} MHz, best first.`);
}

export const textIds = { osc: "osc", refdv: "refdv", synr: "synr", bus: "bus", r: "r", c: "c", cp: "cp", lock: "lock" };

// Every text the calculator shows, the alert's messages and the checked options.
export async function readCalculator(page) {
    return page.evaluate(() => {
        const value = (id) => document.getElementById(id).value;
        const checked = (name) => document.querySelector(`input[name="${name}"]:checked`)?.value ?? null;
        const alertText = document.querySelector('[role="alert"]').textContent;
        return {
            texts: Object.fromEntries(["osc", "refdv", "synr", "bus", "r", "c", "cp", "lock"].map((id) => [id, value(id)])),
            messages: alertText === "" ? [] : alertText.split("\n"),
            status: document.querySelector('[role="status"]').textContent,
            checked: { margin: checked("margin"), series: checked("series") },
        };
    });
}

// Focuses a field with the caret at the end of its text, or with all of it selected.
export async function focusField(page, field, { replace = false } = {}) {
    await page.evaluate((id, selectAll) => {
        const input = document.getElementById(id);
        input.focus();
        input.setSelectionRange(selectAll ? 0 : input.value.length, input.value.length);
    }, field, replace);
}

// A real paste (Ctrl+V) of the text through the system clipboard.
export async function paste(page, text) {
    await page.evaluate((clip) => navigator.clipboard.writeText(clip), text);
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyV");
    await page.keyboard.up("Control");
}

export async function allowClipboard(browser, url) {
    await browser.defaultBrowserContext().overridePermissions(new URL(url).origin,
        ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
}
