// Assembles the static site: `node web/build_site.mjs BUILD SITE [FILE...]`.
//   BUILD  the emscripten build folder: every file in BUILD/bin goes into the site, and each
//          program there (NAME.wasm) gets its page from program.html.in
//   SITE   the folder to fill (emptied first)
//   FILE   further files to ship as they are
// With them go this folder's pages, scripts, stylesheets and other web files (its .mjs files are
// the Node tools and stay out), the page of the story brelmont asks about, made from
// docs/brelmont-story.md, and the license's text, in the index. So that a page fetches no more
// than it must before its program starts:
// - a program's page loads one module, `NAME.page.js`: page.js with every module it imports and
//   the program's loader, bundled by esbuild;
// - a page's classic scripts and stylesheets are put into the page, each allowed by its hash in
//   the page's security policy.
// What went into another file is not shipped apart. The app's icons are drawn in the build's
// font. The pages keep their names, and so does the service worker; every other file is named
// for its content, and the references to it are rewritten, so a browser may keep it for good.
// The service worker gets the build's name and its list of files.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { escapeHtml, markdownToHtml } from './markdown.mjs';
import { appIcons } from './make_icons.mjs';
import { hashedName, isWebFile, policySource, serviceWorker } from './site_files.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// What each program is, for its page's title.
const summaries = { kestrin: 'a vocational interest inventory', brelmont: 'a history quiz' };
const template = 'program.html.in';
// The story the quiz asks about, a page of the site made from its Markdown.
const story = { page: 'brelmont-story.html', template: 'story.html.in', source: join(here, '..', 'docs', 'brelmont-story.md') };
// The license the programs are under, shown on the index.
const license = { page: 'index.html', source: join(here, '..', 'LICENSE') };
// What a program's page links to beside its controls.
const companions = { brelmont: `<a id="story-link" href="${story.page}" target="_blank">The Brelmont story (opens in a new tab)</a>` };
const text_endings = new Set(['.html', '.js', '.mjs', '.css', '.svg', '.json', '.txt']);
const sha256 = (data) => createHash('sha256').update(data).digest('hex');
const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

async function filesIn(folder) {
  const entries = await readdir(folder, { withFileTypes: true });
  return entries.filter((e) => e.isFile() && !e.name.startsWith('.')).map((e) => join(folder, e.name)).sort();
}

function add(site, name, data, from) {
  if (site.has(name)) throw new Error(`two files for ${name} in the site: ${site.get(name).from} and ${from}`);
  site.set(name, { data, from });
}

// Every file of the site by its name, before renaming: contents as Buffers; and the programs.
async function gather(web, bin, extra) {
  const site = new Map();
  for (const path of await filesIn(web)) {
    const name = basename(path);
    if (extname(name) === '.mjs' || !isWebFile(name)) continue;
    add(site, name, await readFile(path), path);
  }
  const programs = [];
  for (const path of [...await filesIn(bin), ...extra]) {
    const name = basename(path);
    add(site, name, await readFile(path), path);
    if (extname(name) === '.wasm') programs.push(basename(name, '.wasm'));
  }
  // The app's icons are drawn in the font the build made.
  if (site.has('font.js')) {
    const { from } = site.get('font.js');
    const { glyphs } = await import(pathToFileURL(resolve(from)).href);
    for (const { name, data } of appIcons(glyphs)) add(site, name, data, `the icons drawn in ${from}`);
  }
  const page = programs.length ? await readFile(join(web, template), 'utf8') : '';
  for (const program of programs) {
    const summary = summaries[program];
    if (!summary) throw new Error(`${program}.wasm: no summary for its page in ${fileURLToPath(import.meta.url)}`);
    add(site, `${program}.html`, Buffer.from(page.replaceAll('@PROGRAM@', program).replaceAll('@SUMMARY@', summary)
      .replaceAll('@COMPANION@', companions[program] ?? '')), join(web, template));
  }
  return { site, programs };
}

