// Builds the batch page as one file: the style, the page's script and the workers' script (the
// module's WebAssembly inside it) all inline, so that the page works opened from the disk, where
// browsers load no worker or .wasm file by address.
//
//   node web/assemble.mjs --glue pixmond_web.js --page web/page --out index.html

import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const { values: args } = parseArgs({
  options: { glue: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' } },
});
for (const name of ['glue', 'page', 'out']) {
  if (!args[name]) throw new Error(`assemble: --${name} is missing`);
}

const read = (...path) => readFileSync(join(...path), 'utf8');

const workerSource = [
  read(args.glue),
  "(() => {\n'use strict';",
  read(args.page, 'crc32.js'),
  read(args.page, 'worker.js'),
  '})();',
].join('\n');

// Inside a JSON string every "<" becomes \u003c, so nothing in the workers' script can end the
// page's <script> element early.
const workerLiteral = JSON.stringify(workerSource).replaceAll('<', '\\u003c');

const script = [
  "(() => {\n'use strict';",
  `const WORKER_SOURCE = ${workerLiteral};`,
  read(args.page, 'lines.js'),
  read(args.page, 'zip.js'),
  read(args.page, 'page.js'),
  '})();',
].join('\n');
const style = read(args.page, 'style.css');
if (/<\/script/i.test(script) || /<\/style/i.test(style)) throw new Error('assemble: a closing tag inside inline code');

let html = read(args.page, 'index.html');
const fill = (marker, text) => {
  if (!html.includes(marker)) throw new Error(`assemble: ${marker} is missing from index.html`);
  html = html.replace(marker, () => text);
};
fill('<!-- @style -->', `<style>\n${style}</style>`);
fill('<!-- @script -->', `<script>\n${script}\n</script>`);

const temporary = `${args.out}.tmp`;
writeFileSync(temporary, html);
renameSync(temporary, args.out);
