// `./build.sh serve` as a web server: each file's type and caching, compression by what the
// browser accepts, large files sent in pieces, a bound on what it keeps, and requests that try to
// leave the site or cannot be read at all.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';

const secret = 'the file outside the site';
// A site with one file of each kind, beside a file and a folder that are not the site's.
const files = {
  'index.html': '<!DOCTYPE html><title>site</title>'.repeat(20),
  'service-worker.js': 'self.addEventListener("fetch", () => {});\n'.repeat(20),
  'app.0123456789.js': 'export const answer = 42;\n'.repeat(50),
  'look.89abcdef01.css': 'body { color: #aaa; }\n'.repeat(50),
  'prog.0123456789.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000, 7)]),
  'font.0123456789.woff2': Buffer.alloc(2000, 1),
  'notes.txt': 'plain words\n'.repeat(10),
  'sub/index.html': '<!DOCTYPE html><title>sub</title>',
  '.hidden': 'not for the web',
};
let scratch;
let root;
let server;
let port;
before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'serve-test-'));
  root = join(scratch, 'site');
  await mkdir(join(root, 'sub'), { recursive: true });
  await mkdir(join(scratch, 'outside'));
  for (const [name, data] of Object.entries(files)) await writeFile(join(root, name), data);
  await writeFile(join(scratch, 'secret.txt'), secret);
  await writeFile(join(scratch, 'outside', 'secret.txt'), secret);
  await symlink(join(scratch, 'secret.txt'), join(root, 'link.txt'));
  await symlink(join(scratch, 'outside'), join(root, 'linked'));
  server = await serve(root, 0);
  port = server.address().port;
});
after(async () => {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await rm(scratch, { recursive: true, force: true });
});

// A body sent in chunks, put together: each chunk its size in hexadecimal, CR LF, its bytes, CR LF.
function unchunked(body) {
  const pieces = [];
  for (let at = 0; ;) {
    const line_end = body.indexOf('\r\n', at);
    const size = parseInt(body.subarray(at, line_end).toString('latin1'), 16);
    assert.ok(Number.isInteger(size), 'a chunk size');
    if (size === 0) return Buffer.concat(pieces);
    pieces.push(body.subarray(line_end + 2, line_end + 2 + size));
    at = line_end + 2 + size + 2;
  }
}

// A server of the test's own on the same site, stopped when `use` is done.
async function withServer(options, use) {
  const other = await serve(root, 0, options);
  try {
    return await use(other, other.address().port);
  } finally {
    other.closeAllConnections();
    await new Promise((resolve) => other.close(resolve));
  }
}

// One request with the target exactly as given, and the response as it came.
function request(target, { method = 'GET', headers = {}, to = port } = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(to, '127.0.0.1');
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('end', () => {
      const raw = Buffer.concat(chunks);
      const split = raw.indexOf('\r\n\r\n');
      const [statusLine, ...lines] = raw.subarray(0, split).toString('latin1').split('\r\n');
      const head = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(), l.slice(l.indexOf(':') + 1).trim()]));
      const body = raw.subarray(split + 4);
      resolve({ status: Number(statusLine.split(' ')[1]), headers: head, body: head['transfer-encoding'] === 'chunked' ? unchunked(body) : body });
    });
    const fields = Object.entries({ Host: `127.0.0.1:${to}`, Connection: 'close', ...headers }).map(([k, v]) => `${k}: ${v}\r\n`);
    socket.write(Buffer.from(`${method} ${target} HTTP/1.1\r\n${fields.join('')}\r\n`, 'latin1'));
  });
}

