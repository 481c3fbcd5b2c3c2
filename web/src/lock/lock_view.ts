// The lock simulation's elements in the page's loop analysis.

import type { LockSettingName } from "../analysis/core_analysis";
import { byId, perName } from "../analysis/view";

export const lockSettingNames: readonly LockSettingName[] = ["fromBus", "switchWindow", "lockBand"];

export interface LockView {
    readonly powerUp: HTMLInputElement;
    readonly relock: HTMLInputElement;
    readonly fields: Readonly<Record<LockSettingName, HTMLInputElement>>;
    readonly problems: Readonly<Record<LockSettingName, HTMLElement>>;
    // Where the core's captions go.
    readonly captions: {
        readonly legend: HTMLElement;
        readonly powerUp: HTMLElement;
        readonly relock: HTMLElement;
        readonly busUnit: HTMLElement;
        readonly switchWindow: HTMLElement;
        readonly lockBand: HTMLElement;
        readonly note: HTMLElement;
    };
    readonly figure: HTMLElement;
    readonly plot: HTMLElement;
    readonly markers: HTMLElement;
    readonly readout: HTMLElement;
    readonly progress: HTMLElement;
    readonly png: HTMLButtonElement;
}

export function findLockView(root: Document): LockView {
    return {
        powerUp: byId(root, "lock-power-up", HTMLInputElement),
        relock: byId(root, "lock-relock", HTMLInputElement),
        fields: perName(root, lockSettingNames, "lock-", HTMLInputElement),
        problems: perName(root, lockSettingNames, "problem-", HTMLElement),
        captions: {
            legend: byId(root, "lock-legend", HTMLElement),
            powerUp: byId(root, "lock-power-up-caption", HTMLElement),
            relock: byId(root, "lock-relock-caption", HTMLElement),
            busUnit: byId(root, "lock-bus-unit", HTMLElement),
            switchWindow: byId(root, "lock-switchWindow-caption", HTMLElement),
            lockBand: byId(root, "lock-lockBand-caption", HTMLElement),
            note: byId(root, "lock-note", HTMLElement),
        },
        figure: byId(root, "lock-figure", HTMLElement),
        plot: byId(root, "lock-plot", HTMLElement),
        markers: byId(root, "lock-markers", HTMLElement),
        readout: byId(root, "lock-readout", HTMLElement),
        progress: byId(root, "lock-progress", HTMLElement),
        png: byId(root, "lock-png", HTMLButtonElement),
    };
}
