// The batch page: reads the list and the options, hands the lines to encoder workers a few at a
// time, shows progress, the first pictures and the refused lines, and packs the pictures into
// one ZIP. WORKER_SOURCE (the workers' whole script, the module included) is put in front of
// this file when the page is built, so the page needs nothing beside itself.

const PREVIEW_COUNT = 12;
const MIME_TYPES = { png: 'image/png', svg: 'image/svg+xml', bmp: 'image/bmp' };

const $ = (id) => document.getElementById(id);
const ui = {
  texts: $('texts'),
  file: $('file'),
  fileStatus: $('file-status'),
  level: $('level'),
  size: $('size'),
  foreground: $('foreground'),
  background: $('background'),
  format: $('format'),
  eci: $('eci'),
  generate: $('generate'),
  progress: $('progress'),
  runStatus: $('run-status'),
  download: $('download'),
  refusedSection: $('refused-section'),
  refused: $('refused'),
  preview: $('preview'),
  actions: document.querySelector('.actions'),
};

// Every run has a number; a late answer from an earlier run is dropped.
let run = null;
let runCount = 0;
let zipAddress = null;

// ---- Workers -------------------------------------------------------------------------------

let pool = null;

function workerCount() {
  return Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 8));
}

function startPool() {
  if (pool) return pool;
  const address = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
  const count = workerCount();
  const workers = [];
  const ready = [];
  for (let i = 0; i < count; i++) {
    const worker = new Worker(address);
    workers.push(worker);
    ready.push(new Promise((resolve, reject) => {
      worker.onmessage = (event) => {
        if (event.data.type === 'ready') resolve(worker);
        else if (event.data.type === 'failed') reject(new Error(event.data.message));
      };
      worker.onerror = (event) => reject(new Error(event.message || '编码器脚本出错'));
    }));
  }
  pool = Promise.all(ready).then((list) => {
    for (const worker of list) {
      worker.onmessage = (event) => onWorkerMessage(worker, event.data);
      worker.onerror = (event) => failRun(`编码器出错：${event.message || '未知错误'}`);
    }
    return list;
  });
  pool.catch(() => { pool = null; for (const worker of workers) worker.terminate(); });
  return pool;
}

// Chunks queued at each worker at once: a worker that finishes one starts the next without
// waiting for the page to answer, which on a busy machine can take longer than the chunk.
const CHUNKS_IN_FLIGHT = 3;

// Lines a message. Small pictures go 64 at a time: each message costs the page some
// milliseconds before a worker hears back, and with fewer lines the workers wait for it. Big
// pictures take long each: fewer of them a message keeps the progress bar moving. A short list
// is cut so that every worker gets a share.
function chunkSize(side, lines) {
  const share = Math.ceil(lines / (4 * workerCount()));
  return Math.max(1, Math.min(64, Math.floor(4e6 / (side * side)), share));
}

function feed(worker) {
  if (!run || run.next >= run.jobs.length) return;
  const jobs = run.jobs.slice(run.next, run.next + run.chunk);
  run.next += jobs.length;
  worker.postMessage({ type: 'make', run: run.id, settings: run.settings, jobs });
}

function onWorkerMessage(worker, message) {
  if (message.type === 'encoding') {
    const asked = encodingQuestions.get(message.id);
    encodingQuestions.delete(message.id);
    if (asked) asked(message);
    return;
  }
  if (message.type !== 'made' || !run || message.run !== run.id) return;
  for (const result of message.results) take(result);
  ui.progress.value = run.done;
  ui.runStatus.textContent = `正在生成：${run.done} / ${run.jobs.length}`;
  if (run.done === run.jobs.length) finishRun();
  else feed(worker);
}

// ---- One run -------------------------------------------------------------------------------

function readSettings() {
  if (!ui.size.checkValidity() || !Number.isInteger(Number(ui.size.value))) {
    ui.size.reportValidity();
    return null;
  }
  return {
    level: ui.level.value,
    size: Number(ui.size.value),
    foreground: ui.foreground.value,
    background: ui.background.value,
    format: ui.format.value,
    eci: ui.eci.checked,
  };
}

