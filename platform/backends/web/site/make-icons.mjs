// Draws the home-screen icons: the game's cube standing on a block, in the menu's colours.
// Written as plain PNG with node's zlib, so the site needs no image tools and no binary files
// in the repository. Usage: node make-icons.mjs OUTPUT_FOLDER
import { deflateSync } from "node:zlib";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// Shapes in a unit square (y down): the background, then two isometric cubes, faces as
// polygons with their colours. Later shapes paint over earlier ones.
function cubeFaces(cx, cy, r, top, left, right) {
  const h = r * 0.5;
  const p = (x, y) => [cx + x, cy + y];
  return [
    { poly: [p(0, -r), p(r * 0.866, -h), p(0, 0), p(-r * 0.866, -h)], color: top },
    { poly: [p(-r * 0.866, -h), p(0, 0), p(0, r), p(-r * 0.866, h)], color: left },
    { poly: [p(r * 0.866, -h), p(0, 0), p(0, r), p(r * 0.866, h)], color: right },
  ];
}
const SHAPES = [
  ...cubeFaces(0.5, 0.62, 0.26, [142, 160, 230], [84, 99, 170], [58, 70, 128]),   // the block
  ...cubeFaces(0.5, 0.36, 0.15, [255, 244, 214], [255, 196, 92], [228, 150, 52]), // the cube
];
const BACKGROUND = [20, 26, 51];

function inside(poly, x, y) {
  let hit = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i], [xj, yj] = poly[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hit = !hit;
  }
  return hit;
}

function draw(size) {
  const samples = 4; // per axis, for smooth edges
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) / size, y = (py + (sy + 0.5) / samples) / size;
          let color = BACKGROUND;
          for (const s of SHAPES) if (inside(s.poly, x, y)) color = s.color;
          for (let c = 0; c < 3; c++) sum[c] += color[c];
        }
      }
      const at = (py * size + px) * 4;
      for (let c = 0; c < 3; c++) rgba[at + c] = Math.round(sum[c] / (samples * samples));
      rgba[at + 3] = 255; // opaque, so the icon may be masked to any shape ("maskable")
    }
  }
  return png(size, rgba);
}

const out = process.argv[2];
if (!out) {
  console.error("usage: node make-icons.mjs OUTPUT_FOLDER");
  process.exit(2);
}
for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), draw(size));
