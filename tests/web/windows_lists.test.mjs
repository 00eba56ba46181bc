// Lists saved on Windows, opened through "打开文本文件": the page reads them by the rule
// pixmond-cli --batch follows (the module's, run in the page as WebAssembly), so both make the
// same pictures from the same file. And the ECI box, against pixmond-cli --eci and zbarimg as a
// user runs it (no --raw: it guesses the encoding of a code without the header).

import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  CLI, assertSamePixels, cliPicture, downloadAll, generate, openPage, readPng, run, setOptions, temporaryFolder,
  useBrowser, zbarRead,
} from './support.mjs';

const browser = useBrowser();
const LISTS = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'lists');

test('GB18030 and UTF-16 lists (with or without the mark) open in their encoding and give pixmond-cli --batch\'s pictures', async () => {
  const { page, close } = await openPage(browser());
  // UTF-16 without its mark is told by its line feeds, by the same rule in both.
  for (const [name, encoding, last] of [['gb18030.txt', 'GB18030', 'ABC 一二三 𠀀'],
                                        ['utf16le-bom.txt', 'UTF-16LE', 'ABC 一二三 😀'],
                                        ['utf16le.txt', 'UTF-16LE', 'ABC 一二三 😀']]) {
    const list = join(LISTS, name);
    await page.getByLabel('打开文本文件').setInputFiles(list);
    await page.locator('#file-status', { hasText: `（${encoding}）：4 行，其中 3 行有文本` }).waitFor();
    // A text box keeps line feeds only.
    assert.equal(await page.getByLabel('每行一个文本').inputValue(), `你好\n李四\n\n${last}\n`, name);
    await generate(page);
    const { dir, names } = await downloadAll(page);

    const cliDir = temporaryFolder();
    const cli = run(CLI, ['--batch', list, '-d', cliDir]);
    assert.match(cli.stderr.toString('utf8'), new RegExp(`, list in ${encoding}\\n`));
    assert.deepEqual(names, readdirSync(cliDir).sort(), name);
    assert.deepEqual(names, ['0001.png', '0002.png', '0004.png'], name);
    for (const file of names) {
      assertSamePixels(readPng(readFileSync(join(dir, file))), readPng(readFileSync(join(cliDir, file))), `${name} ${file}`);
    }
    // zbar guesses the encoding of a code without an ECI header even with --raw, and takes 你好
    // for Latin-1 (see the ECI test below); the longer line it reads as UTF-8.
    assert.equal(zbarRead(join(dir, '0004.png')), last);
  }
  await close();
});

test('the ECI box gives pixmond-cli --eci\'s pictures, which zbarimg reads right', async () => {
  const { page, close } = await openPage(browser());
  await setOptions(page, { format: 'bmp' });
  await page.getByLabel('标明 UTF-8（ECI）').check();
  await page.getByLabel('每行一个文本').fill('你好\n李四');
  await generate(page);
  const { dir, names } = await downloadAll(page);
  assert.deepEqual(names, ['0001.bmp', '0002.bmp']);
  for (const [file, text] of [['0001.bmp', '你好'], ['0002.bmp', '李四']]) {
    const bytes = readFileSync(join(dir, file));
    assert.ok(bytes.equals(cliPicture(text, { format: 'bmp', eci: true })), `${file}: not pixmond-cli --eci's bytes`);
    assert.ok(!bytes.equals(cliPicture(text, { format: 'bmp' })), `${file}: the same as without the header`);
    const read = run('zbarimg', ['-q', '--nodbus', join(dir, file)]).stdout.toString('utf8');
    assert.equal(read, `QR-Code:${text}\n`, file);
  }
  await close();
});
