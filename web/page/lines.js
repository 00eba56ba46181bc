// The list read as pixmond-cli --batch reads a file: lines end at LF, a CR before it is dropped,
// a last line feed ends the last line rather than starting an empty one, and a byte-order mark
// before the first line is no part of it. Empty lines are skipped but keep their numbers.

function splitLines(text) {
  if (text.startsWith('\uFEFF')) text = text.slice(1);
  if (text === '') return [];
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => (line.endsWith('\r') ? line.slice(0, -1) : line));
}

// "0001", "0042", ...: at least four digits, more when the list has more lines.
function fileStem(lineNumber, lineCount) {
  return String(lineNumber).padStart(Math.max(4, String(lineCount).length), '0');
}
