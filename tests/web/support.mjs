// What the batch page's browser tests share: the browser, the page's own controls, the ZIP it
// downloads, and independent readings of pictures (a BMP reader here, pngjs, zbarimg) to hold
// against pixmond-cli's pictures.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';
import pngjs from 'pngjs';

export const PAGE = process.env.PIXMOND_WEB_PAGE;
export const CLI = process.env.PIXMOND_CLI;
assert.ok(PAGE && CLI, 'PIXMOND_WEB_PAGE and PIXMOND_CLI name the page and pixmond-cli');

// One browser for a test file, closed with its temporary folders after the last test. Returns
// the browser's getter.
export function useBrowser() {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(async () => {
    await browser?.close();
    removeTemporaryFolders();
  });
  return () => browser;
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.PIXMOND_CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// What the page may load: itself from the disk and what it makes in memory. The page promises
// that nothing is sent anywhere.
export function staysOnTheMachine(url) {
  return ['file:', 'blob:', 'data:'].includes(new URL(url).protocol);
}

// The page from the disk, as a user opens it. Errors on the page fail the test at close(), and
// so does any request that would leave the machine (it is stopped before it goes out).
export async function openPage(browser) {
  const context = await browser.newContext({ acceptDownloads: true });
  const sent = new Set();
  await context.route((url) => !staysOnTheMachine(url.href), (route) => {
    sent.add(route.request().url());
    return route.abort('blockedbyclient');
  });
  context.on('request', (request) => { if (!staysOnTheMachine(request.url())) sent.add(request.url()); });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('websocket', (socket) => sent.add(socket.url()));
  await page.goto(pathToFileURL(PAGE).href);
  return {
    page,
    async close() {
      await context.close();
      assert.deepEqual([...sent], [], 'the page sent requests off the machine');
      assert.deepEqual(errors, [], 'the page reported errors');
    },
  };
}

export async function setOptions(page, { level = 'H', size = 200, foreground = '#000000', background = '#ffffff',
                                         format = 'png' } = {}) {
  await page.getByLabel('容错等级').selectOption(level);
  await page.getByLabel('尺寸').fill(String(size));
  await page.getByLabel('前景色').fill(foreground);
  await page.getByLabel('背景色').fill(background);
  await page.getByLabel('格式').selectOption(format);
}

// Presses "全部生成" and waits for this run's end (the page numbers its runs, so an earlier
// run's end does not count).
export async function generate(page, timeout = 120_000) {
  const actions = page.locator('.actions');
  const before = Number(await actions.getAttribute('data-run'));
  await page.getByRole('button', { name: '全部生成' }).click();
  await page.locator(`.actions[data-run="${before + 1}"]:is([data-state=done], [data-state=failed])`)
    .waitFor({ timeout });
  assert.equal(await actions.getAttribute('data-state'), 'done', await page.locator('#run-status').textContent());
}

// "下载全部": the ZIP checked by unzip (headers and every entry's CRC) and unpacked into a new
// folder. Returns the folder and its file names, sorted.
export async function downloadAll(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: '下载全部' }).click(),
  ]);
  assert.equal(download.suggestedFilename(), 'pixmond-codes.zip');
  const dir = temporaryFolder();
  const zip = join(dir, 'pixmond-codes.zip');
  await download.saveAs(zip);
  run('unzip', ['-tq', zip]);
  const files = join(dir, 'files');
  run('unzip', ['-q', zip, '-d', files]);
  return { dir: files, names: readdirSync(files).sort() };
}

// The refused lines as the page lists them: [{line, heading, reason, report}] in the page's order.
export async function refusedLines(page) {
  return page.locator('#refused li').evaluateAll((items) => items.map((item) => ({
    line: Number(item.dataset.line),
    heading: item.querySelector('.line').textContent,
    reason: item.querySelector('.reason').textContent,
    report: item.querySelector('.report').textContent,
  })));
}

const folders = [];
export function temporaryFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'pixmond-web-'));
  folders.push(dir);
  return dir;
}
export function removeTemporaryFolders() {
  for (const dir of folders.splice(0)) rmSync(dir, { recursive: true, force: true });
}

// Runs a program to its end; a status other than `status` fails the test with its stderr.
export function run(program, args, { status = 0, input } = {}) {
  const result = spawnSync(program, args, { input, maxBuffer: 1 << 30 });
  assert.ok(!result.error, `${program}: ${result.error}`);
  assert.equal(result.status, status, `${program} ${args.join(' ').slice(0, 200)}: ${result.stderr}`);
  return result;
}

export function cliPicture(text, { level = 'H', size = 200, foreground = '#000000', background = '#ffffff', format,
                                   eci = false }) {
  const colour = (c) => c.slice(1).toUpperCase();
  return run(CLI, ['-l', level, '-s', String(size), '--fg', colour(foreground), '--bg', colour(background), '-t', format,
                   ...(eci ? ['--eci'] : []), '-o', '-', '--', text]).stdout;
}

// pixmond-cli's report for a text it refuses (its standard error, without the last line feed).
export function cliReport(text, { level = 'H', size = 200 } = {}) {
  return run(CLI, ['-l', level, '-s', String(size), '-t', 'bmp', '-o', '-', '--', text], { status: 1 })
    .stderr.toString('utf8').replace(/\n$/, '');
}

// Pixels as {width, height, rgb(x, y) -> 0xRRGGBB}.
export function readPng(bytes) {
  const png = pngjs.PNG.sync.read(bytes);
  return {
    width: png.width,
    height: png.height,
    rgb(x, y) {
      const i = 4 * (y * png.width + x);
      assert.equal(png.data[i + 3], 255, 'PNG pixels are opaque');
      return (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
    },
  };
}

// A 24-bit uncompressed BMP, read by the book: rows bottom-up, blue-green-red, rows padded to
// four bytes.
export function readBmp(bytes) {
  assert.equal(bytes.toString('latin1', 0, 2), 'BM');
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  assert.ok(height > 0, 'rows stored bottom-up');
  assert.equal(bytes.readUInt16LE(28), 24);
  assert.equal(bytes.readUInt32LE(30), 0);
  const stride = Math.floor((24 * width + 31) / 32) * 4;
  return {
    width,
    height,
    rgb(x, y) {
      const i = offset + (height - 1 - y) * stride + 3 * x;
      return (bytes[i + 2] << 16) | (bytes[i + 1] << 8) | bytes[i];
    },
  };
}

export function assertSamePixels(actual, expected, what) {
  assert.equal(actual.width, expected.width, `${what}: width`);
  assert.equal(actual.height, expected.height, `${what}: height`);
  for (let y = 0; y < expected.height; y++) {
    for (let x = 0; x < expected.width; x++) {
      const a = actual.rgb(x, y);
      const e = expected.rgb(x, y);
      if (a !== e) assert.fail(`${what}: pixel (${x}, ${y}) is ${a.toString(16)}, pixmond-cli has ${e.toString(16)}`);
    }
  }
}

// zbar's reading of a picture file: the text of its one code.
export function zbarRead(file) {
  return run('zbarimg', ['-q', '--raw', '--nodbus', file]).stdout.toString('utf8').replace(/\n$/, '');
}

// "0001", ... as pixmond-cli --batch names its files, typed here from its documentation.
export function stem(line, lineCount) {
  return String(line).padStart(Math.max(4, String(lineCount).length), '0');
}
