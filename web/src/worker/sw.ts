// The service worker: keeps every file of this build in a cache named after the build's content,
// answers from it first, and drops the caches of earlier builds once this one is active.

declare const CACHE_NAME: string;
declare const SITE_FILES: readonly string[];

interface ExtendableEvent extends Event {
    waitUntil(promise: Promise<unknown>): void;
}

interface FetchEvent extends ExtendableEvent {
    readonly request: Request;
    respondWith(response: Promise<Response>): void;
}

interface WorkerScope {
    readonly registration: { readonly scope: string };
    readonly clients: { claim(): Promise<void> };
    skipWaiting(): Promise<void>;
    addEventListener(type: "install" | "activate", listener: (event: ExtendableEvent) => void): void;
    addEventListener(type: "fetch", listener: (event: FetchEvent) => void): void;
}

const worker = self as unknown as WorkerScope;
const cachePrefix = "torvo-pll-";

worker.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE_NAME)
        .then((cache) => cache.addAll(SITE_FILES.map((file) => new URL(file, worker.registration.scope).href)))
        .then(() => worker.skipWaiting()));
});

worker.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith(cachePrefix) && name !== CACHE_NAME)
            .map((name) => caches.delete(name))))
        .then(() => worker.clients.claim()));
});

async function answer(request: Request): Promise<Response> {
    const cache = await caches.open(CACHE_NAME);
    // The page's address differs only in its fragment or query: it is always index.html.
    const key = request.mode === "navigate" ? new URL("index.html", worker.registration.scope).href : request;
    const cached = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
    return cached ?? fetch(request);
}

worker.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method === "GET" && url.origin === location.origin) {
        event.respondWith(answer(event.request));
    }
});
