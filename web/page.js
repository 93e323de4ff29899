// A program's page: the host for its devices, then the program itself, from the WebAssembly the
// page's head began to compile (wasm_module.js). The site's assembly bundles this with the
// program's loader, whose `start` it passes in.
import { createHost } from './host.js';

export async function startPage(start) {
  const compiled = window.compiledProgram;

  // Every run is a fresh instance of the compiled program; the run before stays waiting in its
  // ending, and with nothing left holding it, goes.
  const run = () => start({
    host,
    arguments: [],
    // main returns at the program's first wait, the runtime kept alive; that exit is no error and
    // throws nothing. Any other error is thrown as it comes.
    quit(status, thrown) {
      if (thrown?.name !== 'ExitStatus') throw thrown;
    },
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
      return {};
    },
  });

  const host = createHost(document, window.location, run);
  await run();
}