function setState(state) {
  ui.actions.dataset.state = state;
  ui.actions.dataset.run = String(runCount);
}

function clearResults() {
  for (const img of ui.preview.querySelectorAll('img[src]')) URL.revokeObjectURL(img.src);
  ui.preview.replaceChildren();
  ui.refused.replaceChildren();
  ui.refusedSection.hidden = true;
  ui.download.disabled = true;
}

async function startRun() {
  const settings = readSettings();
  if (!settings) return;
  const lines = splitLines(ui.texts.value);
  const jobs = [];
  lines.forEach((text, i) => { if (text !== '') jobs.push({ line: i + 1, text }); });
  if (jobs.length === 0) {
    ui.runStatus.textContent = '没有要生成的文本：请每行写一个文本。';
    return;
  }

  clearResults();
  runCount += 1;
  run = {
    id: runCount,
    settings,
    jobs,
    lineCount: lines.length,
    skipped: lines.length - jobs.length,
    chunk: chunkSize(settings.size, jobs.length),
    next: 0,
    done: 0,
    files: [],
    refused: [],
    preview: new Map(),
    started: performance.now(),
  };
  for (const job of jobs.slice(0, PREVIEW_COUNT)) run.preview.set(job.line, addPreviewSlot(job));
  ui.generate.disabled = true;
  ui.progress.max = jobs.length;
  ui.progress.value = 0;
  ui.runStatus.textContent = `正在准备编码器……`;
  setState('running');

  let workers;
  try {
    workers = await startPool();
  } catch (error) {
    failRun(`编码器无法启动：${error.message}`);
    return;
  }
  ui.runStatus.textContent = `正在生成：0 / ${jobs.length}`;
  for (let i = 0; i < CHUNKS_IN_FLIGHT; i++) for (const worker of workers) feed(worker);
}

function take(result) {
  run.done += 1;
  const name = `${fileStem(result.line, run.lineCount)}.${run.settings.format}`;
  const slot = run.preview.get(result.line);
  if (result.bytes) {
    // The bytes as they came from the worker: a Blob a picture would cost the page a call into
    // the browser each, more than making the picture. Only the previews and the ZIP get one.
    run.files.push({ line: result.line, name, bytes: result.bytes, crc: result.crc });
    if (slot) showPreview(slot, new Blob([result.bytes], { type: MIME_TYPES[run.settings.format] }));
  } else {
    const text = run.jobs.find((job) => job.line === result.line)?.text ?? '';
    addRefused(result.line, text, result.report);
    if (slot) {
      const missing = document.createElement('div');
      missing.className = 'missing';
      missing.textContent = '未能生成';
      slot.classList.add('refused-slot');
      slot.querySelector('img').replaceWith(missing);
    }
  }
}

function finishRun() {
  const milliseconds = performance.now() - run.started;
  const seconds = milliseconds / 1000;
  run.files.sort((a, b) => a.line - b.line);
  const parts = [`完成：生成 ${run.files.length} 张`];
  if (run.refused.length) parts.push(`未能生成 ${run.refused.length} 行`);
  if (run.skipped) parts.push(`跳过空行 ${run.skipped} 行`);
  ui.runStatus.textContent = `${parts.join('，')}，用时 ${seconds.toFixed(2)} 秒。`;
  ui.download.disabled = run.files.length === 0;
  ui.generate.disabled = false;
  run.finished = true;
  // The run's time to the millisecond, for whoever times the page from outside.
  ui.actions.dataset.milliseconds = milliseconds.toFixed(0);
  setState('done');
}

function failRun(message) {
  ui.runStatus.textContent = message;
  ui.generate.disabled = false;
  if (run) run.finished = true;
  run = null;
  setState('failed');
}

// ---- What the run shows --------------------------------------------------------------------

function addPreviewSlot(job) {
  const figure = document.createElement('figure');
  const img = document.createElement('img');
  img.alt = job.text;
  const caption = document.createElement('figcaption');
  const name = document.createElement('b');
  name.textContent = `第 ${job.line} 行`;
  caption.append(name, ' ', job.text);
  caption.title = job.text;
  figure.append(img, caption);
  ui.preview.append(figure);
  return figure;
}

