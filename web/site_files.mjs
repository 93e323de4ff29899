// What the site's files are called and what each one is, for the assembly and the server alike.
import { createHash } from 'node:crypto';
import { extname } from 'node:path';

// The service worker keeps one name from build to build, so that a browser finds the new one.
export const serviceWorker = 'service-worker.js';

// Media types by name ending, and whether compressing the file pays (fonts in WOFF2 and images
// are compressed already).
const kinds = {
  '.html': ['text/html; charset=utf-8', true],
  '.js': ['text/javascript; charset=utf-8', true],
  '.mjs': ['text/javascript; charset=utf-8', true],
  '.css': ['text/css; charset=utf-8', true],
  '.wasm': ['application/wasm', true],
  '.json': ['application/json', true],
  '.txt': ['text/plain; charset=utf-8', true],
  '.svg': ['image/svg+xml', true],
  '.ttf': ['font/ttf', true],
  '.otf': ['font/otf', true],
  '.woff': ['font/woff', false],
  '.woff2': ['font/woff2', false],
  '.png': ['image/png', false],
  '.ico': ['image/x-icon', true],
};

export const typeOf = (name) => kinds[extname(name)]?.[0] ?? 'application/octet-stream';
export const compressible = (name) => kinds[extname(name)]?.[1] ?? false;
export const isWebFile = (name) => extname(name) in kinds;

// A file named for its content: `host.js` with hash 0123456789 is `host.0123456789.js`.
const hash_digits = 10;
export const hashedName = (name, hash) => {
  const dot = name.indexOf('.');
  return `${name.slice(0, dot)}.${hash.slice(0, hash_digits)}${name.slice(dot)}`;
};
const hashed_pattern = new RegExp(`\\.[0-9a-f]{${hash_digits}}\\.[^/]+$`);
// Such a file never changes, so it may be cached for good.
export const isHashed = (name) => hashed_pattern.test(name);

// How a page's security policy allows a script or stylesheet that is in the page: by its hash.
export const policySource = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