const immutable = 'public, max-age=31536000, immutable';
test('each file comes with its type, and is cached for good only when named for its content', async () => {
  const cases = [
    // Target, status, type, caching, the file it is.
    ['/', 200, 'text/html; charset=utf-8', 'no-cache', 'index.html'],
    ['/index.html?mono', 200, 'text/html; charset=utf-8', 'no-cache', 'index.html'],
    ['/service-worker.js', 200, 'text/javascript; charset=utf-8', 'no-cache', 'service-worker.js'],
    ['/app.0123456789.js', 200, 'text/javascript; charset=utf-8', immutable, 'app.0123456789.js'],
    ['/look.89abcdef01.css', 200, 'text/css; charset=utf-8', immutable, 'look.89abcdef01.css'],
    ['/prog.0123456789.wasm', 200, 'application/wasm', immutable, 'prog.0123456789.wasm'],
    ['/font.0123456789.woff2', 200, 'font/woff2', immutable, 'font.0123456789.woff2'],
    ['/notes.txt', 200, 'text/plain; charset=utf-8', 'no-cache', 'notes.txt'],
    ['/sub/', 200, 'text/html; charset=utf-8', 'no-cache', 'sub/index.html'],
  ];
  for (const [target, status, type, caching, file] of cases) {
    const { status: got, headers, body } = await request(target);
    assert.equal(got, status, target);
    assert.equal(headers['content-type'], type, target);
    assert.equal(headers['cache-control'], caching, target);
    assert.equal(headers['content-encoding'], undefined, `${target}: asked for no compression`);
    assert.deepEqual(body, Buffer.from(files[file]), target);
    assert.equal(Number(headers['content-length']), body.length, target);
  }
  // A folder without its slash would break its page's relative addresses.
  for (const [target, location] of [['/sub', 'sub/'], ['/sub?mono', 'sub/?mono']]) {
    const { status, headers } = await request(target);
    assert.deepEqual([status, headers.location], [301, location], target);
  }
  for (const target of ['/missing.js', '/sub/missing.html', '/.hidden'])
    assert.equal((await request(target)).status, 404, target);
  const post = await request('/', { method: 'POST' });
  assert.deepEqual([post.status, post.headers.allow], [405, 'GET, HEAD']);
});

