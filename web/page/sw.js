// The game's offline copy. The first visit keeps every file of the page; after that each
// request goes to the network first (so a new build is picked up at once) and to the copy
// when there is no network.
const kCache = 'strikepoint';
const kFiles = ['./', 'index.html', 'page.js', 'strikepoint.js', 'strikepoint.wasm', 'strikepoint.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
        }
        return response;
      })
      // The page's address may carry the game's options (?mission=5): the page is the same.
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())),
  );
});
