// The page's start: load the calculator's core and wire the calculator and the link, then load
// the loop tools and the offline support. The page runs this script as soon as it arrives, beside
// the parsing and the first paint rather than after them: the core starts loading at once, and
// the wiring waits for the document if it is still being parsed.

import { listen } from "./calculator/controls";
import { loadCalculatorCore } from "./calculator/core_loading";
import { CalculatorSession } from "./calculator/session";
import { enable, findView } from "./calculator/view";
import { formatLink, parseLink, refusedSettingNotice, unusedPartsNotice } from "./link";
import { DeferredLoopTools } from "./deferred_loop_tools";
import { Notices } from "./notices";
import { workOffline } from "./offline";

const coreLoading = loadCalculatorCore();

function documentParsed(): Promise<void> {
    return document.readyState === "loading"
        ? new Promise((resolve) => document.addEventListener("DOMContentLoaded", () => resolve(), { once: true }))
        : Promise.resolve();
}

async function start(): Promise<void> {
    await documentParsed();
    const view = findView(document);
    const notices = new Notices(view.alertRegion, view.statusRegion);
    const core = await coreLoading;
    if (core === undefined) {
        notices.showStatus("The calculator could not be loaded. Reload the page to try again.");
        return;
    }
    const maxChars = (field: "osc" | "refdv" | "synr") => core.maxFieldChars(core.FormField[field]);
    // The address follows the inputs; replacing it raises no hashchange, so only a link the user
    // opens reaches openLink. Replacing takes milliseconds, so it waits until the typing pauses
    // instead of delaying each keystroke's new texts. `address` is the page's own: as it opened
    // or wrote it last. Another is a link on its way, whose hashchange is yet to come; the page's
    // inputs, older, must not replace it, or that hashchange would read them back.
    let address = location.hash;
    let addressUpdate: number | undefined;
    const loopTools = new DeferredLoopTools((refused) => notices.addStatus(
        refused.map(([name, problem]) => refusedSettingNotice(name, problem)).join("\n")));
    // The link of what the page shows now: the loop tools catch up with the calculator first.
    const shownLink = (): string =>
        formatLink(session.inputs(), loopTools.changedFields(), loopTools.changedLockSettings());
    const followInputs = (): void => {
        clearTimeout(addressUpdate);
        addressUpdate = setTimeout(() => {
            if (location.hash === address) {
                history.replaceState(null, "", shownLink());
                address = location.hash;
            }
        }, 100);
    };
    const session = new CalculatorSession(core, view, notices, followInputs);
    session.designListener = (design, calculated) => loopTools.follow(design, calculated);
    const openLink = (fragment: string): void => {
        if (fragment === "" || fragment === "#") {
            return;
        }
        const link = parseLink(fragment, maxChars);
        notices.showStatus(link.skipped.join("\n"));
        // Parts and tolerances belong to the link's design: without one they are not used.
        if (session.open(link.request)) {
            loopTools.enterFields(link.analysis);
        } else if (Object.keys(link.analysis).length > 0) {
            notices.showStatus([...link.skipped, unusedPartsNotice].join("\n"));
        }
        // The lock simulation's settings hold for any design.
        loopTools.enterLockSettings(link.lock);
    };
    // The alert holds the last user action's messages only: every key press, click and paste
    // starts with it empty, before that action's own handling (which runs later) writes its own.
    for (const type of ["keydown", "click", "paste"] as const) {
        window.addEventListener(type, () => notices.showMessages([]), { capture: true });
    }
    listen(view, session);
    view.copyLink.addEventListener("click", () => {
        const url = new URL(shownLink(), location.href).href;
        navigator.clipboard.writeText(url).then(
            () => notices.showStatus("Link copied."),
            () => notices.showStatus(`The link could not be copied: ${url}`),
        );
    });
    window.addEventListener("hashchange", () => {
        address = location.hash;
        openLink(address);
    });
    enable(view, maxChars);
    // For bench/web: the moment the calculator takes input, counted from the navigation.
    performance.mark("calculator-ready");
    // The analysis and the finder, busy until their module arrives, join the page now.
    const loopToolsMarkup = document.getElementById("loop-tools");
    if (loopToolsMarkup instanceof HTMLTemplateElement) {
        loopToolsMarkup.replaceWith(loopToolsMarkup.content);
    }
    openLink(address);
    // The loop tools' module only now, so that it does not delay the calculator; the service
    // worker after it, because installing it fetches every file again.
    import("./loop_tools")
        .then(({ startLoopTools }) => startLoopTools(session, notices, loopTools, followInputs))
        .then(followInputs,
              () => notices.showStatus("The loop analysis could not be loaded. Reload the page to try again."))
        .finally(() => workOffline(notices));
}

void start();
