// The text's share of each room (web/tests/rooms.mjs) in headless Chromium, and its size in
// device pixels, as Markdown. The programs share the layout; kestrin's title is measured.
//   node bench/web_rooms.mjs [SITE]   (SITE defaults to build-web/site)
import { serve } from '../web/serve.mjs';
import { idle } from '../web/tests/harness.mjs';
import { measureRoom, narrow, roomOptions, rooms, zooms } from '../web/tests/rooms.mjs';
import { launchChromium } from './web_bench_shared.mjs';

const site = process.argv[2] ?? 'build-web/site';
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

console.log('| room | text, CSS px | text, device px | share |');
console.log('|---|---:|---:|---:|');
for (const room of [...rooms, ...zooms, ...narrow]) {
  const context = await browser.newContext({ ...roomOptions(room), serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(`${base}kestrin.html`);
  await idle(page);
  const { text, share, scrollsAcross } = await page.evaluate(measureRoom);
  const css = `${text.width.toFixed(0)} x ${text.height.toFixed(0)}`;
  const device = `${Math.round(text.width * room.ratio)} x ${Math.round(text.height * room.ratio)}`;
  console.log(`| ${room.name} | ${css} | ${device} | ${(100 * share).toFixed(1)}%${scrollsAcross ? ', scrolls across' : ''} |`);
  await context.close();
}
await browser.close();
server.close();
