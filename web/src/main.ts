// The page's start: load the core, then wire the calculator, the link and the offline support.

import createTorvoCore from "torvo-core-module";
import { listen } from "./calculator/controls";
import { CalculatorSession } from "./calculator/session";
import { enable, findView } from "./calculator/view";
import { formatLink, parseLink } from "./link";
import { Notices } from "./notices";
import { workOffline } from "./offline";
import { AnalysisPanel } from "./analysis/panel";
import { findAnalysisView } from "./analysis/view";
import { wireExports } from "./exports/exports";
import { findFinderView, RegisterFinder } from "./finder/finder";

async function start(): Promise<void> {
    const view = findView(document);
    const notices = new Notices(view.alertRegion, view.statusRegion);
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
    let analysis: AnalysisPanel | undefined;
    const followInputs = (): void => {
        clearTimeout(addressUpdate);
        addressUpdate = setTimeout(() => {
            shownLink = formatLink(session.inputs(), analysis?.changedFields());
            history.replaceState(null, "", shownLink);
        }, 100);
    };
    const session = new CalculatorSession(core, view, notices, (inputs) => {
        shownLink = formatLink(inputs, analysis?.changedFields());
        followInputs();
    });
    analysis = new AnalysisPanel(core, findAnalysisView(document), followInputs);
    const panel = analysis;
    const finder = new RegisterFinder(core, findFinderView(document), {
        margin: () => core.StabilityMargin[session.inputs().margin],
        series: () => core.ResistorSeries[session.inputs().series],
        optionNames: () => core.optionCaptions(core.StabilityMargin[session.inputs().margin],
                                               core.ResistorSeries[session.inputs().series]),
        oscillatorText: () => session.inputs().texts.osc,
        use: (oscillatorText, refdv, synr) => session.open({
            texts: { ...(oscillatorText !== "" ? { osc: oscillatorText } : {}), refdv: `${refdv}`, synr: `${synr}` },
        }),
    });
    session.designListener = (design, calculated) => {
        panel.follow(design, calculated);
        finder.followOptions();
    };
    wireExports(document, core, panel, notices);
    // For the browser tests and bench/web: the charts as drawn, with their data and markers.
    Object.defineProperty(window, "torvoPage", { value: Object.freeze({ charts: () => panel.charts() }) });
    const openLink = (fragment: string): void => {
        if (fragment === "" || fragment === "#") {
            return;
        }
        const link = parseLink(fragment, maxChars);
        notices.showStatus(link.skipped.join("\n"));
        session.open(link.request);
        panel.enterFields(link.analysis);
    };
    // The alert holds the last user action's messages only: every key press, click and paste
    // starts with it empty, before that action's own handling (which runs later) writes its own.
    for (const type of ["keydown", "click", "paste"] as const) {
        window.addEventListener(type, () => notices.showMessages([]), { capture: true });
    }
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
    // The analysis's and the finder's controls that work without a design, once the core is here.
    for (const control of document.querySelectorAll<HTMLInputElement | HTMLButtonElement>("[data-ready]")) {
        control.disabled = false;
    }
    document.getElementById("analysis")?.setAttribute("aria-busy", "false");
    document.getElementById("finder")?.setAttribute("aria-busy", "false");
    // For bench/web: the moment the calculator takes input, counted from the navigation.
    performance.mark("calculator-ready");
    openLink(openedHash);
    // Only now: installing the service worker fetches every file again, which would compete with
    // the first load.
    workOffline(notices);
}

void start();