function showPreview(figure, blob) {
  figure.querySelector('img').src = URL.createObjectURL(blob);
}

// A module's refusal comes as its plain sentence, a line feed and its report (whose own lines
// end in CR LF); any other failure is one line, shown as the report.
function splitRefusal(message) {
  const cut = message.indexOf('\n');
  if (cut < 0 || message[cut - 1] === '\r') return { reason: '', report: message };
  return { reason: message.slice(0, cut), report: message.slice(cut + 1) };
}

function addRefused(line, text, message) {
  const { reason, report } = splitRefusal(message);
  const item = document.createElement('li');
  item.dataset.line = String(line);
  const head = document.createElement('span');
  head.className = 'line';
  head.textContent = `第 ${line} 行`;
  const excerpt = text.length > 40 ? `${text.slice(0, 40)}…` : text;
  const why = document.createElement('span');
  why.className = 'reason';
  why.textContent = reason;
  const pre = document.createElement('pre');
  pre.className = 'report';
  pre.textContent = report;
  item.append(head, `（${excerpt}）`, why, pre);
  // Kept in line order, whichever worker answered first.
  const after = run.refused.findIndex((l) => l > line);
  if (after < 0) {
    run.refused.push(line);
    ui.refused.append(item);
  } else {
    run.refused.splice(after, 0, line);
    ui.refused.children[after].before(item);
  }
  ui.refusedSection.hidden = false;
}

function downloadAll() {
  if (!run || !run.finished || run.files.length === 0) return;
  if (zipAddress) URL.revokeObjectURL(zipAddress);
  zipAddress = URL.createObjectURL(zipBlob(run.files, new Date()));
  const link = document.createElement('a');
  link.href = zipAddress;
  link.download = 'pixmond-codes.zip';
  document.body.append(link);
  link.click();
  link.remove();
}

// ---- Opening a list ------------------------------------------------------------------------

// The encoding of a list file by the module's rule, which pixmond-cli --batch follows too: a
// worker's module answers, and the browser's TextDecoder decodes (a byte-order mark is dropped).
const encodingQuestions = new Map();
let encodingQuestionCount = 0;

async function listEncoding(bytes) {
  const [worker] = await startPool();
  const id = ++encodingQuestionCount;
  const answer = await new Promise((resolve) => {
    encodingQuestions.set(id, resolve);
    worker.postMessage({ type: 'encoding', id, bytes });
  });
  if (answer.error) throw new Error(answer.error);
  return answer.encoding;
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let encoding;
  let text;
  try {
    encoding = await listEncoding(bytes);
    // Where the rule finds neither UTF-8 nor GB18030 it leaves the list UTF-8, and pixmond-cli
    // refuses the lines that are not; a text box holds no such bytes, so here the file is
    // refused whole (a UTF-16 file with a lone surrogate too).
    text = new TextDecoder(encoding, { fatal: true }).decode(bytes);
  } catch {
    ui.fileStatus.textContent = `无法打开“${file.name}”：它不是 UTF-8、UTF-16 或 GB18030 文本。`;
    return;
  }
  ui.texts.value = text;
  const lines = splitLines(text);
  const texts = lines.filter((line) => line !== '').length;
  ui.fileStatus.textContent = `已打开“${file.name}”（${encoding}）：${lines.length} 行，其中 ${texts} 行有文本。`;
}

ui.file.addEventListener('change', () => {
  if (ui.file.files.length) openFile(ui.file.files[0]);
});
document.addEventListener('dragover', (event) => {
  if (!event.dataTransfer.types.includes('Files')) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', (event) => {
  if (!event.relatedTarget) document.body.classList.remove('dragging');
});
document.addEventListener('drop', (event) => {
  document.body.classList.remove('dragging');
  if (!event.dataTransfer.files.length) return;
  event.preventDefault();
  openFile(event.dataTransfer.files[0]);
});
ui.generate.addEventListener('click', startRun);
ui.download.addEventListener('click', downloadAll);
setState('idle');
