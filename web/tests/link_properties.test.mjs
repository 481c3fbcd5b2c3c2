// The link's parser and formatter (src/link.ts) against any fragment and any state the page can
// show, run in Node: link.ts bundled as the site bundles it, the calculator's field limits and
// states from the calculator's own core, the other fields' limits from the page's markup.

import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { test } from "node:test";
import * as esbuild from "esbuild";
import fc from "fast-check";
import { moduleDir, repoDir } from "./support/page.mjs";

const webDir = path.join(repoDir, "web");

async function importTypeScript(file) {
    const { outputFiles: [bundle] } = await esbuild.build({
        entryPoints: [path.join(webDir, file)], bundle: true, format: "esm", write: false, logLevel: "warning",
    });
    return import(`data:text/javascript;base64,${Buffer.from(bundle.text).toString("base64")}`);
}

// The calculator's module as the page has it, instantiated from its bytes.
async function calculatorCore() {
    const { default: createTorvoCalculator } = await import(path.join(moduleDir, "torvo_calculator.js"));
    const bytes = await readFile(path.join(moduleDir, "torvo_calculator.wasm"));
    return createTorvoCalculator({
        instantiateWasm: (imports, receive) => {
            void WebAssembly.instantiate(bytes, imports).then(({ instance, module }) => receive(instance, module));
            return {};
        },
    });
}

const { formatLink, parseLink } = await importTypeScript("src/link.ts");
const core = await calculatorCore();
const page = await readFile(path.join(webDir, "static/index.html"), "utf8");

const fieldNames = ["osc", "refdv", "synr"];
const maxChars = (field) => core.maxFieldChars(core.FormField[field]);
// The link's keys of the loop tools' fields, with the page's element of each.
const loopKeys = { r: "r", c: "c", cp: "cp", tol_r: "tolR", tol_c: "tolC", tol_gain: "tolGain" };
const lockKeys = { from_bus: "fromBus", switch_window: "switchWindow", lock_tol: "lockBand" };
const elementIds = {
    ...Object.fromEntries(Object.values(loopKeys).map((name) => [name, `loop-${name}`])),
    ...Object.fromEntries(Object.values(lockKeys).map((name) => [name, `lock-${name}`])),
};
// A field's maxlength in the page, Infinity where it has none.
const fieldLength = Object.fromEntries(Object.entries(elementIds).map(([name, id]) => {
    const input = new RegExp(`<input id="${id}"[^>]*>`).exec(page)?.[0];
    assert.ok(input, `the page has #${id}`);
    return [name, Number(/ maxlength="(\d+)"/.exec(input)?.[1] ?? Infinity)];
}));

const runs = { numRuns: 2000 };

// Texts of every kind: markup, percent signs, separators, emoji, lone surrogates, line breaks.
const anyText = fc.oneof(
    fc.string({ unit: "binary", maxLength: 40 }),
    fc.string({ unit: fc.constantFrom(..."%&=#+ <>\"'\n\r9.kΩµ😀\uD800\uDC00"), maxLength: 12 }),
);
const linkKey = fc.constantFrom(...fieldNames, "margin", "series", ...Object.keys(loopKeys), ...Object.keys(lockKeys));
// A fragment as a link from anywhere may be: the link's own keys and others, values raw,
// percent-encoded or broken, empty parts and repeated keys.
const fragment = fc.oneof(
    fc.string({ unit: "binary", maxLength: 80 }),
    fc.tuple(
        fc.constantFrom("#", ""),
        fc.array(fc.tuple(fc.oneof(linkKey, anyText), anyText, fc.constantFrom("raw", "encoded", "broken", "bare")), { maxLength: 8 }),
    ).map(([hash, parts]) => hash + parts.map(([key, value, form]) => {
        const encode = (text) => { try { return encodeURIComponent(text); } catch { return text; } };
        switch (form) {
        case "raw": return `${key}=${value}`;
        case "encoded": return `${encode(key)}=${encode(value)}`;
        case "broken": return `${encode(key)}=%E0%A4%A${value}`;
        default: return key;
        }
    }).join("&")),
);

