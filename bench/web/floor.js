// The least a program's page can do to show a first frame: fetch and instantiate the program's
// WebAssembly (every import a function that does nothing) and paint one empty canvas, its text
// in the page; then paint a cell and a line of text for every key. The canvas fills the window in
// device pixels, as a program's display fills its room: a canvas's first painting costs in
// proportion to its pixels. With `?fixed` it is 736 x 552, the size a display had before it grew.
const compiled = await WebAssembly.compileStreaming(fetch(document.body.dataset.wasm));
const imports = {};
for (const { module, name } of WebAssembly.Module.imports(compiled)) (imports[module] ??= {})[name] = () => 0;
await WebAssembly.instantiate(compiled, imports);

const canvas = document.getElementById('screen');
if (!new URLSearchParams(location.search).has('fixed')) {
  document.body.style.margin = '0';
  Object.assign(canvas.style, { display: 'block', width: `${innerWidth}px`, height: `${innerHeight}px` });
  canvas.width = Math.round(innerWidth * devicePixelRatio);
  canvas.height = Math.round(innerHeight * devicePixelRatio);
}
const context = canvas.getContext('2d', { alpha: false });
const text = document.getElementById('text');
context.fillStyle = '#000000';
context.fillRect(0, 0, canvas.width, canvas.height);
text.textContent = 'Floor frame (Y/N)';
let keys = 0;
document.addEventListener('keydown', (event) => {
  context.fillStyle = keys++ % 2 ? '#000000' : '#aaaaaa';
  context.fillRect(8, 76, 9, 16);
  text.textContent = `${event.key} ${keys}`;
});
