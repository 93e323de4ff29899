// The page of the story brelmont asks about: made from docs/brelmont-story.md, whatever it holds;
// linked from the index and from brelmont's page; kept for use offline; under the strict policy;
// readable on a phone and on paper.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { buildSite } from '../build_site.mjs';
import { markdownToHtml } from '../markdown.mjs';
import { idle, openProgram, recordedPage, site, start } from './harness.mjs';

const story = fileURLToPath(new URL('../../docs/brelmont-story.md', import.meta.url));
const page = 'brelmont-story.html';

let env;
let scratch;
before(async () => {
  env = await start();
  scratch = await mkdtemp(join(tmpdir(), 'story-test-'));
});
after(async () => {
  await env.close();
  await rm(scratch, { recursive: true, force: true });
});

test('the Markdown the documents use becomes HTML, and anything else is refused with its line', () => {
  const cases = [
    ['# Title\n\nOne line\nand the next.\n', '<h1>Title</h1>\n<p>One line and the next.</p>'],
    ['# A & B\n## Part <one>\n### Step "2"\ntext', '<h1>A &amp; B</h1>\n<h2>Part &lt;one&gt;</h2>\n<h3>Step &quot;2&quot;</h3>\n<p>text</p>'],
    ['# T\n\n- one\n- two\n  continued\n* three\n\nafter', '<h1>T</h1>\n<ul>\n<li>one</li>\n<li>two continued</li>\n<li>three</li>\n</ul>\n<p>after</p>'],
    ['# T\n*so* and **very**, `x < y`, 2 * 3 * 4, Brell\'s "mill"',
     '<h1>T</h1>\n<p><em>so</em> and <strong>very</strong>, <code>x &lt; y</code>, 2 * 3 * 4, Brell\'s &quot;mill&quot;</p>'],
    ['# Closing hashes ##\r\nWindows line ends\r\n', '<h1>Closing hashes</h1>\n<p>Windows line ends</p>'],
  ];
  for (const [markdown, html] of cases) assert.equal(markdownToHtml(markdown).html, html, markdown);
  assert.equal(markdownToHtml('\n# The *Brelmont* affair\n\ntext').title, 'The *Brelmont* affair');

  const refused = [
    ['# T\nsee [the map](map.png)', /^line 2: a link or picture/],
    ['# T\n![map](map.png)', /^line 2: a link or picture/],
    ['# T\n\n> quoted', /^line 3: a quotation/],
    ['# T\n| a | b |', /^line 2: a table/],
    ['# T\n1. first', /^line 2: a numbered list/],
    ['# T\n```\ncode\n```', /^line 2: code set apart/],
    ['# T\n\n    indented code', /^line 3: code set apart/],
    ['# T\n<b>bold</b>', /^line 2: raw HTML/],
    ['# T\n---', /^line 2: a rule/],
    ['# T\n#### deep', /^line 2: a heading below the third level/],
    ['## Not the top\ntext', /^line 1: the document must open with a first-level heading/],
    ['Words first\n# T', /^line 1: the document must open with a first-level heading/],
    ['\n\n', /^the document is empty/],
  ];
  for (const [markdown, message] of refused) assert.throws(() => markdownToHtml(markdown), { message }, markdown);
});

test('the page is built from whatever the story file holds, and a story it cannot show stops the build', async () => {
  const build = join(scratch, 'build');
  await mkdir(join(build, 'bin'), { recursive: true });
  const source = join(scratch, 'story.md');
  const out = join(scratch, 'site');
  await writeFile(source, '# The Tamsey ferry\n\nA *new* chapter.\n\n## Its end\n\nThe ferry sank.\n');
  await buildSite({ build, site: out, storySource: source });
  const html = await readFile(join(out, page), 'utf8');
  assert.match(html, /<title>The Tamsey ferry: the story of the brelmont quiz<\/title>/);
  assert.match(html, /<article>\n<h1>The Tamsey ferry<\/h1>\n<p>A <em>new<\/em> chapter.<\/p>\n<h2>Its end<\/h2>\n<p>The ferry sank.<\/p>\n<\/article>/);
  assert.doesNotMatch(html, /@[A-Z]+@/);

  await writeFile(source, '# The Tamsey ferry\n\n| a table |\n');
  await assert.rejects(buildSite({ build, site: out, storySource: source }),
                       { message: `${source}: line 3: a table, which this page does not show` });
});

