// The site on 127.0.0.1 as a well-set web server serves it: `node serve.mjs DIR [PORT]`, port 0
// for any. Each file with its type; the ones named for their content cached for good, the rest
// checked each time; compressed with brotli or gzip where the browser takes it; pages never in
// another site's frame. A request never reaches a file outside DIR, and one that cannot be read
// as a path gets 400. Files are read in pieces as they are sent, and what is kept in memory (the
// compressed copies of small files, the files' tags) has a bound.
import { createHash } from 'node:crypto';
import { createReadStream } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { basename, join, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants, createBrotliCompress, createGzip, gzip } from 'node:zlib';
import { BoundedCache } from './bounded_cache.mjs';
import { compressible, isHashed, typeOf } from './site_files.mjs';

const year_seconds = 365 * 24 * 60 * 60;
// Files up to `keptFileBytes` are compressed once at the best setting and the copy kept, within
// `cacheBytes` for all copies; larger ones are compressed as they are sent, at a quick setting.
const defaults = { keptFileBytes: 4 * 1024 * 1024, cacheBytes: 32 * 1024 * 1024 };
const remembered_tags = 4096;
// A file changed this recently may change again within the file system's clock tick, its times
// staying the same: its tag is not remembered by them.
const settle_ms = 2000;
const best = {
  br: (data) => promisify(brotliCompress)(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }),
  gzip: (data) => promisify(gzip)(data, { level: constants.Z_BEST_COMPRESSION }),
};
const quick = {
  br: () => createBrotliCompress({ params: { [constants.BROTLI_PARAM_QUALITY]: 5 } }),
  gzip: () => createGzip({ level: 6 }),
};

// One computation at a time for each key: callers meanwhile share its promise.
function shared(pending, key, compute) {
  if (!pending.has(key)) pending.set(key, compute().finally(() => pending.delete(key)));
  return pending.get(key);
}

// The encoding to send for an Accept-Encoding header: the one the browser ranks highest, brotli
// on a tie; null for the file as it is.
function chooseEncoding(header) {
  const ranks = new Map();
  for (const item of (header ?? '').split(',')) {
    const [coding, ...params] = item.trim().toLowerCase().split(';').map((s) => s.trim());
    if (!coding) continue;
    const q = params.find((p) => p.startsWith('q='));
    const rank = q ? Number(q.slice(2)) : 1;
    ranks.set(coding, Number.isFinite(rank) ? rank : 0);
  }
  const rank = (coding) => ranks.get(coding) ?? ranks.get('*') ?? 0;
  const best = ['br', 'gzip'].filter((c) => rank(c) > 0).sort((a, b) => rank(b) - rank(a))[0];
  return best ?? null;
}

// The path's segments, decoded, or null when the path cannot name a file under the root: a
// malformed escape, an encoded slash or backslash, a NUL, `.` or `..`.
function pathSegments(rawPath) {
  const segments = [];
  for (const raw of rawPath.split('/').slice(1)) {
    let segment;
    try {
      segment = decodeURIComponent(raw);
    } catch {
      return null;
    }
    if (/[/\\\0]/.test(segment) || segment === '.' || segment === '..') return null;
    segments.push(segment);
  }
  return segments;
}

