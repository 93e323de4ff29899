// A program's WebAssembly, fetched and compiled. A server that sends it with a type other than
// application/wasm still sends its bytes, and those compile as well; compiling while it
// downloads needs the right type.

// An error that names the file that did not load, for the message on the page.
function loadError(url, reason) {
  const name = new URL(url, document.baseURI).pathname.split('/').pop();
  return Object.assign(new Error(`${name}: ${reason}`), { file: name });
}

export async function compileWasm(url) {
  let response;
  try {
    response = await fetch(url);
  } catch {
    throw loadError(url, 'no answer from the network');
  }
  if (!response.ok) throw loadError(url, `the server answered ${response.status} ${response.statusText}`.trim());
  const type = response.headers.get('Content-Type') ?? '';
  try {
    if (type.split(';')[0].trim().toLowerCase() === 'application/wasm') return await WebAssembly.compileStreaming(response);
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    if (!(error instanceof WebAssembly.CompileError)) throw loadError(url, error.message);
    throw loadError(url, `this is not the program's WebAssembly (the server sent ${type || 'no type'})`);
  }
}
