// The site as it meets the world: kept for use offline after one visit, a new build taken at
// the next visit, any host and any path, and every way it can fail said on the page.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { cp, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { buildSite } from '../build_site.mjs';
import { serve } from '../serve.mjs';
import { findChromium, idle, press, runAgainstNative, site as siteRoot } from './harness.mjs';

const web = fileURLToPath(new URL('..', import.meta.url));
let browser;
let scratch;
before(async () => {
  browser = await chromium.launch({ executablePath: findChromium(), args: ['--autoplay-policy=no-user-gesture-required'] });
  scratch = await mkdtemp(join(tmpdir(), 'site-test-'));
});
after(async () => {
  await browser.close();
  await rm(scratch, { recursive: true, force: true });
});

const address = (server, path = '') => `http://127.0.0.1:${server.address().port}/${path}`;

// A server that the test closes at its end, whatever happens.
function kept(t, server) {
  t.after(() => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  }));
  return server;
}

const serveSite = async (t, root = siteRoot) => kept(t, await serve(root, 0));

// How a page's policy allows a script or style in the page.
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

// A host with faults: `fault(name)` gives what to send for a file in place of the file as it is
// (any of `status`, `type` and `body`), `{ drop: true }` to cut the connection, or `{ hold }` to
// send it as it is once the promise `hold` settles.
const types = { html: 'text/html', js: 'text/javascript', css: 'text/css', wasm: 'application/wasm' };
function faultyHost(t, fault) {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const body = await readFile(join(siteRoot, basename(name))).catch(() => null);
    const sent = { status: body ? 200 : 404, type: types[name.split('.').pop()], body: body ?? '', ...fault(name) };
    await sent.hold;
    if (sent.drop) request.socket.destroy();
    else response.writeHead(sent.status, sent.type ? { 'Content-Type': sent.type } : {}).end(sent.body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(kept(t, server))));
}

// A page in a browser context of its own, closed at the test's end; `prepare` runs in the page
// before its scripts. The cursor stays lit, so that the native program's pixels are known.
async function open(t, url, { prepare } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, reducedMotion: 'reduce' });
  t.after(() => context.close());
  if (prepare) await context.addInitScript(prepare);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  return { context, page, errors };
}

// The site's file whose name, before its hash, was `name`.
async function siteFile(name) {
  const dot = name.indexOf('.');
  const pattern = new RegExp(`^${name.slice(0, dot)}\\.[0-9a-f]{10}\\${name.slice(dot)}$`);
  const found = (await readdir(siteRoot)).filter((f) => pattern.test(f));
  assert.equal(found.length, 1, `one ${name} in ${siteRoot}: ${found}`);
  return found[0];
}

// The message a failure puts over the page, once it is there, a line a paragraph.
async function failure(page) {
  await page.waitForSelector('#failure[role="alert"]', { timeout: 60000 });
  assert.ok(await page.isVisible('#failure'));
  return page.innerText('#failure');
}

// What the worker that keeps the site has stored, once it serves this page.
async function stored(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = await Promise.all(names.map(async (name) => (await (await caches.open(name)).keys()).map((r) => r.url)));
    return { names, files };
  });
}

// Waits until the only cache is the one of `build`: the browser looks for a new worker a while
// after a visit, and each step that worker takes is an event on the registration.
function onlyCacheOf(page, build) {
  return page.evaluate(async (build) => {
    const registration = await navigator.serviceWorker.ready;
    for (;;) {
      const step = new Promise((resolve) => {
        registration.addEventListener('updatefound', resolve, { once: true });
        for (const worker of [registration.installing, registration.waiting, registration.active])
          worker?.addEventListener('statechange', resolve, { once: true });
      });
      const names = await caches.keys();
      if (names.length === 1 && names[0].endsWith(` ${build}`)) return;
      await step;
    }
  }, build);
}