// Adds the story's page: `source` as HTML in this folder's page for it. A folder without that
// page (a test's small site) gets none.
async function addStory(site, web, source) {
  const page = await readFile(join(web, story.template), 'utf8').catch((error) => {
    if (error.code === 'ENOENT') return null;
    throw error;
  });
  if (page === null) return;
  let document;
  try {
    document = markdownToHtml(await readFile(source, 'utf8'));
  } catch (error) {
    throw new Error(`${source}: ${error.message}`);
  }
  if (!page.includes('@TITLE@') || !page.includes('@STORY@')) throw new Error(`${story.template}: no @TITLE@ or no @STORY@ to fill in`);
  add(site, story.page, Buffer.from(page.replaceAll('@TITLE@', () => escapeHtml(document.title)).replace('@STORY@', () => document.html)),
      source);
}

// Puts the license's text into the index, where it asks for it.
async function addLicense(site, source) {
  const page = site.get(license.page);
  if (!page?.data.includes('@LICENSE@')) return;
  const text = escapeHtml((await readFile(source, 'utf8')).trimEnd());
  page.data = Buffer.from(page.data.toString('utf8').replace('@LICENSE@', () => text));
}

// Runs esbuild on `input` in `folder`, or fails with what it said.
function esbuild(folder, input, options) {
  return new Promise((resolve, reject) => {
    const child = spawn('esbuild', options, { cwd: folder, stdio: ['pipe', 'ignore', 'pipe'] });
    const said = [];
    child.stderr.on('data', (chunk) => said.push(chunk));
    child.on('error', (error) => reject(new Error(`esbuild: ${error.code === 'ENOENT' ? 'not installed' : error.message}`)));
    child.on('close', (status) => {
      if (status === 0) resolve();
      else reject(new Error(`esbuild: ${Buffer.concat(said).toString('utf8').trim() || `exit status ${status}`}`));
    });
    child.stdin.end(input);
  });
}

