// One encoder: its own instance of the module, fed a few lines at a time by the page.
// Messages in: {type: 'make', run, settings, jobs: [{line, text}]}, and {type: 'encoding', id,
// bytes} for a list file's bytes.
// Messages out: {type: 'ready'}, {type: 'failed', message} when the module cannot start,
// {type: 'made', run, results} with one result a job, in the order given, and
// {type: 'encoding', id, encoding} (or error) with the list's encoding by the module's rule:
// one of LIST_ENCODINGS, each a label the browser's TextDecoder knows.

const FORMAT_CODES = { png: 0, svg: 1, bmp: 2 };
const LEVEL_CODES = { L: 0, M: 1, Q: 2, H: 3 };
const LIST_ENCODINGS = ['UTF-8', 'UTF-16LE', 'UTF-16BE', 'GB18030'];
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
                                      FORMAT_CODES[settings.format], settings.eci ? 1 : 0);
  // The heap may have grown during the call: read it afresh.
  const start = module._pixmond_result();
  const bytes = module.HEAPU8.slice(start, start + module._pixmond_result_size());
  if (status !== MADE) return { line: job.line, report: status === REFUSED ? fromUtf8.decode(bytes) : 'out of memory' };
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

function listEncoding(module, bytes) {
  const at = module._pixmond_text_buffer(bytes.length);
  if (!at) throw new Error('out of memory');
  module.HEAPU8.set(bytes, at);
  return LIST_ENCODINGS[module._pixmond_list_encoding(bytes.length)];
}

self.onmessage = async (event) => {
  const module = await moduleReady;
  if (event.data.type === 'encoding') {
    try {
      postMessage({ type: 'encoding', id: event.data.id, encoding: listEncoding(module, event.data.bytes) });
    } catch (error) {
      postMessage({ type: 'encoding', id: event.data.id, error: String(error) });
    }
    return;
  }
  const { run, settings, jobs } = event.data;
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
