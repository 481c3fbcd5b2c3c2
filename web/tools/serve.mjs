// A static file server for the built site, on 127.0.0.1 only. It serves files under its root and
// nothing else: no directory listings, no path outside the root.
//
//   node tools/serve.mjs [--root DIR] [--port N]      (port 0 picks a free one)

import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
};

// The file a request path names, or undefined when it names none inside the root.
async function resolveFile(root, requestPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(requestPath);
    } catch {
        return undefined;
    }
    if (decoded.includes("\0") || decoded.includes("\\")) {
        return undefined;
    }
    const file = path.resolve(root, `.${path.posix.normalize(`/${decoded}`)}`);
    const relative = path.relative(root, file);
    if (relative.startsWith("..") || path.isAbsolute(relative)) {
        return undefined;
    }
    const info = await stat(file).catch(() => undefined);
    if (info?.isDirectory()) {
        return resolveFile(root, path.posix.join(requestPath, "index.html"));
    }
    return info?.isFile() ? file : undefined;
}

export function startServer({ root, port = 0 }) {
    const base = path.resolve(root);
    const server = http.createServer(async (request, response) => {
        const headers = { "X-Content-Type-Options": "nosniff", "Cache-Control": "no-cache" };
        if (request.method !== "GET" && request.method !== "HEAD") {
            response.writeHead(405, { ...headers, Allow: "GET, HEAD" }).end();
            return;
        }
        const requestPath = new URL(request.url ?? "/", "http://127.0.0.1").pathname;
        const file = await resolveFile(base, requestPath);
        if (file === undefined) {
            response.writeHead(404, { ...headers, "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
            return;
        }
        const type = types[path.extname(file)] ?? "application/octet-stream";
        response.writeHead(200, { ...headers, "Content-Type": type });
        if (request.method === "HEAD") {
            response.end();
        } else {
            createReadStream(file).pipe(response);
        }
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => {
            resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const { values } = parseArgs({ options: { root: { type: "string" }, port: { type: "string" } } });
    const root = values.root ?? path.join(path.dirname(fileURLToPath(import.meta.url)), "../../build-web/site");
    const port = Number.parseInt(values.port ?? "8080", 10);
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: not a port: ${values.port}`);
        process.exit(2);
    }
    const { url } = await startServer({ root, port });
    console.log(`Serving ${root} at ${url}`);
}
