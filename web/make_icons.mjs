// Draws the page's icons (a sight's ring and cross on the game's dark ground) as PNG files:
//   node web/make_icons.mjs OUT_DIR SIZE...
// The emblem stays inside the middle 60 %, so a home screen may cut the icon to any shape.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const kGround = [16, 20, 24];
const kEmblem = [242, 169, 59];

// Coverage (0..1) of the emblem at a point, x and y from -1 to 1 across the icon.
function emblem(x, y, pixel) {
  const r = Math.hypot(x, y);
  const edge = (distance) => Math.min(Math.max(0.5 - distance / pixel, 0), 1);
  const ring = edge(Math.abs(r - 0.42) - 0.05);
  // The cross: four arms from the ring inwards, with a gap round the middle.
  const arm = Math.max(edge(Math.abs(x) - 0.035) * edge(Math.abs(Math.abs(y) - 0.34) - 0.16),
                       edge(Math.abs(y) - 0.035) * edge(Math.abs(Math.abs(x) - 0.34) - 0.16));
  const dot = edge(r - 0.06);
  return Math.max(ring, arm, dot);
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

function png(size) {
  const rows = Buffer.alloc(size * (1 + size * 3));
  const pixel = 2 / size;
  for (let py = 0; py < size; ++py) {
    const row = py * (1 + size * 3);  // each row starts with filter type 0
    for (let px = 0; px < size; ++px) {
      const cover = emblem((px + 0.5) * pixel - 1, (py + 0.5) * pixel - 1, pixel);
      for (let c = 0; c < 3; ++c) rows[row + 1 + px * 3 + c] = Math.round(kGround[c] + (kEmblem[c] - kGround[c]) * cover);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const [out, ...sizes] = process.argv.slice(2);
if (!out || sizes.length === 0) {
  console.error('usage: node make_icons.mjs OUT_DIR SIZE...');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
for (const size of sizes.map(Number)) writeFileSync(join(out, `icon-${size}.png`), png(size));
