// What the page's benchmarks share: the median of a series, and a site file's gzip-compressed size.

import { readFile } from "node:fs/promises";
import path from "node:path";
import { gzipSync } from "node:zlib";

export function median(numbers) {
    const sorted = [...numbers].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export async function gzipSize(site, file) {
    return gzipSync(await readFile(path.join(site, file)), { level: 9 }).length;
}