test('each file is named for its content and for the names it refers to, and every reference follows', async () => {
  const pages = join(scratch, 'assembly');
  const build = join(scratch, 'assembly-build');
  await mkdir(pages, { recursive: true });
  await mkdir(join(build, 'bin'), { recursive: true });
  const policy = '<meta http-equiv="Content-Security-Policy" content="default-src \'self\'; script-src \'self\'; style-src \'self\'">';
  const sources = {
    'index.html': '<link rel="stylesheet" href="look.css"><a href="kestrin.html">kestrin</a>',
    'program.html.in': `${policy}<title>@PROGRAM@: @SUMMARY@</title><script src="first.js" data-wasm="@PROGRAM@.wasm"></script>` +
                       '<link rel="stylesheet" href="look.css"><script type="module" src="@PROGRAM@.page.js"></script>',
    'first.js': "fetch('font.bin');\n",
    'page.js': "import { b } from './part.js';\nexport const startPage = (start) => { globalThis.started = start(b); };\n",
    'part.js': "export const b = 'font.bin';\n//# sourceMappingURL=part.js.map\n",
    'look.css': '@font-face { src: url(face.woff2); }',
    'face.woff2': 'binary',
    'service-worker.js': "const build = '@BUILD@';\nconst files = ['@FILES@'];\n",
    'serve.mjs': 'a Node tool, not for the site',
  };
  for (const [name, text] of Object.entries(sources)) await writeFile(join(pages, name), text);
  await writeFile(join(build, 'bin', 'kestrin.js'), "export default (b) => ['kestrin.wasm', b];\n");
  await writeFile(join(build, 'bin', 'kestrin.wasm'), 'program');
  await writeFile(join(build, 'bin', 'font.bin'), 'glyphs');
  const out = join(scratch, 'assembled');
  const assemble = async () => {
    const { build: id } = await buildSite({ web: pages, build, site: out });
    const names = await readdir(out);
    // The name in the site of the file that was `original`.
    const name = (original) => {
      const dot = original.indexOf('.');
      const pattern = new RegExp(`^${original.slice(0, dot)}\\.[0-9a-f]{10}\\${original.slice(dot)}$`);
      return names.find((n) => pattern.test(n)) ?? original;
    };
    const read = (original) => readFile(join(out, name(original)), 'utf8');
    return { id, names, name, read };
  };

  const first = await assemble();
  const { name } = first;
  // The modules went into the page's one script, the classic script and the stylesheet into the
  // pages; none of them is shipped apart.
  assert.deepEqual(first.names.map((n) => n.replace(/\.[0-9a-f]{10}\./, '.#.')).sort(), [
    'face.#.woff2', 'font.#.bin', 'index.html', 'kestrin.#.page.js', 'kestrin.#.wasm', 'kestrin.html', 'service-worker.js']);
  const inlined = ["fetch('" + name('font.bin') + "');\n", `@font-face { src: url(${name('face.woff2')}); }`];
  assert.equal(await first.read('index.html'), `<style>${inlined[1]}</style><a href="kestrin.html">kestrin</a>`);
  assert.equal(await first.read('kestrin.html'),
               `<meta http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'self' ${hash(inlined[0])}; ` +
               `style-src 'self' ${hash(inlined[1])}"><title>kestrin: a vocational interest inventory</title>` +
               `<script data-wasm="${name('kestrin.wasm')}">${inlined[0]}</script><style>${inlined[1]}</style>` +
               `<script type="module" src="${name('kestrin.page.js')}"></script>`);
  // The page's script runs the page with the program, and names the WebAssembly as shipped.
  const script = await first.read('kestrin.page.js');
  assert.doesNotMatch(script, /sourceMappingURL/);
  delete globalThis.started;
  await import(`data:text/javascript,${encodeURIComponent(script)}`);
  assert.deepEqual(globalThis.started, [name('kestrin.wasm'), name('font.bin')]);
  const listed = first.names.filter((n) => n !== 'service-worker.js').sort();
  assert.equal(await first.read('service-worker.js'), `const build = "${first.id}";\nconst files = ${JSON.stringify(listed)};\n`);

  // A change deep down renames that file and every file that leads to it, and no other: the font
  // is named in the page's script and in what went into the page.
  const firstPage = await first.read('kestrin.html');
  await writeFile(join(build, 'bin', 'font.bin'), 'other glyphs');
  const second = await assemble();
  assert.deepEqual(first.names.filter((n) => !second.names.includes(n)).map((n) => n.replace(/\.[0-9a-f]{10}\./, '.#.')).sort(),
                   ['font.#.bin', 'kestrin.#.page.js']);
  assert.notEqual(await second.read('kestrin.html'), firstPage);
  assert.notEqual(second.id, first.id);

  // Files that refer to each other cannot be named for each other's names.
  await writeFile(join(pages, 'one.json'), '"two.json"');
  await writeFile(join(pages, 'two.json'), '"one.json"');
  await assert.rejects(buildSite({ web: pages, build, site: out }), { message: /^one\.json -> two\.json -> one\.json: files that refer to each other/ });
  for (const file of ['one.json', 'two.json']) await rm(join(pages, file));
  // What goes into a page cannot end its element early, and its hash needs a directive to go in.
  await writeFile(join(pages, 'first.js'), "document.write('</script>');\n");
  await assert.rejects(buildSite({ web: pages, build, site: out }), { message: /^first\.js: cannot go into kestrin\.html, as it holds "<\/script"/ });
  await writeFile(join(pages, 'first.js'), "fetch('font.bin');\n");
  await writeFile(join(pages, 'program.html.in'), sources['program.html.in'].replace("; style-src 'self'", ''));
  await assert.rejects(buildSite({ web: pages, build, site: out }), { message: /^kestrin\.html: its policy has no style-src/ });
  await writeFile(join(pages, 'program.html.in'), sources['program.html.in']);
  // A module that does not resolve, and one name for two files.
  await writeFile(join(pages, 'part.js'), "export { b } from './missing.js';\n");
  await assert.rejects(buildSite({ web: pages, build, site: out }), { message: /^esbuild: .*missing\.js/s });
  await writeFile(join(pages, 'part.js'), sources['part.js']);
  await writeFile(join(build, 'bin', 'look.css'), 'a {}');
  await assert.rejects(buildSite({ web: pages, build, site: out }), { message: /^two files for look\.css in the site/ });
});

