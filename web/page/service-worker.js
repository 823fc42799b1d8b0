// The service worker: keeps every file of one build of the site in a cache named after the
// build, and answers the page from it, so that the page opens and plays with no network. The
// build's name and its files are written in when the site is built (web/site.mjs). A new build
// is cached whole before it takes over, and its taking over deletes the caches of older builds:
// a page gets its files from one build only.
const BUILD = "development";
const FILES = [];
const CACHE = `tovek-${BUILD}`;

self.addEventListener("install", (event) => {
    // Past the browser's HTTP cache, so that nothing of an older build slips in.
    event.waitUntil(caches.open(CACHE).then((cache) =>
        cache.addAll(FILES.map((file) => new Request(file, {cache: "reload"})))));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith("tovek-") && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page asks a new build to take over when the person chose to load it.
self.addEventListener("message", (event) => {
    if (event.data && event.data.type === "take-over") {
        self.skipWaiting();
    }
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(CACHE).then(async (cache) => {
        const cached = await cache.match(request, {ignoreSearch: true}) ||
            (request.mode === "navigate" ? await cache.match("./") : undefined);
        return cached || fetch(request);
    }));
});
