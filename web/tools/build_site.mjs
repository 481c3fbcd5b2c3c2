// Builds the static site: the bundled and minified script, split where the page loads the loop
// tools later (each part with its WebAssembly loader), the lock simulation's worker (with the
// analysis module's loader), the two .wasm, styles, page, manifest, icons drawn from the project's
// icon art, and a service worker whose cache is named after the content of this build.
//
//   node tools/build_site.mjs --wasm DIR --out DIR --icon SVG

import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { copyFile, mkdir, readdir, readFile, rm } from "node:fs/promises";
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
await esbuild.build({
    ...common,
    entryPoints: [path.join(webDir, "static/styles.css")],
    outfile: path.join(out, "styles.css"),
});
for (const name of Object.values(modules)) {
    await copyFile(path.resolve(options.wasm, `${name}.wasm`), path.join(out, `${name}.wasm`));
}
for (const file of ["index.html", "manifest.webmanifest"]) {
    await copyFile(path.join(webDir, "static", file), path.join(out, file));
}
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
