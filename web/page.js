// A program's page: the host for its devices, then the program itself.
import { createHost } from './host.js';

const program = document.body.dataset.program;
const host = createHost(document, window.location);
host.focus();
const { default: start } = await import(`./${program}.js`);
await start({ host, arguments: [] });
