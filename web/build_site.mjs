// Assembles the static site: `node web/build_site.mjs BUILD SITE [FILE...]`.
//   BUILD  the emscripten build folder: every file in BUILD/bin goes into the site, and each
//          program there (NAME.wasm) gets its page from program.html.in
//   SITE   the folder to fill (emptied first)
//   FILE   further files to ship as they are
// With them go this folder's pages, scripts, stylesheets and other web files; its .mjs files are
// the Node tools and stay out. The pages keep their names, and so does the service worker; every
// other file is named for its content, and the references to it are rewritten, so a browser may
// keep it for good. The service worker gets the build's name and its list of files.
import { createHash } from 'node:crypto';
import { mkdir, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { basename, dirname, extname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { hashedName, isWebFile, serviceWorker } from './site_files.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// What each program is, for its page's title.
const summaries = { kestrin: 'a vocational interest inventory', brelmont: 'a history quiz' };
const template = 'program.html.in';
const text_endings = new Set(['.html', '.js', '.mjs', '.css', '.svg', '.json', '.txt']);
const sha256 = (data) => createHash('sha256').update(data).digest('hex');
const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

async function filesIn(folder) {
  const entries = await readdir(folder, { withFileTypes: true });
  return entries.filter((e) => e.isFile() && !e.name.startsWith('.')).map((e) => join(folder, e.name)).sort();
}

// Every file of the site by its name, before renaming: contents as Buffers.
async function gather(web, bin, extra) {
  const site = new Map();
  const add = (name, data, from) => {
    if (site.has(name)) throw new Error(`two files for ${name} in the site: ${site.get(name).from} and ${from}`);
    site.set(name, { data, from });
  };
  for (const path of await filesIn(web)) {
    const name = basename(path);
    if (extname(name) === '.mjs' || !isWebFile(name)) continue;
    add(name, await readFile(path), path);
  }
  const programs = [];
  for (const path of [...await filesIn(bin), ...extra]) {
    const name = basename(path);
    add(name, await readFile(path), path);
    if (extname(name) === '.wasm') programs.push(basename(name, '.wasm'));
  }
  const page = programs.length ? await readFile(join(web, template), 'utf8') : '';
  for (const program of programs) {
    const summary = summaries[program];
    if (!summary) throw new Error(`${program}.wasm: no summary for its page in ${fileURLToPath(import.meta.url)}`);
    add(`${program}.html`, Buffer.from(page.replaceAll('@PROGRAM@', program).replaceAll('@SUMMARY@', summary)),
        join(web, template));
  }
  return site;
}

// A file's name where it stands as a relative URL: quoted, in `url(...)`, or after `./`; never
// as the end of a longer name or path.
const reference = (name, flags) => new RegExp(`(?<![\\w./-])(\\./)?${escapeRegExp(name)}(?![\\w./-])`, flags);

// Source maps are not shipped, so nothing may point at one.
const withoutSourceMap = (text) => text.replace(/^(\/\/|\/\*)# sourceMappingURL=.*$/gm, '');

// The site as it is written out: files renamed for their content with the references to them
// rewritten, and the service worker with the build and the list.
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
      for (const other of used) body = body.replace(reference(other, 'g'), (_, dot) => (dot ?? '') + final.get(other).name);
      data = Buffer.from(body);
    }
    final.set(name, { name: keepsName(name) ? name : hashedName(name, sha256(data)), data });
  };
  for (const name of files.keys()) if (name !== serviceWorker) settle(name);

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

export async function buildSite({ web = here, build, site, extra = [] }) {
  const bin = join(build, 'bin');
  if (!(await stat(bin).catch(() => null))?.isDirectory()) throw new Error(`${bin}: no such folder; build the web edition first`);
  const assembled = assemble(await gather(web, bin, extra));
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
