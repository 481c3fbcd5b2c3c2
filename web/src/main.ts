// The page's start: load the core, then wire the calculator, the link and the offline support.

import createTorvoCore from "torvo-core-module";
import { listen } from "./calculator/controls";
import { CalculatorSession } from "./calculator/session";
import { enable, findView } from "./calculator/view";
import { formatLink, parseLink } from "./link";
import { Notices } from "./notices";
import { workOffline } from "./offline";

async function start(): Promise<void> {
    const view = findView(document);
    const notices = new Notices(view.alertRegion, view.statusRegion);
    workOffline(notices);
    const core = await createTorvoCore({
        locateFile: (path) => new URL(path, document.baseURI).href,
    }).catch(() => undefined);
    if (core === undefined) {
        notices.showStatus("The calculator could not be loaded. Reload the page to try again.");
        return;
    }
    const maxChars = (field: "osc" | "refdv" | "synr") => core.maxFieldChars(core.FormField[field]);
    // The address follows the inputs; replacing it raises no hashchange, so only a link the user
    // opens reaches openLink. Replacing takes milliseconds, so it waits until the typing pauses
    // instead of delaying each keystroke's new texts.
    const openedHash = location.hash;
    let shownLink = "";
    let addressUpdate: number | undefined;
    const session = new CalculatorSession(core, view, notices, (inputs) => {
        shownLink = formatLink(inputs);
        clearTimeout(addressUpdate);
        addressUpdate = setTimeout(() => history.replaceState(null, "", shownLink), 100);
    });
    const openLink = (fragment: string): void => {
        if (fragment === "" || fragment === "#") {
            return;
        }
        const link = parseLink(fragment, maxChars);
        notices.showStatus(link.skipped.join("\n"));
        session.open(link.request);
    };
    listen(view, session);
    view.copyLink.addEventListener("click", () => {
        const url = new URL(shownLink, location.href).href;
        navigator.clipboard.writeText(url).then(
            () => notices.showStatus("Link copied."),
            () => notices.showStatus(`The link could not be copied: ${url}`),
        );
    });
    window.addEventListener("hashchange", () => openLink(location.hash));
    enable(view, maxChars);
    // For bench/web: the moment the calculator takes input, counted from the navigation.
    performance.mark("calculator-ready");
    openLink(openedHash);
}

void start();