test('after one visit, both programs start, run and reload with the network gone, under any path', async (t) => {
  // A school's server with the site two folders down, and a file of its own beside it.
  const root = join(scratch, 'host');
  const base = 'apps/quiz/';
  await cp(siteRoot, join(root, base), { recursive: true });
  await writeFile(join(root, base, 'notes.txt'), 'not the site\'s');
  const server = await serveSite(t, root);
  const { context, page, errors } = await open(t, address(server, `${base}kestrin.html`));
  await idle(page);
  assert.equal(await page.evaluate(() => fetch('notes.txt').then((r) => r.text())), 'not the site\'s');
  const { names, files } = await stored(page);

  // What is kept is every file of the site, and nothing else.
  assert.equal(names.length, 1, `one cache: ${names}`);
  assert.ok(names[0].includes(address(server, base)), `the cache of this copy of the site: ${names[0]}`);
  const site = (await readdir(siteRoot)).filter((f) => f !== 'service-worker.js');
  assert.deepEqual(files[0].sort(), site.map((f) => address(server, base + f)).sort());

  await context.setOffline(true);
  assert.equal(await page.evaluate(() => fetch('notes.txt').then(() => 'fetched', () => 'not fetched')), 'not fetched');
  await page.reload();
  await idle(page);
  assert.deepEqual((await runAgainstNative(page, 'kestrin', ['N', '1', '2'])).problems, []);

  // The other program, and the monochrome display, were never opened, and start all the same.
  await page.goto(address(server, `${base}brelmont.html?mono`));
  await idle(page);
  assert.deepEqual((await runAgainstNative(page, 'brelmont', ['N', 'A', 'Space'], { mono: true })).problems, []);
  await page.goto(address(server, base));
  assert.equal(await page.textContent('h1'), 'kestrin and brelmont');
  assert.match((await page.textContent('main')).replace(/\s+/g, ' '),
               /The browser keeps one thing: a copy of this site's own files .* It never keeps an answer, and there is no cookie/);
  // And so it is: the answers given are nowhere.
  assert.deepEqual(await context.cookies(), []);
  assert.deepEqual(await page.evaluate(async () => [localStorage.length, sessionStorage.length, (await indexedDB.databases()).length]),
                   [0, 0, 0]);
  assert.equal(await page.$('#failure'), null);
  assert.deepEqual(errors, []);
});

// Bounded: a new worker that never takes over would be waited for without end.
test('a new build is taken at the next visit, whole, and the old one is dropped', { timeout: 120000 }, async (t) => {
  // A site of one page whose stylesheet changes from one build to the next.
  const source = join(scratch, 'source');
  const build = join(scratch, 'no-programs');
  await mkdir(join(build, 'bin'), { recursive: true });
  await mkdir(source, { recursive: true });
  for (const file of ['boot.js', 'service-worker.js']) await cp(join(web, file), join(source, file));
  await writeFile(join(source, 'index.html'), '<!DOCTYPE html><html><head><meta charset="utf-8"><script src="boot.js"></script>' +
                  '<link rel="stylesheet" href="look.css"></head><body><h1>site</h1></body></html>');
  const out = join(scratch, 'updated');
  const assemble = async (colour) => {
    await writeFile(join(source, 'look.css'), `h1 { color: ${colour}; }`);
    return buildSite({ web: source, build, site: out });
  };
  const first = await assemble('rgb(1, 2, 3)');
  const server = await serveSite(t, out);
  const { page } = await open(t, address(server));
  await stored(page);
  const colour = () => page.$eval('h1', (h) => getComputedStyle(h).color);

  const second = await assemble('rgb(4, 5, 6)');
  assert.notEqual(second.build, first.build);
  // This visit still runs the build it has, while the new worker stores the new one.
  await page.reload();
  assert.equal(await colour(), 'rgb(1, 2, 3)');
  await onlyCacheOf(page, second.build);
  await page.reload();
  assert.equal(await colour(), 'rgb(4, 5, 6)');
});

test('opened as a file, a page says it must come from a web server, and how', async (t) => {
  for (const name of ['kestrin.html', 'index.html']) {
    const { page } = await open(t, pathToFileURL(join(siteRoot, name)).href);
    const text = await failure(page);
    assert.match(text, /^This page must be opened from a web server\n/, name);
    assert.match(text, /run \.\/build\.sh serve in the source folder and open the address it prints/, name);
    assert.match(text, /copy the folder build-web\/site\/ to a web server/, name);
  }
});

test('a .wasm sent with another type, or none, is compiled from its bytes', async (t) => {
  for (const type of ['application/octet-stream', 'text/plain; charset=utf-8', null]) {
    const server = await faultyHost(t, (name) => (name.endsWith('.wasm') ? { type } : {}));
    const { page, errors } = await open(t, address(server, 'kestrin.html'));
    await idle(page);
    assert.deepEqual((await runAgainstNative(page, 'kestrin', ['N'])).problems, [], `sent as ${type}`);
    assert.equal(await page.$('#failure'), null);
    assert.deepEqual(errors, []);
  }
});

test('until its WebAssembly comes the page says the program is starting; the first frame reaches the text and the canvas in one task', async (t) => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const server = await faultyHost(t, (name) => (name.endsWith('.wasm') ? { hold: held } : {}));
  const { page, errors } = await open(t, address(server, 'kestrin.html'), {
    // The browser reports no size for the canvas, so the display goes by its own measure; and at
    // the first change to the page's text that shows the title's prompt, in the task that made
    // it, the page notes whether the canvas shows anything but black.
    prepare: () => {
      window.ResizeObserver = class { observe() {} unobserve() {} disconnect() {} };
      new MutationObserver((_, observer) => {
        if (!document.getElementById('page-text')?.textContent.includes('(Y/N)')) return;
        observer.disconnect();
        const canvas = document.getElementById('display');
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        window.paintedWithText = data.some((value, i) => i % 4 !== 3 && value !== 0);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    },
  });
  await page.waitForFunction(() => document.getElementById('page-text')?.textContent !== '');
  assert.equal(await page.textContent('#page-text'), 'kestrin is starting.');
  release();
  await idle(page);
  assert.equal(await page.evaluate(() => window.paintedWithText), true);
  assert.doesNotMatch(await page.textContent('#page-text'), /is starting/);
  assert.deepEqual((await runAgainstNative(page, 'kestrin', ['N'])).problems, []);
  assert.deepEqual(errors, []);
});

test('a file that does not load puts up which one and what to do', async (t) => {
  const wasm = await siteFile('kestrin.wasm');
  const cases = [
    // The file, what the host sends for it, what the page says of it.
    [await siteFile('kestrin.page.js'), { status: 404 }, /did not load/],
    [await siteFile('kestrin.page.js'), { status: 500 }, /did not load/],
    [await siteFile('kestrin.page.js'), { drop: true }, /did not load/],
    [wasm, { status: 404 }, /the server answered 404 Not Found/],
    [wasm, { drop: true }, /did not load/],
    // A host that answers for a missing file with a page of its own.
    [wasm, { type: 'text/html', body: '<!DOCTYPE html><title>Not here</title>' },
     /this is not the program's WebAssembly \(the server sent text\/html\)/],
  ];
  for (const [file, sent, says] of cases) {
    const server = await faultyHost(t, (name) => (name === file ? sent : {}));
    const { page } = await open(t, address(server, 'kestrin.html'));
    const text = await failure(page);
    const what = `${file} sent as ${JSON.stringify(sent)}: ${text}`;
    assert.match(text, /^kestrin could not start\n/, what);
    assert.ok(text.includes(file), what);
    assert.match(text, says, what);
    assert.match(text, /Check the network connection, then reload the page/, what);
  }
});

test('a browser without WebAssembly is told so, and what to use', async (t) => {
  const server = await serveSite(t);
  const { page } = await open(t, address(server, 'brelmont.html'), { prepare: () => { delete window.WebAssembly; } });
  const text = await failure(page);
  assert.match(text, /^brelmont cannot run in this browser\n/);
  assert.match(text, /This browser lacks WebAssembly\./);
  assert.match(text, /Open this page in an up-to-date browser/);
});

test('a program stopped by an error says so on the page, and what to do', async (t) => {
  const server = await serveSite(t);
  // The first tone, at the first answer, fails in the browser's audio.
  const { page } = await open(t, address(server, 'brelmont.html'), {
    prepare: () => { window.OscillatorNode = class { constructor() { throw new Error('no audio device'); } }; },
  });
  await idle(page);
  // Neither a notice without an error nor a picture that does not load is a failure.
  await page.evaluate(() => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'ResizeObserver loop completed with undelivered notifications.' }));
    const picture = document.createElement('img');
    picture.src = 'missing.png';
    document.body.append(picture);
    return new Promise((resolve) => { picture.onerror = resolve; });
  });
  await press(page, 'N');
  assert.equal(await page.$('#failure'), null);
  await page.keyboard.press('A');
  const text = await failure(page);
  assert.match(text, /^brelmont stopped because of an error\n/);
  assert.match(text, /no audio device/);
  assert.match(text, /Reload the page to start again/);
});

