// A ZIP archive of stored (uncompressed) entries, built as a Blob around the pictures' own Blobs
// so that nothing is copied however large the set grows. Pictures are already compressed or
// small, so storing costs little. ZIP64 records come in only when the number of entries or an
// offset outgrows the classic fields.

const ZIP_MAX16 = 0xFFFF;
const ZIP_MAX32 = 0xFFFFFFFF;

function dosDateTime(date) {
  const year = Math.min(Math.max(date.getFullYear(), 1980), 2107);
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    day: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// entries: [{name (ASCII), bytes (a Uint8Array), crc}], in the order they are to be listed.
function zipBlob(entries, date) {
  const { time, day } = dosDateTime(date);
  const ascii = new TextEncoder();
  const parts = [];
  const central = [];
  let offset = 0;
  for (const entry of entries) {
    const name = ascii.encode(entry.name);
    const size = entry.bytes.length;
    const local = new Uint8Array(30 + name.length);
    const l = new DataView(local.buffer);
    l.setUint32(0, 0x04034B50, true);
    l.setUint16(4, 20, true);  // version needed: 2.0
    l.setUint16(10, time, true);
    l.setUint16(12, day, true);
    l.setUint32(14, entry.crc, true);
    l.setUint32(18, size, true);
    l.setUint32(22, size, true);
    l.setUint16(26, name.length, true);
    local.set(name, 30);
    parts.push(local, entry.bytes);

    const wide = offset >= ZIP_MAX32;
    const record = new Uint8Array(46 + name.length + (wide ? 12 : 0));
    const c = new DataView(record.buffer);
    c.setUint32(0, 0x02014B50, true);
    c.setUint16(4, 45, true);  // made by: 4.5, MS-DOS attributes
    c.setUint16(6, wide ? 45 : 20, true);
    c.setUint16(12, time, true);
    c.setUint16(14, day, true);
    c.setUint32(16, entry.crc, true);
    c.setUint32(20, size, true);
    c.setUint32(24, size, true);
    c.setUint16(28, name.length, true);
    c.setUint16(30, wide ? 12 : 0, true);
    c.setUint32(42, wide ? ZIP_MAX32 : offset, true);
    record.set(name, 46);
    if (wide) {
      c.setUint16(46 + name.length, 0x0001, true);
      c.setUint16(48 + name.length, 8, true);
      c.setBigUint64(50 + name.length, BigInt(offset), true);
    }
    central.push(record);
    offset += local.length + size;
  }

  const centralSize = central.reduce((n, r) => n + r.length, 0);
  const centralOffset = offset;
  parts.push(...central);
  const zip64 = entries.length > ZIP_MAX16 || centralOffset >= ZIP_MAX32 || centralSize >= ZIP_MAX32;
  if (zip64) {
    const record = new Uint8Array(56 + 20);
    const z = new DataView(record.buffer);
    z.setUint32(0, 0x06064B50, true);
    z.setBigUint64(4, 44n, true);
    z.setUint16(12, 45, true);
    z.setUint16(14, 45, true);
    z.setBigUint64(24, BigInt(entries.length), true);
    z.setBigUint64(32, BigInt(entries.length), true);
    z.setBigUint64(40, BigInt(centralSize), true);
    z.setBigUint64(48, BigInt(centralOffset), true);
    // The locator: where the record above starts.
    z.setUint32(56, 0x07064B50, true);
    z.setBigUint64(64, BigInt(centralOffset + centralSize), true);
    z.setUint32(72, 1, true);
    parts.push(record);
  }
  const end = new Uint8Array(22);
  const e = new DataView(end.buffer);
  e.setUint32(0, 0x06054B50, true);
  e.setUint16(8, Math.min(entries.length, ZIP_MAX16), true);
  e.setUint16(10, Math.min(entries.length, ZIP_MAX16), true);
  e.setUint32(12, Math.min(centralSize, ZIP_MAX32), true);
  e.setUint32(16, Math.min(centralOffset, ZIP_MAX32), true);
  parts.push(end);
  return new Blob(parts, { type: 'application/zip' });
}
