// Builds the static site: the bundled and minified script, split where the page loads the loop
// tools later (each part with its WebAssembly loader), the lock simulation's worker (with the
// analysis module's loader), the two .wasm, the page with its styles and the filter's drawing
// inside, manifest, icons drawn from the project's icon art, and a service worker whose cache is
// named after the content of this build.
//
//   node tools/build_site.mjs --wasm DIR --out DIR --icon SVG

import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { copyFile, mkdir, readdir, readFile, rm, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import * as esbuild from "esbuild";

const webDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const { values: options } = parseArgs({
    options: { wasm: { type: "string" }, out: { type: "string" }, icon: { type: "string" } },
});
for (const name of ["wasm", "out", "icon"]) {
    if (options[name] === undefined) {
        throw new Error(`build_site: --${name} is required`);
    }
}
const out = path.resolve(options.out);
// The page's WebAssembly modules, by the name the script imports each under.
const modules = { "torvo-calculator-module": "torvo_calculator", "torvo-analysis-module": "torvo_analysis" };
const common = { bundle: true, minify: true, target: "es2022", legalComments: "none", logLevel: "warning" };
const moduleAliases = Object.fromEntries(Object.entries(modules).map(([alias, name]) =>
    [alias, path.resolve(options.wasm, `${name}.js`)]));

// The page with the filter's drawing where its marker stands, each shape at the marker's indent:
// the report draws the same file (report/CMakeLists.txt).
async function pageWithSchematic() {
    const page = await readFile(path.join(webDir, "static/index.html"), "utf8");
    const shapes = await readFile(path.join(webDir, "../res/filter_schematic.svg"), "utf8");
    const marker = /^( *)<!-- res\/filter_schematic\.svg -->\n/m;
    if (!marker.test(page)) {
        throw new Error("build_site: index.html lacks the filter drawing's marker");
    }
    return page.replace(marker, (_, indent) => shapes.replace(/^(?=.)/gm, indent));
}

await rm(out, { recursive: true, force: true });
await mkdir(out, { recursive: true });

await esbuild.build({
    ...common,
    entryPoints: { app: path.join(webDir, "src/main.ts") },
    outdir: out,
    splitting: true,
    chunkNames: "[name]-[hash]",
    format: "esm",
    alias: moduleAliases,
});
// A module worker: the page starts it as one.
await esbuild.build({
    ...common,
    entryPoints: { lock_worker: path.join(webDir, "src/lock/worker.ts") },
    outdir: out,
    format: "esm",
    alias: moduleAliases,
});
// The styles inside the page: its first paint then waits for no second request, and so happens
// while the script and the calculator's module are still on their way. The page's
// Content-Security-Policy allows that style element, and the page's one inline script (which
// starts compiling the calculator's module), by their digests.
const { outputFiles: [styles] } = await esbuild.build({
    ...common,
    entryPoints: [path.join(webDir, "static/styles.css")],
    outfile: path.join(out, "styles.css"),
    write: false,
});
const cspDigest = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
const replaceOnce = (text, from, to) => {
    if (text.split(from).length !== 2) {
        throw new Error(`build_site: index.html must hold ${from} once`);
    }
    return text.replace(from, () => to);
};
// The design report's style, which the report holds whole: the frame Print report prints the
// report in is under the page's policy too.
const reportStyle = await readFile(path.join(webDir, "../report/report_style.css"), "utf8");
const source = await pageWithSchematic();
const inlineScripts = [...source.matchAll(/<script>(.*?)<\/script>/gs)].map((match) => match[1]);
const page = [
    ['<link rel="stylesheet" href="styles.css">', `<style>${styles.text}</style>`],
    ["style-src 'self'", `style-src ${cspDigest(styles.text)} ${cspDigest(reportStyle)}`],
    ["script-src 'self'", ["script-src 'self'", ...inlineScripts.map(cspDigest)].join(" ")],
].reduce((text, [from, to]) => replaceOnce(text, from, to), source);
await writeFile(path.join(out, "index.html"), page);
for (const name of Object.values(modules)) {
    await copyFile(path.resolve(options.wasm, `${name}.wasm`), path.join(out, `${name}.wasm`));
}
await copyFile(path.join(webDir, "static/manifest.webmanifest"), path.join(out, "manifest.webmanifest"));
for (const size of [192, 512]) {
    execFileSync("rsvg-convert", ["-w", `${size}`, "-h", `${size}`, "-o",
                                  path.join(out, `icon-${size}.png`), path.resolve(options.icon)]);
}

// The service worker last: its cache name is the digest of every other file.
const files = (await readdir(out)).sort();
const digest = createHash("sha256");
for (const file of files) {
    digest.update(file).update("\0").update(await readFile(path.join(out, file)));
}
await esbuild.build({
    ...common,
    entryPoints: [path.join(webDir, "src/worker/sw.ts")],
    outfile: path.join(out, "sw.js"),
    format: "iife",
    define: {
        CACHE_NAME: JSON.stringify(`torvo-pll-${digest.digest("hex").slice(0, 16)}`),
        SITE_FILES: JSON.stringify(["./", ...files]),
    },
});
console.log(`Site built in ${out}`);