test('text and WebAssembly are compressed as the browser accepts, brotli first', async () => {
  const decode = { br: brotliDecompressSync, gzip: gunzipSync };
  const cases = [
    // Accept-Encoding, the encoding sent.
    [undefined, undefined],
    ['identity', undefined],
    ['deflate', undefined],
    ['gzip', 'gzip'],
    ['br', 'br'],
    ['gzip, deflate, br', 'br'],
    ['br;q=0, gzip', 'gzip'],
    ['gzip;q=1, br;q=0.5', 'gzip'],
    ['GZIP', 'gzip'],
    ['*', 'br'],
    ['gzip;q=0, *;q=0.1', 'br'],
    ['*;q=0', undefined],
  ];
  for (const file of ['prog.0123456789.wasm', 'app.0123456789.js', 'index.html']) {
    for (const [accept, encoding] of cases) {
      const what = `${file}, Accept-Encoding: ${accept}`;
      const { status, headers, body } = await request(`/${file}`, { headers: accept === undefined ? {} : { 'Accept-Encoding': accept } });
      assert.equal(status, 200, what);
      assert.equal(headers['content-encoding'], encoding, what);
      assert.equal(headers.vary, 'Accept-Encoding', what);
      assert.equal(Number(headers['content-length']), body.length, what);
      assert.deepEqual(encoding ? decode[encoding](body) : body, Buffer.from(files[file]), what);
      if (encoding) assert.ok(body.length < files[file].length / 2, `${what}: ${body.length} bytes`);
    }
  }
  // A font in WOFF2 is compressed already.
  const font = await request('/font.0123456789.woff2', { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(font.headers['content-encoding'], undefined);
  assert.equal(font.headers.vary, undefined);
  // HEAD says what GET would send, and sends nothing.
  const get = await request('/app.0123456789.js', { headers: { 'Accept-Encoding': 'br' } });
  const head = await request('/app.0123456789.js', { method: 'HEAD', headers: { 'Accept-Encoding': 'br' } });
  assert.equal(head.status, 200);
  for (const h of ['content-type', 'content-encoding', 'content-length', 'cache-control', 'etag'])
    assert.equal(head.headers[h], get.headers[h], h);
  assert.equal(head.body.length, 0);
});

test('a page checked again is not sent again until it changes', async () => {
  const first = await request('/notes.txt', { headers: { 'Accept-Encoding': 'gzip' } });
  const again = await request('/notes.txt', { headers: { 'If-None-Match': first.headers.etag } });
  assert.deepEqual([again.status, again.body.length, again.headers['cache-control']], [304, 0, 'no-cache']);
  // Changed to words of the same length, at once.
  const other = files['notes.txt'].replaceAll('plain', 'other');
  await writeFile(join(root, 'notes.txt'), other);
  const changed = await request('/notes.txt', { headers: { 'If-None-Match': first.headers.etag, 'Accept-Encoding': 'gzip' } });
  assert.equal(changed.status, 200);
  assert.equal(gunzipSync(changed.body).toString(), other);
  await writeFile(join(root, 'notes.txt'), files['notes.txt']);
});

test('malformed and hostile requests get 400 or 404, never a file outside the site, and the server goes on', async () => {
  const cases = [
    // Target as sent, status.
    ['/%E0%A4%A', 400],
    ['/%', 400],
    ['/%zz.html', 400],
    ['/../secret.txt', 400],
    ['/sub/../../secret.txt', 400],
    ['/./index.html', 400],
    ['/%2e%2e/secret.txt', 400],
    ['/%2E%2E/secret.txt', 400],
    ['/.%2e/secret.txt', 400],
    ['/sub/%2e%2e/%2e%2e/secret.txt', 400],
    ['/..%2fsecret.txt', 400],
    ['/%2e%2e%2fsecret.txt', 400],
    ['/sub%2f..%2f..%2fsecret.txt', 400],
    ['/..%5csecret.txt', 400],
    ['/..\\secret.txt', 400],
    ['/index.html%00', 400],
    ['/%00/../secret.txt', 400],
    ['/index.html\0', 400],
    [`/${join(scratch, 'secret.txt')}`, 404],
    [`/%2F${join(scratch, 'secret.txt').slice(1).replaceAll('/', '%2F')}`, 400],
    [`//${join(scratch, 'secret.txt').slice(1)}`, 404],
    ['/link.txt', 404],
    ['/linked/secret.txt', 404],
    [`http://127.0.0.1:${port}/../secret.txt`, 404],
    ['*', 400],
    ['http://[', 400],
  ];
  for (const [target, status] of cases) {
    const response = await request(target);
    assert.equal(response.status, status, JSON.stringify(target));
    assert.ok(!response.body.toString('latin1').includes(secret), JSON.stringify(target));
  }
  assert.equal((await request('/')).status, 200, 'the server still answers');
});

test('pages may not be framed by another site, which their own policy cannot say', async () => {
  for (const target of ['/', '/sub/', '/index.html?mono']) {
    const { headers } = await request(target, { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(headers['content-security-policy'], "frame-ancestors 'none'", target);
  }
  for (const target of ['/app.0123456789.js', '/notes.txt', '/prog.0123456789.wasm'])
    assert.equal((await request(target)).headers['content-security-policy'], undefined, target);
});

test('a file larger than those kept compressed is sent in pieces, whole, in each encoding', async () => {
  // Lines that compress well, a megabyte of them, past a small server's limit.
  const lines = [];
  for (let i = 0; lines.length < 40000; i++) lines.push(`line ${i} of the large file\n`);
  const big = Buffer.from(lines.join(''));
  await writeFile(join(root, 'big.txt'), big);
  const tag = (await request('/big.txt')).headers.etag;
  await withServer({ keptFileBytes: 64 * 1024, cacheBytes: 256 * 1024 }, async (small, to) => {
    const decode = { br: brotliDecompressSync, gzip: gunzipSync };
    for (const encoding of [undefined, 'gzip', 'br']) {
      const { status, headers, body } = await request('/big.txt', { to, headers: encoding ? { 'Accept-Encoding': encoding } : {} });
      assert.equal(status, 200, encoding);
      assert.equal(headers['content-encoding'], encoding);
      assert.equal(headers.etag, tag, 'the tag stands for the content');
      assert.deepEqual(encoding ? decode[encoding](body) : body, big, encoding);
      if (encoding) assert.ok(body.length < big.length / 4, `${encoding}: ${body.length} bytes`);
      else assert.equal(Number(headers['content-length']), big.length);
      const head = await request('/big.txt', { to, method: 'HEAD', headers: encoding ? { 'Accept-Encoding': encoding } : {} });
      assert.deepEqual([head.status, head.headers['content-encoding'], head.body.length], [200, encoding, 0]);
    }
    const again = await request('/big.txt', { to, headers: { 'If-None-Match': tag } });
    assert.deepEqual([again.status, again.body.length], [304, 0]);
    // Many downloads at once, each one whole.
    const downloads = await Promise.all(Array.from({ length: 12 }, (_, i) =>
      request('/big.txt', { to, headers: i % 2 ? { 'Accept-Encoding': 'gzip' } : {} })));
    for (const [i, { body }] of downloads.entries()) assert.deepEqual(i % 2 ? gunzipSync(body) : body, big, `download ${i}`);
    assert.equal(small.cachedBytes, 0, 'no copy of a large file is kept');
  });
});

test('compressed copies stay within their bound as files and their versions come and go', async () => {
  const bound = 64 * 1024;
  await withServer({ cacheBytes: bound }, async (small, to) => {
    // 16 KB that compress to about half: a few files fill the bound.
    const fetchEach = async (name, what) => {
      const text = randomBytes(8192).toString('hex');
      await writeFile(join(root, name), text);
      for (const [encoding, decode] of [['br', brotliDecompressSync], ['gzip', gunzipSync]]) {
        const { headers, body } = await request(`/${name}`, { to, headers: { 'Accept-Encoding': encoding } });
        assert.equal(headers['content-encoding'], encoding);
        assert.equal(decode(body).toString(), text, `${what}, ${encoding}`);
      }
      assert.ok(small.cachedBytes > 0 && small.cachedBytes <= bound, `${what}: ${small.cachedBytes} bytes kept`);
    };
    for (let version = 0; version < 150; version++) await fetchEach('versions.txt', `version ${version}`);
    await mkdir(join(root, 'many'));
    for (let file = 0; file < 40; file++) await fetchEach(`many/${file}.txt`, `file ${file}`);
  });
});

test('a root given with a trailing slash serves the same', async () => {
  const other = await serve(`${root}/`, 0);
  try {
    for (const target of ['/', '/app.0123456789.js', '/sub/']) {
      const { status, body } = await request(target, { to: other.address().port });
      assert.equal(status, 200, target);
      assert.deepEqual(body, (await request(target)).body, target);
    }
  } finally {
    other.closeAllConnections();
    await new Promise((resolve) => other.close(resolve));
  }
});

test('the command says where it serves, and serves there', async () => {
  const child = spawn(process.execPath, [fileURLToPath(new URL('../serve.mjs', import.meta.url)), root, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const line = await new Promise((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        if (out.includes('\n')) resolve(out);
      });
      child.on('exit', (code) => reject(new Error(`serve.mjs ended with ${code}: ${out}`)));
    });
    const at = line.match(/^Serving .* at http:\/\/127\.0\.0\.1:(\d+)\/ \(Ctrl-C stops\)$/m);
    assert.ok(at, line);
    const { status, body } = await request('/', { to: Number(at[1]) });
    assert.deepEqual([status, body.toString()], [200, files['index.html']]);
  } finally {
    child.kill();
  }
});
