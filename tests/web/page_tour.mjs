// Not a test: drives the batch page as a user would, for the docs. With --screenshot FILE it
// makes a few codes (one line refused) and saves the page; with --time N it opens an N-line
// list through the file input, presses "全部生成" five times and prints each run's time on the
// page's clock, from the press to the last picture, and the median.
//   PIXMOND_WEB_PAGE=build/web/index.html PIXMOND_CLI=build/cli/pixmond-cli \
//     node tests/web/page_tour.mjs --screenshot docs/batch-page.png
//   ... node tests/web/page_tour.mjs --time 1000 --list /tmp/list.txt

import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import { PAGE, launchBrowser } from './support.mjs';

const { values } = parseArgs({ options: { screenshot: { type: 'string' }, time: { type: 'string' }, list: { type: 'string' } } });
if (!values.screenshot && !values.time) {
  console.error('page_tour: --screenshot FILE or --time N [--list FILE]');
  process.exit(2);
}

const browser = await launchBrowser();
try {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  await page.goto(pathToFileURL(PAGE).href);
  const actions = page.locator('.actions');
  const runOnce = async () => {
    const before = Number(await actions.getAttribute('data-run'));
    const started = await page.evaluate(() => performance.now());
    await page.getByRole('button', { name: '全部生成' }).click();
    await page.locator(`.actions[data-run="${before + 1}"]:is([data-state=done], [data-state=failed])`)
      .waitFor({ timeout: 600_000 });
    if ((await actions.getAttribute('data-state')) !== 'done') throw new Error(await page.locator('#run-status').textContent());
    const outside = (await page.evaluate(() => performance.now())) - started;
    const own = Number(await actions.getAttribute('data-milliseconds'));
    if (values.time) console.log(`page_tour: run on the page's clock ${own} ms, from outside ${outside.toFixed(0)} ms`);
    return own;
  };

  if (values.screenshot) {
    await page.getByLabel('每行一个文本').fill([
      '你好，Pixmond', 'https://example.com/二维码?来源=批量', '😀 表情也能编码', '第四行：电话 13800138000',
      '汉'.repeat(700), 'HELLO WORLD 123', '每行一个文本，一行一张图',
    ].join('\n'));
    await runOnce();
    await page.screenshot({ path: values.screenshot, fullPage: true });
    console.log(`page_tour: ${values.screenshot}`);
  }

  if (values.time) {
    const count = Number(values.time);
    const list = values.list ?? '/tmp/pixmond-page-tour-list.txt';
    const lines = Array.from({ length: count }, (_, i) => `第${i + 1}行 https://example.com/item/${i + 1}`);
    writeFileSync(list, `${lines.join('\n')}\n`);
    await page.getByLabel('打开文本文件').setInputFiles(list);
    await page.locator('#file-status', { hasText: `${count} 行` }).waitFor();
    await runOnce();  // the first run also starts the workers and compiles the module
    const times = [];
    for (let i = 0; i < 5; i++) times.push(await runOnce());
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`page_tour: ${count} lines (${list}): ${times.map((t) => t.toFixed(0)).join(', ')} ms; median ${sorted[2].toFixed(0)} ms`);
  }
  await context.close();
} finally {
  await browser.close();
}
