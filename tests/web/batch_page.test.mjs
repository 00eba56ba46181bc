// The batch page in a real browser, opened from the disk: every picture it packs is held
// against pixmond-cli's picture of the same line (BMP and SVG byte for byte, PNG pixel for
// pixel through pngjs) and read back by zbar; refused lines carry pixmond-cli's report.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  assertSamePixels, cliPicture, cliReport, downloadAll, generate, openPage, readBmp, readPng,
  refusedLines, setOptions, stem, useBrowser, zbarRead,
} from './support.mjs';

const browser = useBrowser();

const LONG_URL = `https://example.com/${'path/'.repeat(40)}page?query=${'abc123'.repeat(30)}&lang=zh-CN`;
const MIXED = [
  '你好，Pixmond',
  '',
  '😀 表情也能编码',
  LONG_URL,
  '汉'.repeat(700),  // more than version 40 holds at level H, in UTF-8 and in GB18030 alike
  '12345678901234567890',
  '   ',  // nothing but spaces
  'HELLO WORLD $%*+-./:',
  '',
];

test('PNG: each line a picture with pixmond-cli\'s pixels that zbar reads back; refusals listed by line', async () => {
  const { page, close } = await openPage(browser());
  const options = { foreground: '#1e3a8a', background: '#fff8e7', format: 'png' };
  await setOptions(page, options);
  await page.getByLabel('每行一个文本').fill(MIXED.join('\n'));
  await generate(page);

  const lineCount = MIXED.length - 1;  // the last line feed ends the last line
  const made = [];
  const refused = [];
  MIXED.slice(0, lineCount).forEach((text, i) => {
    if (text === '') return;
    if (text === '   ' || text.startsWith('汉')) refused.push({ line: i + 1, text });
    else made.push({ line: i + 1, text });
  });
  assert.equal(await page.locator('#progress').evaluate((p) => `${p.value}/${p.max}`), '7/7');

  const listed = await refusedLines(page);
  assert.deepEqual(listed.map((r) => r.line), refused.map((r) => r.line));
  // Beside each refused line the plain sentence, then the report: both as pixmond-cli says them.
  const reasons = {
    '   ': '没有可编码的内容：文本为空，或只有空格。',
    ['汉'.repeat(700)]: '文本太长：2100 字节，H 级最多 1273 字节；改用 L 级最多 2953 字节。',
  };
  for (const [i, { line, text }] of refused.entries()) {
    assert.equal(listed[i].heading, `第 ${line} 行`);
    assert.equal(listed[i].reason, reasons[text], `line ${line}`);
    assert.equal(`${listed[i].reason}\n${listed[i].report}`.replaceAll('\r\n', '\n'),
                 cliReport(text).replaceAll('\r\n', '\n'), `line ${line}`);
  }

  const { dir, names } = await downloadAll(page);
  assert.deepEqual(names, made.map(({ line }) => `${stem(line, lineCount)}.png`));
  for (const { line, text } of made) {
    const file = join(dir, `${stem(line, lineCount)}.png`);
    assertSamePixels(readPng(readFileSync(file)), readBmp(cliPicture(text, { ...options, format: 'bmp' })),
                     `line ${line}`);
    assert.equal(zbarRead(file), text, `zbar's reading of line ${line}`);
  }

  // The preview shows the first pictures, decoded by the browser, and marks the refused ones.
  const preview = await page.locator('#preview figure').evaluateAll((figures) => figures.map((f) => {
    const img = f.querySelector('img');
    return img ? `${img.alt}:${img.naturalWidth}x${img.naturalHeight}` : 'refused';
  }));
  const expected = MIXED.slice(0, lineCount).filter((t) => t !== '')
    .map((t) => (t === '   ' || t.startsWith('汉') ? 'refused' : `${t}:200x200`));
  assert.deepEqual(preview, expected);
  await close();
});

test('BMP and SVG: the bytes pixmond-cli writes, at another level and an odd size', async () => {
  const { page, close } = await openPage(browser());
  const lines = ['你好', 'Pixmond 批量生成', '0123456789'];
  await page.getByLabel('每行一个文本').fill(lines.join('\r\n'));
  // One page, two runs: the second run's ZIP holds only its own pictures.
  for (const format of ['bmp', 'svg']) {
    const options = { level: 'Q', size: 301, foreground: '#c00000', background: '#f0f0f0', format };
    await setOptions(page, options);
    await generate(page);
    const { dir, names } = await downloadAll(page);
    assert.deepEqual(names, lines.map((_, i) => `${stem(i + 1, lines.length)}.${format}`));
    lines.forEach((text, i) => {
      const bytes = readFileSync(join(dir, names[i]));
      assert.ok(bytes.equals(cliPicture(text, options)), `${format} of line ${i + 1} differs from pixmond-cli's`);
    });
    assert.equal((await refusedLines(page)).length, 0);
  }
  await close();
});

test('opening a list: UTF-8, GB18030, a drop on the page, and a file that is no text', async () => {
  const { page, close } = await openPage(browser());
  const textArea = page.getByLabel('每行一个文本');
  const status = page.locator('#file-status');
  const cases = [
    // A byte-order mark is no part of the first line.
    { name: 'utf8.txt', bytes: Buffer.from('\uFEFF第一行\r\n\r\nsecond\n', 'utf8'), text: '第一行\r\n\r\nsecond\n',
      status: /UTF-8.*3 行，其中 2 行有文本/ },
    // 你好 / 世界 in GB18030 (the same bytes in GBK).
    { name: 'gb.txt', bytes: Buffer.from([0xC4, 0xE3, 0xBA, 0xC3, 0x0A, 0xCA, 0xC0, 0xBD, 0xE7]), text: '你好\n世界',
      status: /GB18030/ },
    { name: 'picture.bmp', bytes: Buffer.from([0x42, 0x4D, 0xFF, 0xFF, 0x80, 0x00]), text: null,
      status: /无法打开“picture\.bmp”/ },
  ];
  for (const c of cases) {
    await textArea.fill('unchanged');
    await page.getByLabel('打开文本文件').setInputFiles({ name: c.name, mimeType: 'text/plain', buffer: c.bytes });
    await assertEventually(async () => assert.match(await status.textContent(), c.status));
    // A textarea reports line breaks as LF.
    assert.equal(await textArea.inputValue(), c.text === null ? 'unchanged' : c.text.replaceAll('\r\n', '\n'), c.name);
  }

  const dropped = await page.evaluateHandle(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File(['拖进来的\n列表'], 'dropped.csv', { type: 'text/csv' }));
    return transfer;
  });
  await page.dispatchEvent('body', 'drop', { dataTransfer: dropped });
  await assertEventually(async () => assert.equal(await textArea.inputValue(), '拖进来的\n列表'));
  assert.match(await status.textContent(), /dropped\.csv/);
  await close();
});

async function assertEventually(check, timeout = 10_000) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      await check();
      return;
    } catch (error) {
      if (Date.now() > end) throw error;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
}
