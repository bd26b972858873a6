// The page's service worker: a visited page starts with no network, and a new build reaches
// the player at the next start with a network.
//
// Every request of this origin goes to the network first (the servers answer "no-cache", so
// an unchanged file costs a 304) and the answer is kept; only when the network fails does
// the kept copy answer. So the page is never a build behind while the server can be reached,
// and the stored copies keep their headers (the cross-origin isolation the threads need).
'use strict';
const CACHE = 'tindle-sort-page';
// What a start needs. Kept at install, from the browser's HTTP cache where the page's own
// download just put them (a revalidation, not a second download).
// (The icons are kept when the browser first asks for them.)
const PAGE = ['./', 'index.js', 'index.wasm', 'index.worker.js', 'index.data', 'manifest.webmanifest'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => Promise.all(PAGE.map(url =>
    fetch(url, { cache: 'no-cache' })
      .then(response => response.ok ? cache.put(url, response) : undefined)
      .catch(() => undefined)))));
  self.skipWaiting();
});

self.addEventListener('activate', event => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(cache => cache.put(request, copy)).catch(() => undefined));
    }
    return response;
  }, failure => caches.open(CACHE)
    .then(cache => cache.match(request, { ignoreSearch: request.mode === 'navigate', ignoreVary: true }))
    .then(kept => kept || Promise.reject(failure))));
});
