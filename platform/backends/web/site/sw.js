// Keeps the whole site in the browser so the game plays offline. The cache is named after the
// build (scripts/web.sh writes its fingerprint here), so a new build installs beside the old one
// and the old one is dropped once the new one takes over. A new build waits until no page of the
// old one is open (no skipWaiting): a page that is loading keeps getting the files of its own
// build, never a wasm file of one build with the script of another.
"use strict";
const CACHE = "dimroll-/*DIMROLL_VERSION*/dev/*END*/";
const FILES = /*DIMROLL_FILES*/["./"]/*END*/;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("dimroll-") && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry options (?level=3): it is still the one page.
  const lookup = request.mode === "navigate" ? caches.match("./", {cacheName: CACHE})
                                             : caches.match(request, {cacheName: CACHE});
  event.respondWith(lookup.then((cached) => cached || fetch(request)));
});