// The story's paragraphs and headings as a reader sees them, read from the Markdown itself.
async function storyBlocks() {
  const markdown = await readFile(story, 'utf8');
  return markdown.split(/\n\s*\n/).map((block) => block.replace(/^#+\s*/, '').replace(/\s+/g, ' ').trim()).filter(Boolean);
}

test('the site\'s story page tells the whole story of docs/brelmont-story.md, heading by heading', async () => {
  const { page: tab, context, seen } = await openPage(page);
  const shown = await tab.$$eval('article > *', (blocks) => blocks.map((b) => b.textContent.replace(/\s+/g, ' ').trim()));
  assert.deepEqual(shown, await storyBlocks());
  assert.equal(await tab.textContent('h1'), (await storyBlocks())[0]);
  assert.equal(await tab.title(), `${(await storyBlocks())[0]}: the story of the brelmont quiz`);
  assert.deepEqual(await tab.evaluate(() => window.__violations), []);
  assert.deepEqual(seen.errors, []);
  // It loads nothing from anywhere else.
  assert.deepEqual(seen.requests.filter((r) => !r.url.startsWith(env.base)), []);
  await context.close();
});

// A page that is not a program's, with its requests and policy violations recorded.
async function openPage(path, options = {}) {
  const context = await env.browser.newContext({ viewport: { width: 1024, height: 768 }, ...options });
  const { page: tab, seen } = await recordedPage(context);
  await tab.goto(env.base + path);
  return { page: tab, context, seen };
}

test('the index and brelmont\'s page link to the story, and the story back to both', async () => {
  const { page: index, context } = await openPage('index.html');
  await index.getByRole('link', { name: 'The Brelmont story' }).click();
  await index.waitForURL(`**/${page}`);
  await index.getByRole('link', { name: 'Play brelmont' }).click();
  await index.waitForURL('**/brelmont.html');
  await idle(index);
  await index.goBack();
  await index.getByRole('link', { name: 'kestrin and brelmont' }).click();
  await index.waitForURL('**/index.html');
  await context.close();

  // From a game, the story opens beside it, and the game goes on where it was.
  const { page: game, context: gameContext } = await openProgram(env, 'brelmont.html');
  const [opened] = await Promise.all([gameContext.waitForEvent('page'), game.getByRole('link', { name: /The Brelmont story/ }).click()]);
  await opened.waitForLoadState();
  assert.equal(opened.url(), env.base + page);
  assert.equal(game.url(), `${env.base}brelmont.html`);
  await gameContext.close();

  const kestrin = await readFile(join(site, 'kestrin.html'), 'utf8');
  assert.doesNotMatch(kestrin, new RegExp(page), 'kestrin\'s page has no story');
});

test('after a visit to the story alone, the story and both programs are there offline', async () => {
  const { page: tab, context } = await openPage(page);
  // The worker that stored the site serves this page; it stored the whole site before it could.
  await tab.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
  await tab.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).match('brelmont-story.html')) !== undefined;
  }, null, { timeout: 60000 });
  await context.setOffline(true);
  await tab.reload();
  assert.equal(await tab.textContent('h1'), (await storyBlocks())[0]);
  await tab.getByRole('link', { name: 'Play brelmont' }).click();
  await tab.waitForURL('**/brelmont.html');
  await idle(tab);
  assert.equal(await tab.$('#failure'), null);
  await context.close();
});

test('on a phone the story fits the width in a readable size; on paper it is dark on light, without the links', async () => {
  const { page: phone, context } = await openPage(page, { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
  const measure = () => phone.evaluate(() => {
    const style = getComputedStyle(document.querySelector('article p'));
    return {
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      size: parseFloat(style.fontSize), colour: style.color, background: getComputedStyle(document.body).backgroundColor,
      nav: getComputedStyle(document.querySelector('nav')).display,
    };
  });
  const screen = await measure();
  assert.equal(screen.overflow, 0, 'no sideways scrolling');
  assert.ok(screen.size >= 14, `text of ${screen.size}px`);
  assert.notEqual(screen.nav, 'none');
  await phone.emulateMedia({ media: 'print' });
  const paper = await measure();
  assert.deepEqual([paper.colour, paper.background, paper.nav], ['rgb(0, 0, 0)', 'rgb(255, 255, 255)', 'none']);
  await context.close();
});
