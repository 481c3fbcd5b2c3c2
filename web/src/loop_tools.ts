// The loop analysis, the lock simulation, the register finder and the exports, with their own
// WebAssembly module. The page loads this part once the calculator takes input, so that the first
// view stays small; until then DeferredLoopTools keeps what the calculator did, and this part
// catches up when it starts. The lock simulation's worker is started only now, with the module
// compiled here.

import createTorvoAnalysis from "torvo-analysis-module";
import { AnalysisPanel } from "./analysis/panel";
import { findAnalysisView } from "./analysis/view";
import type { CalculatorSession } from "./calculator/session";
import { compileModule, instantiateFrom } from "./compiled_module";
import type { DeferredLoopTools } from "./deferred_loop_tools";
import { wireExports } from "./exports/exports";
import { findFinderView, RegisterFinder } from "./finder/finder";
import { LockPanel } from "./lock/lock_panel";
import { findLockView } from "./lock/lock_view";
import type { Notices } from "./notices";

// Starts the tools behind `deferred`, which then hands them what the calculator did meanwhile.
// Every user action on the tools first brings them up to date with the calculator, so that they
// never act on a design the calculator no longer shows.
export async function startLoopTools(session: CalculatorSession, notices: Notices, deferred: DeferredLoopTools,
                                     onFieldsChanged: () => void): Promise<void> {
    const module = await compileModule(new URL("torvo_analysis.wasm", document.baseURI));
    const core = await createTorvoAnalysis({ instantiateWasm: instantiateFrom(module) });
    for (const id of ["analysis", "finder"]) {
        for (const type of ["pointerdown", "keydown", "focusin", "input", "click"] as const) {
            document.getElementById(id)?.addEventListener(type, () => deferred.flush(), { capture: true });
        }
    }
    const lock = new LockPanel(core, findLockView(document), {
        module,
        settingsChanged: onFieldsChanged,
        failed: () => notices.showStatus("The lock could not be simulated. Reload the page to try again."),
    });
    const panel = new AnalysisPanel(core, findAnalysisView(document), lock, onFieldsChanged);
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
    wireExports(document, core, panel, notices, module);
    // For the browser tests and bench/web: the charts as drawn, with their data and markers, and
    // the lock simulations shown.
    Object.defineProperty(window, "torvoPage", {
        value: Object.freeze({ charts: () => panel.charts(), lockRunsShown: () => lock.runsShown() }),
    });
    deferred.started({
        follow(design, calculated) {
            panel.follow(design, calculated);
            finder.followOptions();
        },
        enterFields: (texts) => panel.enterFields(texts),
        changedFields: () => panel.changedFields(),
        enterLockSettings: (texts) => lock.enterSettings(texts),
        changedLockSettings: () => lock.changedSettings(),
    });
    // The controls that work without a design, now that their core is here.
    for (const control of document.querySelectorAll<HTMLInputElement | HTMLButtonElement>("[data-ready]")) {
        control.disabled = false;
    }
    document.getElementById("analysis")?.setAttribute("aria-busy", "false");
    document.getElementById("finder")?.setAttribute("aria-busy", "false");
}