// Serves `root`; resolves to the server once it listens. Its `cachedBytes` is what the kept
// compressed copies take.
export async function serve(root, port = 0, { keptFileBytes = defaults.keptFileBytes, cacheBytes = defaults.cacheBytes } = {}) {
  const top = await realpath(root);
  // The latest compressed copy of each small file by encoding, with the tag of what it holds.
  const copies = new BoundedCache(cacheBytes);
  const compressing = new Map();
  // Content tags by the file's identity and times.
  const tags = new BoundedCache(remembered_tags);
  const hashing = new Map();

  // The file's content tag, from the file read in pieces.
  function tagOf(path, info) {
    const identity = `${info.dev}:${info.ino}:${info.size}:${info.mtimeMs}:${info.ctimeMs}`;
    return tags.get(identity) ?? shared(hashing, identity, async () => {
      const hash = createHash('sha256');
      for await (const piece of createReadStream(path)) hash.update(piece);
      // Weak, as one tag stands for the file in every encoding.
      const tag = `W/"${hash.digest('hex').slice(0, 16)}"`;
      if (Date.now() - info.ctimeMs > settle_ms) tags.set(identity, tag, 1);
      return tag;
    });
  }

  // A small file compressed at the best setting, made once for each tag.
  function compressedCopy(path, tag, encoding) {
    const key = `${path}\0${encoding}`;
    const kept = copies.get(key);
    if (kept?.tag === tag) return kept.body;
    return shared(compressing, `${key}\0${tag}`, async () => {
      const body = await best[encoding](await readFile(path));
      copies.set(key, { tag, body }, body.length);
      return body;
    });
  }

  async function respond(request, response) {
    const send = (status, headers = {}, body) => {
      response.writeHead(status, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, { Allow: 'GET, HEAD' });
    // The origin form `/path?query`, or the absolute form a proxy would send.
    let target = request.url;
    if (!target.startsWith('/')) {
      try {
        const url = new URL(target);
        target = url.pathname + url.search;
      } catch {
        return send(400);
      }
    }
    const rawPath = target.split(/[?#]/)[0];
    const segments = pathSegments(rawPath);
    if (!segments) return send(400);
    // Hidden files are no part of a site.
    if (segments.some((segment) => segment.startsWith('.'))) return send(404);
    const wanted = join(top, ...segments);
    // A link inside the root may point out of it.
    const file = await realpath(wanted).catch(() => null);
    if (!file || (file !== top && !file.startsWith(top + sep))) return send(404);
    const info = await stat(file);
    if (info.isDirectory()) {
      // A folder's own page is its index.html; without the slash, its relative links would miss.
      // The address stays relative, so no request can turn it into one for another host.
      if (!rawPath.endsWith('/')) return send(301, { Location: `${rawPath.split('/').pop()}/${target.slice(rawPath.length)}` });
      return respondWith(join(file, 'index.html'), 'index.html');
    }
    return respondWith(file, basename(wanted));

    async function respondWith(path, name) {
      const info = await stat(path).catch(() => null);
      if (!info?.isFile()) return send(404);
      const tag = await tagOf(path, info);
      const headers = {
        'Content-Type': typeOf(name),
        'Cache-Control': isHashed(name) ? `public, max-age=${year_seconds}, immutable` : 'no-cache',
        ETag: tag,
        'X-Content-Type-Options': 'nosniff',
      };
      // A page's own policy (a meta element) cannot keep it out of another site's frame.
      if (headers['Content-Type'].startsWith('text/html')) headers['Content-Security-Policy'] = "frame-ancestors 'none'";
      if (compressible(name)) headers.Vary = 'Accept-Encoding';
      if (request.headers['if-none-match']?.split(',').some((t) => t.trim() === tag)) return send(304, headers);
      const encoding = compressible(name) ? chooseEncoding(request.headers['accept-encoding']) : null;
      if (encoding) headers['Content-Encoding'] = encoding;
      if (encoding && info.size <= keptFileBytes) {
        const body = await compressedCopy(path, tag, encoding);
        headers['Content-Length'] = body.length;
        return send(200, headers, body);
      }
      // The file as it was measured, sent as it is read; compressed, its length is known only at the end.
      if (!encoding) headers['Content-Length'] = info.size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD' || info.size === 0) return response.end();
      const file = createReadStream(path, { end: info.size - 1 });
      // A browser that goes away midway ends the download; anything else is the server's failure.
      await pipeline(...(encoding ? [file, quick[encoding](), response] : [file, response])).catch((error) => {
        if (error.code !== 'ERR_STREAM_PREMATURE_CLOSE') throw error;
      });
    }
  }

  const server = createServer((request, response) => {
    respond(request, response).catch((error) => {
      console.error(`${request.method} ${request.url}: ${error.message}`);
      // Part of a body sent: the connection is cut, so that the browser sees it is not whole.
      if (response.headersSent) return response.destroy();
      response.writeHead(500);
      response.end();
    });
  });
  Object.defineProperty(server, 'cachedBytes', { get: () => copies.size });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080'] = process.argv.slice(2);
  const server = await serve(root, Number(port));
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
