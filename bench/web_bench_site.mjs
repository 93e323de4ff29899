// The site as the web benchmarks serve it: the assembled site with the floor pages beside it.
// floor.html fetches the very WebAssembly kestrin's page does, by its name in the site;
// floor_inline.html is floor.html with floor.js in the page, allowed by its hash.
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../web/serve.mjs';
import { policySource } from '../web/site_files.mjs';

export async function serveBenchSite(site) {
  const root = await mkdtemp(join(tmpdir(), 'web-bench-'));
  await cp(site, root, { recursive: true });
  await cp(new URL('web/', import.meta.url), root, { recursive: true });
  const wasm = (await readFile(join(root, 'kestrin.html'), 'utf8')).match(/data-wasm="([^"]+)"/)[1];
  const floor = (await readFile(join(root, 'floor.html'), 'utf8')).replace('@WASM@', wasm);
  const script = await readFile(join(root, 'floor.js'), 'utf8');
  await writeFile(join(root, 'floor.html'), floor);
  await writeFile(join(root, 'floor_inline.html'), floor.replace('<script type="module" src="floor.js"></script>', () => `<script type="module">${script}</script>`)
    .replace("script-src 'self'", `script-src 'self' ${policySource(script)}`));
  const server = await serve(root, 0);
  return {
    root,
    base: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await new Promise((resolve) => server.close(resolve));
      await rm(root, { recursive: true, force: true });
    },
  };
}
