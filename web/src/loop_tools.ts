// The loop analysis, the register finder and the exports, with their own WebAssembly module. The
// page loads this part once the calculator takes input, so that the first view stays small; until
// then DeferredLoopTools keeps what the calculator did, and this part catches up when it starts.

import createTorvoAnalysis from "torvo-analysis-module";
import { AnalysisPanel } from "./analysis/panel";
import { findAnalysisView } from "./analysis/view";
import type { CalculatorSession } from "./calculator/session";
import type { DeferredLoopTools } from "./deferred_loop_tools";
import { wireExports } from "./exports/exports";
import { findFinderView, RegisterFinder } from "./finder/finder";
import type { Notices } from "./notices";

// Starts the tools behind `deferred`, which then hands them what the calculator did meanwhile.
// Every user action on the tools first brings them up to date with the calculator, so that they
// never act on a design the calculator no longer shows.
export async function startLoopTools(session: CalculatorSession, notices: Notices, deferred: DeferredLoopTools,
                                     onFieldsChanged: () => void): Promise<void> {
    const core = await createTorvoAnalysis({
        locateFile: (path) => new URL(path, document.baseURI).href,
    });
    for (const id of ["analysis", "finder"]) {
        for (const type of ["pointerdown", "keydown", "focusin", "input", "click"] as const) {
            document.getElementById(id)?.addEventListener(type, () => deferred.flush(), { capture: true });
        }
    }
    const panel = new AnalysisPanel(core, findAnalysisView(document), onFieldsChanged);
    const options = () => {
        const { margin, series } = session.inputs();
        return { margin: core.StabilityMargin[margin], series: core.ResistorSeries[series] };
    };
    const finder = new RegisterFinder(core, findFinderView(document), {
        margin: () => options().margin,
        series: () => options().series,
        optionNames: () => core.optionCaptions(options().margin, options().series),
        oscillatorText: () => session.inputs().texts.osc,
        use: (oscillatorText, refdv, synr) => session.open({
            texts: { ...(oscillatorText !== "" ? { osc: oscillatorText } : {}), refdv: `${refdv}`, synr: `${synr}` },
        }),
    });
    wireExports(document, core, panel, notices);
    // For the browser tests and bench/web: the charts as drawn, with their data and markers.
    Object.defineProperty(window, "torvoPage", { value: Object.freeze({ charts: () => panel.charts() }) });
    deferred.started({
        follow(design, calculated) {
            panel.follow(design, calculated);
            finder.followOptions();
        },
        enterFields: (texts) => panel.enterFields(texts),
        changedFields: () => panel.changedFields(),
    });
    // The controls that work without a design, now that their core is here.
    for (const control of document.querySelectorAll<HTMLInputElement | HTMLButtonElement>("[data-ready]")) {
        control.disabled = false;
    }
    document.getElementById("analysis")?.setAttribute("aria-busy", "false");
    document.getElementById("finder")?.setAttribute("aria-busy", "false");
}
