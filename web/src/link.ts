// A design as a link: the address's fragment holds the calculator's inputs,
// #osc=8&refdv=0&synr=2&margin=medium&series=e24. Values are plain text for the calculator's own
// rules; what cannot be used is named in a notice and left out.

import type { FieldName, MarginName, SeriesName } from "./core_types";
import type { LinkRequest, ShownInputs } from "./calculator/session";
import { fieldNames, marginNames, seriesNames } from "./calculator/view";
import { quoted } from "./notices";
import type { LockSettingName, LockSettingTexts, LoopFieldName, LoopFieldTexts } from "./analysis/core_analysis";

export interface ParsedLink {
    readonly request: LinkRequest;
    readonly analysis: Partial<LoopFieldTexts>;
    readonly lock: Partial<LockSettingTexts>;
    readonly skipped: readonly string[];
}

// The loop analysis's parts and tolerances, when they differ from the design's:
// &r=4k7&c=2n2&cp=220p&tol_r=5&tol_c=10&tol_gain=0.
const analysisKeys: Readonly<Record<string, LoopFieldName>> = {
    r: "r", c: "c", cp: "cp", tol_r: "tolR", tol_c: "tolC", tol_gain: "tolGain",
};
// The lock simulation's settings, when they differ from their defaults (from_bus: a relock from
// that bus): &from_bus=16&switch_window=5&lock_tol=0.5. The core reads them when the loop tools
// are here, and refuses those that do not read.
const lockKeys: Readonly<Record<string, LockSettingName>> = {
    from_bus: "fromBus", switch_window: "switchWindow", lock_tol: "lockBand",
};
// Longer than any part, tolerance or setting anyone writes; a longer value is not used. It is
// their fields' maxlength in index.html too, so that a link carries whatever they hold.
const maxAnalysisChars = 32;

function isOneOf<T extends string>(names: readonly T[], value: string): value is T {
    return (names as readonly string[]).includes(value);
}

function decoded(text: string): string | undefined {
    try {
        return decodeURIComponent(text);
    } catch {
        return undefined;
    }
}

// Said when a link's inputs give no design, so that its parts and tolerances have none to go with.
export const unusedPartsNotice = "The link's parts and tolerances are not used: its inputs give no design.";

// Said of a link's setting that the core refuses, with the field's problem.
export function refusedSettingNotice(name: LockSettingName, problem: string): string {
    const key = Object.keys(lockKeys).find((linkKey) => lockKeys[linkKey] === name) ?? name;
    return `The link's ${key} is not used. ${problem}`;
}

export function parseLink(fragment: string, maxChars: (field: FieldName) => number): ParsedLink {
    const texts: Partial<Record<FieldName, string>> = {};
    let margin: MarginName | undefined;
    let series: SeriesName | undefined;
    const skipped: string[] = [];
    const analysis: Partial<LoopFieldTexts> = {};
    const lock: Partial<LockSettingTexts> = {};
    const seen = new Set<string>();
    for (const part of fragment.replace(/^#/, "").split("&")) {
        if (part === "") {
            continue;
        }
        const equals = part.indexOf("=");
        const key = decoded(equals < 0 ? part : part.slice(0, equals));
        const value = decoded(equals < 0 ? "" : part.slice(equals + 1));
        if (key === undefined || value === undefined) {
            skipped.push(`The link's part ${quoted(part)} is not used: its percent-encoding is broken.`);
        } else if (seen.has(key)) {
            skipped.push(`The link's second ${quoted(key)} is not used.`);
        } else if (isOneOf(fieldNames, key)) {
            seen.add(key);
            const limit = maxChars(key);
            if (value.length > limit) {
                skipped.push(`The link's ${key} is not used: it is longer than ${limit} characters.`);
            } else {
                texts[key] = value;
            }
        } else if (key === "margin" || key === "series") {
            seen.add(key);
            if (key === "margin" && isOneOf(marginNames, value)) {
                margin = value;
            } else if (key === "series" && isOneOf(seriesNames, value)) {
                series = value;
            } else {
                skipped.push(`The link's ${key} ${quoted(value)} is not used: there is no such option.`);
            }
        } else if (Object.hasOwn(analysisKeys, key) || Object.hasOwn(lockKeys, key)) {
            seen.add(key);
            const field = analysisKeys[key];
            const setting = lockKeys[key];
            if (value.length > maxAnalysisChars) {
                skipped.push(`The link's ${key} is not used: it is longer than ${maxAnalysisChars} characters.`);
            } else if (field !== undefined) {
                analysis[field] = value;
            } else if (setting !== undefined) {
                lock[setting] = value;
            }
        } else {
            skipped.push(`The link's key ${quoted(key)} is not used: the calculator has no such input.`);
        }
    }
    const request: LinkRequest = {
        texts,
        ...(margin !== undefined ? { margin } : {}),
        ...(series !== undefined ? { series } : {}),
    };
    return { request, analysis, lock, skipped };
}

// A field can hold a lone UTF-16 surrogate, which a URL cannot carry: it goes as U+FFFD.
function encoded(text: string): string {
    return encodeURIComponent(text.replace(/\p{Surrogate}/gu, "\uFFFD"));
}

export function formatLink(inputs: ShownInputs, analysis: Partial<LoopFieldTexts> = {},
                           lock: Partial<LockSettingTexts> = {}): string {
    const parts = fieldNames.map((field) => `${field}=${encoded(inputs.texts[field])}`);
    parts.push(`margin=${inputs.margin}`, `series=${inputs.series}`);
    const texts: Partial<Record<LoopFieldName | LockSettingName, string>> = { ...analysis, ...lock };
    for (const [key, field] of [...Object.entries(analysisKeys), ...Object.entries(lockKeys)]) {
        const text = texts[field];
        if (text !== undefined) {
            parts.push(`${key}=${encoded(text)}`);
        }
    }
    return `#${parts.join("&")}`;
}
