// Draws the application icons as PNG files: a yellow "L" on the navy of the
// page header. The maskable icon fills its square and keeps the mark inside
// the central safe zone.
import { deflateSync } from "node:zlib";

const NAVY = [0x0f, 0x2a, 0x5c, 0xff];
const YELLOW = [0xff, 0xd4, 0x00, 0xff];
const CLEAR = [0, 0, 0, 0];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function encodePng(size, pixel) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    const row = y * (size * 4 + 1);
    raw[row] = 0; // filter: none
    for (let x = 0; x < size; x++) raw.set(pixel(x, y), row + 1 + x * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// Mark in unit coordinates (0..1 of the area it is drawn in).
function inMark(u, v) {
  const stem = u >= 0.3 && u < 0.46 && v >= 0.2 && v < 0.8;
  const foot = u >= 0.3 && u < 0.72 && v >= 0.64 && v < 0.8;
  return stem || foot;
}

function icon(size, maskable) {
  const radius = maskable ? 0 : size * 0.18;
  const inset = maskable ? 0.1 : 0; // the mark shrinks into the safe zone
  return encodePng(size, (x, y) => {
    const cx = Math.max(radius - x - 0.5, 0, x + 0.5 - (size - radius));
    const cy = Math.max(radius - y - 0.5, 0, y + 0.5 - (size - radius));
    if (radius > 0 && cx * cx + cy * cy > radius * radius) return CLEAR;
    const u = ((x + 0.5) / size - inset) / (1 - 2 * inset);
    const v = ((y + 0.5) / size - inset) / (1 - 2 * inset);
    return inMark(u, v) ? YELLOW : NAVY;
  });
}

export function appIcons() {
  return {
    "icons/ikon-192.png": icon(192, false),
    "icons/ikon-512.png": icon(512, false),
    "icons/ikon-maskable-512.png": icon(512, true),
  };
}
