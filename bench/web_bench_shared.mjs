// What the web benchmarks share besides their site: the options on their command line, the
// median of their runs, and a Chromium of their own.
import { chromium } from 'playwright-core';
import { findChromium } from '../web/tests/harness.mjs';

// The value after `name` in `args`, read by `parse`, both taken out of `args`; else `fallback`.
export function takeOption(args, name, fallback, parse = Number) {
  const at = args.indexOf(name);
  return at >= 0 ? parse(args.splice(at, 2)[1]) : fallback;
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Headless Chromium without its own background work.
export const launchChromium = () => chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
});
