// Keeps the site's own files for use offline, and nothing else: all of them are stored when the
// worker is installed, in a cache named by the build, and served from there; any other request
// goes to the network untouched. A new build comes with a new worker, which fills a cache of its
// own and then drops the old one, so the next visit runs the new build whole.

// Filled in when the site is assembled (build_site.mjs).
const build = '@BUILD@';
const files = ['@FILES@'];

const scope = self.registration.scope;
// Several copies of the site may share an origin, each under its own path.
const cachePrefix = `site ${scope} build `;
const cacheName = cachePrefix + build;
const stored = new Set(files.map((file) => new URL(file, scope).href));
const index = new URL('index.html', scope).href;

// The pages are fetched past the browser's own cache, which a host may have told to keep them:
// a page from an older build would name files this cache does not hold.
async function store(cache, file) {
  const response = await fetch(file, { cache: file.endsWith('.html') ? 'no-cache' : 'default' });
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  // A page reached by a redirect cannot answer a navigation; its body can.
  await cache.put(file, response.redirected ? new Response(await response.blob(), response) : response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(files.map((file) => store(cache, file)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  // A page's query (`?mono`, `?return=`) is for its script.
  url.search = '';
  url.hash = '';
  const key = url.href === scope ? index : url.href;
  if (!stored.has(key)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The browser may have dropped the cache to free space; then the network still serves.
    return (await cache.match(key)) ?? fetch(request);
  })());
});
