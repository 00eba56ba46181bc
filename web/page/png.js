// A PNG file around the pixel data the module drew and compressed: 1 bit a pixel, a
// two-colour palette (index 0 the background, 1 the foreground).

const PNG_SIGNATURE = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];

function pngChunk(type, data) {
  const chunk = new Uint8Array(12 + data.length);
  const view = new DataView(chunk.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) chunk[4 + i] = type.charCodeAt(i);
  chunk.set(data, 8);
  view.setUint32(8 + data.length, crc32(chunk.subarray(4, 8 + data.length)));
  return chunk;
}

// data: the zlib stream of the scan lines. background, foreground: [red, green, blue].
function pngFile(data, width, height, background, foreground) {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header[8] = 1;  // bit depth
  header[9] = 3;  // colour type: palette
  const chunks = [
    Uint8Array.from(PNG_SIGNATURE),
    pngChunk('IHDR', header),
    pngChunk('PLTE', Uint8Array.from([...background, ...foreground])),
    pngChunk('IDAT', data),
    pngChunk('IEND', new Uint8Array(0)),
  ];
  const file = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    file.set(c, at);
    at += c.length;
  }
  return file;
}
