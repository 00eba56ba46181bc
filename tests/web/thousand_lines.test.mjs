// A list of 1,000 lines opened through the page's file input: the ZIP holds exactly the files
// pixmond-cli --batch writes for the same file, each with the same pixels, and the progress bar
// moves through the run rather than jumping to its end.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  CLI, assertSamePixels, downloadAll, generate, openPage, readPng, refusedLines,
  run, temporaryFolder, useBrowser, zbarRead,
} from './support.mjs';

const browser = useBrowser();

// A fixed-seed list: Chinese, ASCII, digits and addresses, every 50th line empty, CRLF endings.
function seededList(count, seed) {
  let state = seed;
  const next = (n) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  const words = ['你好', '世界', '二维码', '批量', '生成', '中文', 'Pixmond', 'QR', 'code', '测试'];
  const lines = [];
  for (let i = 1; i <= count; i++) {
    if (i % 50 === 0) {
      lines.push('');
      continue;
    }
    switch (next(4)) {
      case 0: lines.push(Array.from({ length: 1 + next(6) }, () => words[next(words.length)]).join(' ')); break;
      case 1: lines.push(String(next(1_000_000_000)).repeat(1 + next(4))); break;
      case 2: lines.push(`https://example.com/item/${i}?q=${next(100000)}`); break;
      default: lines.push(`第${i}行 line ${i}`);
    }
  }
  return lines;
}

test('1,000 lines from a file: pixmond-cli --batch\'s files and pixels, progress along the way', async () => {
  const folder = temporaryFolder();
  const list = join(folder, 'list.txt');
  const lines = seededList(1000, 20261211);
  writeFileSync(list, `${lines.join('\r\n')}\r\n`);
  const texts = lines.filter((l) => l !== '').length;
  assert.equal(texts, 980);

  const { page, close } = await openPage(browser());
  await page.getByLabel('打开文本文件').setInputFiles(list);
  await page.locator('#file-status', { hasText: '1000 行，其中 980 行有文本' }).waitFor();

  // Every value the progress bar takes during the run.
  await page.evaluate(() => {
    const progress = document.getElementById('progress');
    window.progressSeen = [];
    new MutationObserver(() => window.progressSeen.push(progress.value))
      .observe(progress, { attributes: true, attributeFilter: ['value'] });
  });
  await generate(page);
  const seen = await page.evaluate(() => window.progressSeen);
  assert.equal(await page.locator('#progress').evaluate((p) => p.max), texts);
  assert.equal(seen.at(-1), texts);
  assert.ok(seen.filter((v) => v > 0 && v < texts).length >= 5, `progress went ${seen.join(', ')}`);
  assert.deepEqual(await refusedLines(page), []);

  const { dir, names } = await downloadAll(page);
  const cliDir = join(folder, 'cli');
  run(CLI, ['--batch', list, '-d', cliDir, '-t', 'png']);
  const cliNames = run('ls', [cliDir]).stdout.toString().split('\n').filter(Boolean).sort();
  assert.equal(names.length, texts);
  assert.deepEqual(names, cliNames);
  for (const name of names) {
    assertSamePixels(readPng(readFileSync(join(dir, name))), readPng(readFileSync(join(cliDir, name))), name);
  }
  // zbar on a fixed sample; the pixel comparison above covers the rest.
  for (const line of [1, 2, 3, 99, 501, 777, 999]) {
    const name = `${String(line).padStart(4, '0')}.png`;
    assert.equal(zbarRead(join(dir, name)), lines[line - 1], name);
  }
  await close();
});