test("any fragment gives each of its parts as a value or a notice, and never throws", () => {
    fc.assert(fc.property(fragment, (text) => {
        const link = parseLink(text, maxChars);
        const { margin, series, texts } = link.request;
        const values = Object.keys(texts).length + (margin === undefined ? 0 : 1) + (series === undefined ? 0 : 1)
            + Object.keys(link.analysis).length + Object.keys(link.lock).length;
        const parts = text.replace(/^#/, "").split("&").filter((part) => part !== "");
        assert.equal(values + link.skipped.length, parts.length);
        assert.ok(link.skipped.every((notice) => typeof notice === "string" && notice.length < 200));
    }), runs);
});

test("every value that reaches a field is at most that field's length", () => {
    fc.assert(fc.property(fragment, (text) => {
        const link = parseLink(text, maxChars);
        for (const [field, value] of Object.entries(link.request.texts)) {
            assert.ok(value.length <= maxChars(field), `${field}: ${JSON.stringify(value)}`);
        }
        for (const [name, value] of Object.entries({ ...link.analysis, ...link.lock })) {
            assert.ok(value.length <= fieldLength[name], `${name}: ${value.length} characters`);
        }
    }), runs);
});

// The calculator as a user leaves it: texts typed, pasted and changed, options clicked and
// Calculates, each through the core's form, which decides what its fields hold.
const calculatorAction = fc.oneof(
    fc.record({ insert: fc.constantFrom(...fieldNames), text: anyText, pasted: fc.boolean() }),
    fc.record({ change: fc.constantFrom(...fieldNames), text: anyText }),
    fc.record({ margin: fc.constantFrom("low", "medium", "high") }),
    fc.record({ series: fc.constantFrom("e12", "e24") }),
    fc.constant({ calculate: true }),
    // Digits, which the registers keep.
    fc.record({ insert: fc.constantFrom(...fieldNames), text: fc.stringMatching(/^[0-9.]{1,6}$/), pasted: fc.boolean() }),
);

function shownInputs(actions) {
    const form = new core.CalculatorForm();
    try {
        for (const action of actions) {
            if (action.insert !== undefined) {
                form.insert(core.FormField[action.insert], "", action.text.replace(/[\r\n]/g, ""), "", action.pasted);
            } else if (action.change !== undefined) {
                form.changeText(core.FormField[action.change], action.text.replace(/[\r\n]/g, ""));
            } else if (action.margin !== undefined) {
                form.clickMargin(core.StabilityMargin[action.margin]);
            } else if (action.series !== undefined) {
                form.clickSeries(core.ResistorSeries[action.series]);
            } else {
                form.calculate();
            }
        }
        const texts = form.texts();
        const nameOf = (values, value) => Object.keys(values).find((name) => values[name] === value);
        return {
            texts: { osc: texts.osc, refdv: texts.refdv, synr: texts.synr },
            margin: nameOf(core.StabilityMargin, form.margin()),
            series: nameOf(core.ResistorSeries, form.series()),
        };
    } finally {
        form.delete();
    }
}

// What a loop tools' field can hold: any single line up to its length (a lone surrogate too, as a
// pasted text may bring), parts and percentages as written most of the time.
const digits = (maxLength) => fc.string({ unit: fc.constantFrom(..."0123456789"), minLength: 1, maxLength, size: "max" });
const number = fc.tuple(digits(6), fc.option(digits(40))).map(([whole, fraction]) => fraction === null ? whole : `${whole}.${fraction}`);
const written = (units) => fc.oneof(
    { weight: 3, arbitrary: fc.tuple(number, fc.constantFrom("", " "), fc.constantFrom("", "p", "n", "u", "µ", "m", "k", "M"),
                                     fc.constantFrom(...units)).map((pieces) => pieces.join("")) },
    fc.string({ unit: "grapheme", maxLength: 40, size: "max" }),
    fc.string({ unit: "binary", maxLength: 40, size: "max" }),
).map((text) => text.replace(/[\r\n]/g, ""));
const loopTexts = fc.record({
    r: written(["", "Ω", " ohms"]), c: written(["", "F"]), cp: written(["", "F"]),
    tolR: written([""]), tolC: written([""]), tolGain: written([""]),
}, { requiredKeys: [] });
const lockTexts = fc.record({ fromBus: written([""]), switchWindow: written([""]), lockBand: written([""]) }, { requiredKeys: [] });

// The texts as their fields keep them: whole characters up to the field's length.
function fitted(texts) {
    return Object.fromEntries(Object.entries(texts).map(([name, text]) => {
        let kept = "";
        for (const character of text) {
            if (kept.length + character.length > fieldLength[name]) {
                break;
            }
            kept += character;
        }
        return [name, kept];
    }));
}

// A link carries text, which a lone surrogate is not: it goes as U+FFFD.
const carried = (texts) => Object.fromEntries(Object.entries(texts).map(([name, text]) =>
    [name, text.replace(/\p{Surrogate}/gu, "\uFFFD")]));

// Cases that failed once, each kept as the state the page showed.
const regressions = [
    // A resistance written with more digits than a link carries, which the page analysed and
    // whose link dropped it.
    [[], { r: "4700.0000000000000000000000000000 Ω" }, {}],
    // A pasted lone surrogate in a tolerance, over which the address stopped following the page.
    [[], { tolR: "5\uD800" }, {}],
];

test("a link formatted from any state the page can show parses back to the same inputs, parts and settings", () => {
    fc.assert(fc.property(fc.array(calculatorAction, { maxLength: 12 }), loopTexts, lockTexts, (actions, loop, lock) => {
        const inputs = shownInputs(actions);
        const [analysis, settings] = [fitted(loop), fitted(lock)];
        const link = parseLink(formatLink(inputs, analysis, settings), maxChars);
        assert.deepEqual(link, {
            request: { texts: inputs.texts, margin: inputs.margin, series: inputs.series },
            analysis: carried(analysis), lock: carried(settings), skipped: [],
        });
    }), { numRuns: 1000, examples: regressions });
});
