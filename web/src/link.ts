// A design as a link: the address's fragment holds the calculator's inputs,
// #osc=8&refdv=0&synr=2&margin=medium&series=e24. Values are plain text for the calculator's own
// rules; what cannot be used is named in a notice and left out.

import type { FieldName, MarginName, SeriesName } from "./core_types";
import type { LinkRequest, ShownInputs } from "./calculator/session";
import { fieldNames, marginNames, seriesNames } from "./calculator/view";
import { quoted } from "./notices";

export interface ParsedLink {
    readonly request: LinkRequest;
    readonly skipped: readonly string[];
}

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

export function parseLink(fragment: string, maxChars: (field: FieldName) => number): ParsedLink {
    const texts: Partial<Record<FieldName, string>> = {};
    let margin: MarginName | undefined;
    let series: SeriesName | undefined;
    const skipped: string[] = [];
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
        } else {
            skipped.push(`The link's key ${quoted(key)} is not used: the calculator has no such input.`);
        }
    }
    const request: LinkRequest = {
        texts,
        ...(margin !== undefined ? { margin } : {}),
        ...(series !== undefined ? { series } : {}),
    };
    return { request, skipped };
}

export function formatLink(inputs: ShownInputs): string {
    const parts = fieldNames.map((field) => `${field}=${encodeURIComponent(inputs.texts[field])}`);
    parts.push(`margin=${inputs.margin}`, `series=${inputs.series}`);
    return `#${parts.join("&")}`;
}
