// The shared sessions, which the core's and the window's tests replay too, typed and pasted into
// the page: the same edits accepted and refused, the same texts and messages.

import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { allowClipboard, openBrowser, openCalculator, repoDir } from "./support/page.mjs";
import { replay } from "./support/steps.mjs";

const { sessions } = JSON.parse(readFileSync(path.join(repoDir, "tests/data/calculator_sessions.json"), "utf8"));

let env;
before(async () => {
    env = await openBrowser();
    await allowClipboard(env.browser, env.url);
});
after(() => env?.close());

for (const session of sessions) {
    test(session.name, async () => {
        const page = await openCalculator(env.browser, env.url);
        await replay(page, session);
        await page.close();
    });
}
