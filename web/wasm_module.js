// Fetches and compiles the program's WebAssembly, named by this script's `data-wasm`, from the
// moment the parser meets it in the page's head, so that it compiles while the page's module
// loads; the module takes it from `compiledProgram`. A classic script, which runs at once.
// A server that sends the WebAssembly with a type other than application/wasm still sends its
// bytes, and those compile as well; compiling while it downloads needs the right type.
(() => {
  'use strict';

  const url = document.currentScript.dataset.wasm;

  // An error that names the file that did not load, for the message on the page.
  function loadError(reason) {
    const name = new URL(url, document.baseURI).pathname.split('/').pop();
    return Object.assign(new Error(`${name}: ${reason}`), { file: name });
  }

  async function compile() {
    let response;
    try {
      response = await fetch(url);
    } catch {
      throw loadError('no answer from the network');
    }
    if (!response.ok) throw loadError(`the server answered ${response.status} ${response.statusText}`.trim());
    const type = response.headers.get('Content-Type') ?? '';
    try {
      if (type.split(';')[0].trim().toLowerCase() === 'application/wasm') return await WebAssembly.compileStreaming(response);
      return await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
      if (!(error instanceof WebAssembly.CompileError)) throw loadError(error.message);
      throw loadError(`this is not the program's WebAssembly (the server sent ${type || 'no type'})`);
    }
  }

  // Where the browser lacks WebAssembly, the failure messages have said so already.
  if (typeof WebAssembly === 'object') window.compiledProgram = compile();
})();