// Replaces each program's modules in the site with its page's one script.
async function bundle(site, programs) {
  if (!programs.length) return;
  const folder = await mkdtemp(join(tmpdir(), 'site-scripts-'));
  try {
    for (const [name, { data }] of site) if (extname(name) === '.js') await writeFile(join(folder, name), data);
    const bundled = new Set();
    for (const program of programs) {
      const entry = `import start from './${program}.js';\nimport { startPage } from './page.js';\nawait startPage(start);\n`;
      const [outfile, metafile] = [`${program}.bundle`, `${program}.meta.json`];
      await esbuild(folder, entry, [
        '--bundle', '--minify', '--format=esm', '--target=es2022', '--log-level=warning', `--sourcefile=${program}.page.js`,
        `--outfile=${outfile}`, `--metafile=${metafile}`]);
      const data = await readFile(join(folder, outfile));
      const inputs = Object.keys(JSON.parse(await readFile(join(folder, metafile), 'utf8')).inputs)
        .filter((input) => input !== `${program}.page.js`);
      for (const input of inputs) bundled.add(input);
      add(site, `${program}.page.js`, data, `esbuild of ${inputs.join(', ')}`);
    }
    for (const name of bundled) site.delete(name);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// A file's name where it stands as a relative URL: quoted, in `url(...)`, or after `./`; never
// as the end of a longer name or path.
const reference = (name, flags) => new RegExp(`(?<![\\w./-])(\\./)?${escapeRegExp(name)}(?![\\w./-])`, flags);

// Source maps are not shipped, so nothing may point at one.
const withoutSourceMap = (text) => text.replace(/^(\/\/|\/\*)# sourceMappingURL=.*$/gm, '');

const policy = /(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(">)/;

// `page` with the classic scripts and stylesheets it names put into it, from `named` (a name's
// text as shipped), and their hashes in its policy; and the names it took in.
function inline(page, html, named) {
  const taken = new Set();
  const allowed = { 'script-src': [], 'style-src': [] };
  const put = (name, element, directive) => {
    const body = named(name);
    if (new RegExp(`</${element}`, 'i').test(body)) throw new Error(`${name}: cannot go into ${page}, as it holds "</${element}"`);
    taken.add(name);
    allowed[directive].push(policySource(body));
    return body;
  };
  let out = html
    .replace(/<script src="([^"]+)"([^>]*)><\/script>/g, (tag, name, attributes) =>
      (/\btype=/.test(attributes) || !named(name) ? tag : `<script${attributes}>${put(name, 'script', 'script-src')}</script>`))
    .replace(/<link rel="stylesheet" href="([^"]+)">/g, (tag, name) =>
      (!named(name) ? tag : `<style>${put(name, 'style', 'style-src')}</style>`));
  const found = out.match(policy);
  if (!found) return { html: out, taken };
  const directives = found[2].split('; ');
  const kind = (directive) => directive.split(' ')[0];
  for (const [directive, hashes] of Object.entries(allowed))
    if (hashes.length && !directives.some((d) => kind(d) === directive))
      throw new Error(`${page}: its policy has no ${directive} to allow what went into it`);
  const filled = directives.map((d) => [d, ...(allowed[kind(d)] ?? [])].join(' ')).join('; ');
  return { html: out.replace(policy, (_, start, _directives, end) => start + filled + end), taken };
}

// The site as it is written out: classic scripts and stylesheets in the pages, files renamed for
// their content with the references to them rewritten, and the service worker with the build and
// the list.
function assemble(files) {
  const keepsName = (name) => extname(name) === '.html' || name === serviceWorker;
  const text = new Map();
  for (const [name, { data }] of files)
    if (text_endings.has(extname(name))) text.set(name, withoutSourceMap(data.toString('utf8')));
  const renamed = [...files.keys()].filter((name) => !keepsName(name));
  const uses = (name) => (text.has(name) ? renamed.filter((other) => other !== name && reference(other).test(text.get(name))) : []);

  // A file's name depends on the names it refers to, so those are settled first.
  const final = new Map();
  const settling = [];
  const settle = (name) => {
    if (final.has(name)) return;
    if (settling.includes(name))
      throw new Error(`${[...settling.slice(settling.indexOf(name)), name].join(' -> ')}: files that refer to each other cannot be named for their content`);
    settling.push(name);
    const used = uses(name);
    for (const other of used) settle(other);
    settling.pop();
    let data = files.get(name).data;
    if (text.has(name)) {
      let body = text.get(name);
      if (extname(name) === '.html') {
        const shipped = (other) => used.includes(other) && text.has(other) && final.get(other).data.toString('utf8');
        const { html, taken } = inline(name, body, shipped);
        body = html;
        for (const other of taken) inlined.add(other);
      }
      for (const other of used) body = body.replace(reference(other, 'g'), (_, dot) => (dot ?? '') + final.get(other).name);
      data = Buffer.from(body);
    }
    final.set(name, { name: keepsName(name) ? name : hashedName(name, sha256(data)), data });
  };
  const inlined = new Set();
  for (const name of files.keys()) if (name !== serviceWorker) settle(name);
  for (const name of inlined) final.delete(name);

  const listed = [...final.values()].sort((a, b) => a.name.localeCompare(b.name));
  const build = sha256(listed.map((f) => `${f.name}\0${sha256(f.data)}\n`).join('')).slice(0, 12);
  if (!text.has(serviceWorker)) return { build, files: listed };
  const source = text.get(serviceWorker);
  const filled = source.replace("'@BUILD@'", JSON.stringify(build))
    .replace("['@FILES@']", JSON.stringify(listed.map((f) => f.name)));
  if (/@BUILD@|@FILES@/.test(filled) || filled === source)
    throw new Error(`${serviceWorker}: '@BUILD@' and ['@FILES@'] are to be filled in once each`);
  return { build, files: [...listed, { name: serviceWorker, data: Buffer.from(filled) }] };
}

export async function buildSite({ web = here, build, site, extra = [], storySource = story.source }) {
  const bin = join(build, 'bin');
  if (!(await stat(bin).catch(() => null))?.isDirectory()) throw new Error(`${bin}: no such folder; build the web edition first`);
  const { site: files, programs } = await gather(web, bin, extra);
  await addStory(files, web, storySource);
  await addLicense(files, license.source);
  await bundle(files, programs);
  const assembled = assemble(files);
  await rm(site, { recursive: true, force: true });
  await mkdir(site, { recursive: true });
  for (const { name, data } of assembled.files) await writeFile(join(site, name), data);
  return assembled;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [build, site, ...extra] = process.argv.slice(2);
  if (!build || !site) {
    console.error('usage: node web/build_site.mjs BUILD SITE [FILE...]');
    process.exit(2);
  }
  try {
    const { build: id, files } = await buildSite({ build, site, extra });
    const bytes = files.reduce((sum, f) => sum + f.data.length, 0);
    console.log(`web edition: ${site}/ (build ${id}, ${files.length} files, ${bytes} bytes)`);
  } catch (error) {
    console.error(`build_site: ${error.message}`);
    process.exit(1);
  }
}
