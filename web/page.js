// A program's page: its WebAssembly fetched and compiled while the scripts and the font load,
// the host for its devices, then the program itself.
import { compileWasm } from './wasm_module.js';

// The page names its program's files, as the site's assembly renames them.
const { script, wasm } = document.body.dataset;
const compiled = compileWasm(wasm);
const [{ createHost }, { default: start }] =
  await Promise.all([import('./host.js'), import(new URL(script, document.baseURI).href)]);

// Every run is a fresh instance of the compiled program; the run before stays waiting in its
// ending, and with nothing left holding it, goes.
function run() {
  return start({
    host,
    arguments: [],
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
      return {};
    },
  });
}

const host = createHost(document, window.location, run);
await run();
