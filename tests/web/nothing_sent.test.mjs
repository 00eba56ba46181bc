// The page's promise "nothing is sent anywhere" is held by openPage() in every browser test: a
// request that would leave the machine is stopped and fails the test at close(). Here the guard
// itself is shown to fire, on requests the page could make in the ways a page does.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, staysOnTheMachine, useBrowser } from './support.mjs';

const browser = useBrowser();

test('what stays on the machine: the page\'s own file and what it makes in memory', () => {
  const cases = [
    ['file:///usr/share/pixmond/batch/index.html', true],
    ['blob:null/6c1d2a4e-0000-4000-8000-000000000000', true],
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['https://example.com/', false],
    ['http://127.0.0.1:8080/report', false],
    ['ws://localhost/socket', false],
    ['ftp://example.com/file', false],
  ];
  for (const [url, stays] of cases) assert.equal(staysOnTheMachine(url), stays, url);
});

test('a request off the machine is stopped and fails the test at close()', async () => {
  const ways = {
    fetch: () => fetch('https://example.com/fetch').then(() => 'sent', () => 'stopped'),
    image: () => new Promise((done) => {
      const image = new Image();
      image.onload = () => done('sent');
      image.onerror = () => done('stopped');
      image.src = 'http://example.com/image.png';
    }),
    beacon: () => navigator.sendBeacon('https://example.com/beacon', 'x') && 'queued',
  };
  for (const [way, send] of Object.entries(ways)) {
    const { page, close } = await openPage(browser());
    const outcome = await page.evaluate(`(${send.toString()})()`);
    assert.notEqual(outcome, 'sent', way);
    await page.waitForTimeout(200);  // a beacon goes out after the call returns
    await assert.rejects(close(), /the page sent requests off the machine/, way);
  }
});
