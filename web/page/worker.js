// One encoder: its own instance of the module, fed a few lines at a time by the page.
// Messages in: {type: 'make', run, settings, jobs: [{line, text}]}.
// Messages out: {type: 'ready'}, {type: 'failed', message} when the module cannot start, and
// {type: 'made', run, results} with one result a job, in the order given.

const FORMAT_CODES = { png: 0, svg: 1, bmp: 2 };
const LEVEL_CODES = { L: 0, M: 1, Q: 2, H: 3 };
const MADE = 0;
const REFUSED = 1;

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder();

function rgb(hex) {
  const v = parseInt(hex.slice(1), 16);
  return [(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF];
}

// 0x00BBGGRR, as the module takes colours.
function moduleColour([r, g, b]) {
  return (b << 16 | g << 8 | r) >>> 0;
}

function makeOne(module, settings, job) {
  const text = utf8.encode(job.text);
  const at = module._pixmond_text_buffer(text.length);
  if (!at) return { line: job.line, report: 'out of memory' };
  module.HEAPU8.set(text, at);
  const background = rgb(settings.background);
  const foreground = rgb(settings.foreground);
  const status = module._pixmond_make(text.length, LEVEL_CODES[settings.level], settings.size,
                                      moduleColour(background), moduleColour(foreground),
                                      FORMAT_CODES[settings.format]);
  // The heap may have grown during the call: read it afresh.
  const start = module._pixmond_result();
  const result = module.HEAPU8.slice(start, start + module._pixmond_result_size());
  if (status !== MADE) return { line: job.line, report: status === REFUSED ? fromUtf8.decode(result) : 'out of memory' };
  const bytes = settings.format === 'png'
    ? pngFile(result, module._pixmond_picture_width(), module._pixmond_picture_height(), background, foreground)
    : result;
  return { line: job.line, bytes, crc: crc32(bytes) };
}

const moduleReady = createPixmondModule().then(
  (module) => {
    postMessage({ type: 'ready' });
    return module;
  },
  (error) => {
    postMessage({ type: 'failed', message: String(error) });
    throw error;
  });

self.onmessage = async (event) => {
  const { run, settings, jobs } = event.data;
  const module = await moduleReady;
  const results = [];
  const transfer = [];
  for (const job of jobs) {
    let result;
    try {
      result = makeOne(module, settings, job);
    } catch (error) {
      result = { line: job.line, report: String(error) };
    }
    results.push(result);
    if (result.bytes) transfer.push(result.bytes.buffer);
  }
  postMessage({ type: 'made', run, results }, transfer);
};
