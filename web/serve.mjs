// The site on 127.0.0.1 as a well-set web server serves it: `node serve.mjs DIR [PORT]`, port 0
// for any. Each file with its type; the ones named for their content cached for good, the rest
// checked each time; compressed with brotli or gzip where the browser takes it. A request never
// reaches a file outside DIR, and one that cannot be read as a path gets 400.
import { createHash } from 'node:crypto';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { basename, join, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';
import { compressible, isHashed, typeOf } from './site_files.mjs';

const year_seconds = 365 * 24 * 60 * 60;
const encoders = {
  br: (data) => promisify(brotliCompress)(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }),
  gzip: (data) => promisify(gzip)(data, { level: constants.Z_BEST_COMPRESSION }),
};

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

// Serves `root`; resolves to the server once it listens.
export async function serve(root, port = 0) {
  const top = await realpath(root);
  // Compressed bodies by content and encoding, made once.
  const compressed = new Map();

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
      let body = await readFile(path);
      // Weak, as one tag stands for the file in every encoding.
      const tag = `W/"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
      const headers = {
        'Content-Type': typeOf(name),
        'Cache-Control': isHashed(name) ? `public, max-age=${year_seconds}, immutable` : 'no-cache',
        ETag: tag,
        'X-Content-Type-Options': 'nosniff',
      };
      if (compressible(name)) headers.Vary = 'Accept-Encoding';
      if (request.headers['if-none-match']?.split(',').some((t) => t.trim() === tag)) return send(304, headers);
      const encoding = compressible(name) ? chooseEncoding(request.headers['accept-encoding']) : null;
      if (encoding) {
        const key = `${tag}\0${encoding}`;
        if (!compressed.has(key)) compressed.set(key, encoders[encoding](body));
        body = await compressed.get(key);
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      return send(200, headers, body);
    }
  }

  const server = createServer((request, response) => {
    respond(request, response).catch((error) => {
      console.error(`${request.method} ${request.url}: ${error.message}`);
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080'] = process.argv.slice(2);
  const server = await serve(root, Number(port));
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
