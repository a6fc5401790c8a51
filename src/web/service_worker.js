// The page's service worker: keeps the page's files under a cache named after this
// build, so that after one visit the page opens without a network, and serves them
// from there. A new build brings a new cache name; the old caches are deleted.
'use strict';

const CACHE = 'quorvantix-@CACHE_VERSION@';
// What the page cannot start without.
const FILES = ['./', 'index.html', 'quorvantix.js', 'quorvantix.wasm', 'manifest.webmanifest'];
// What it can: a build without icons still works offline.
const OPTIONAL_FILES = ['favicon.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES);
    await Promise.all(OPTIONAL_FILES.map((file) => cache.add(file).catch(() => {})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quorvantix-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's own files from the cache (the page's address with any ?query or
// #desktop= is the page), everything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = request.mode === 'navigate' ? await cache.match('./') : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
