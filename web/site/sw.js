// Keeps the page working offline after the first visit. The build names the cache after the
// release and its files' contents, so a new release replaces the old cache as a whole.
"use strict";

const CACHE = "tarvolen-@CACHE_VERSION@";
const FILES = [@CACHED_FILES@];

// Every file from the server itself, past the browser's own cache, which may still hold the
// last release's copy.
self.addEventListener("install", (event) => {
  const fresh = FILES.map((file) => new Request(file, {cache: "reload"}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// This release's cache first: every file of it is there once installed.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
