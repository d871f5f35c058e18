// Keeps the page working offline after the first visit. The build names the cache after the
// release and its files' contents, so a new release replaces the old cache as a whole.
"use strict";

const CACHE = "tarvolen-@CACHE_VERSION@";
const FILES = [@CACHED_FILES@];

// Every file as the server has it now: asked again with the browser's copy, which the server
// confirms or replaces, so a first visit downloads nothing twice and a new release nothing old.
self.addEventListener("install", (event) => {
  const current = FILES.map((file) => new Request(file, {cache: "no-cache"}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(current)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// This release's cache first: every file of it is there once installed. The page itself is kept
// once, as "./", whichever address it was opened by.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const page = event.request.mode === "navigate" && /\/(index\.html)?$/.test(new URL(event.request.url).pathname);
  const key = page ? "./" : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