test('an error before the program first waits stops it as well, and says so on the page', async (t) => {
  const server = await serveSite(t);
  // The first frame's text cannot be read out of the program's memory.
  const { page } = await open(t, address(server, 'kestrin.html'), {
    prepare: () => { TextDecoder.prototype.decode = () => { throw new Error('no text decoder'); }; },
  });
  const text = await failure(page);
  assert.match(text, /^kestrin stopped because of an error\n/);
  assert.match(text, /no text decoder/);
});

test('the pages run the failure messages first, allow by hash only what is in them, keep every address relative and let only the site\'s own workers run', async () => {
  const pages = (await readdir(siteRoot)).filter((f) => f.endsWith('.html'));
  assert.deepEqual(pages.sort(), ['brelmont-story.html', 'brelmont.html', 'index.html', 'kestrin.html']);
  const boot = readFileSync(join(web, 'boot.js'), 'utf8');
  // The messages come in the oldest syntax, so that an old browser gets to show them too; the
  // parser is Debian's, which emcc runs on.
  const { parse } = createRequire(import.meta.url)('/usr/share/nodejs/acorn');
  assert.doesNotThrow(() => parse(boot, { ecmaVersion: 5 }));
  for (const name of pages) {
    const html = await readFile(join(siteRoot, name), 'utf8');
    const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];
    assert.match(policy, /(^|; )worker-src 'self'(;|$)/, name);
    const head = html.slice(html.indexOf(policy), html.indexOf('</head>'));
    const first = head.match(/<(script|style|link rel="(?:stylesheet|modulepreload|preload)")[^>]*>(?:([\s\S]*?)<\/script>)?/);
    assert.ok(first[0].startsWith('<script') && first[2] === boot, `${name}: first ${first[0].slice(0, 80)}`);
    // Each script and style in the page, and nothing more, is allowed by its hash.
    const directive = (kind) => policy.split('; ').find((d) => d.startsWith(`${kind}-src `)).split(' ').filter((w) => w.startsWith("'sha256-"));
    const inline = (kind) => [...html.matchAll(new RegExp(`<${kind}(?![^>]*\\bsrc=)[^>]*>([\\s\\S]*?)</${kind}>`, 'g'))].map((m) => hash(m[1]));
    for (const kind of ['script', 'style']) assert.deepEqual(inline(kind).sort(), directive(kind).sort(), `${name}: ${kind}s`);
    // What a page loads is the site's, by a relative address; a link may lead to another site,
    // but none to the top of this host, which need not be the site's.
    for (const [, tag, attributes] of html.matchAll(/<([a-z]+)\b([^>]*)>/g)) {
      for (const [, url] of attributes.matchAll(/\b(?:src|href|data-[a-z-]+)="([^"]*)"/g)) {
        const relative = tag === 'a' ? !url.startsWith('/') || url.startsWith('//') : !/^(\/|[a-z]+:)/i.test(url) || url.startsWith('data:');
        assert.ok(relative, `${name}: <${tag}> ${url} is not relative`);
      }
    }
  }
});
