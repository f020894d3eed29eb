// Image encoders for the texture generator: baseline JPEG (no chroma
// subsampling, fixed Huffman tables) and 24-bit BMP. Pure arithmetic, so the
// same pixels give the same bytes on every run.

const ZIGZAG = [
  0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47,
  55, 62, 63,
];

const LUMA_QUANT = [
  16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87,
  80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92,
  95, 98, 112, 100, 103, 99,
];

const CHROMA_QUANT = [
  17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99,
  99, 99, ...new Array(32).fill(99),
];

const DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0];
const DC_VALUES = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];

// AC table: code lengths per the usual luminance table, symbols ordered by
// expected frequency. Any complete prefix code works since it is stored in the file.
const AC_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d];
const AC_VALUES = (() => {
  const head = [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14,
    0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09,
    0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a,
  ];
  const used = new Set(head);
  const rest = [];
  for (let run = 0; run < 16; run++) {
    for (let size = 1; size <= 10; size++) {
      const symbol = (run << 4) | size;
      if (!used.has(symbol)) rest.push(symbol);
    }
  }
  return [...head, ...rest];
})();

function checkTable(bits, values, name) {
  const count = bits.reduce((a, b) => a + b, 0);
  if (count !== values.length || new Set(values).size !== values.length) throw new Error(`bad Huffman table ${name}`);
  let kraft = 0;
  bits.forEach((n, i) => (kraft += n / 2 ** (i + 1)));
  if (kraft >= 1) throw new Error(`Huffman table ${name} is not a proper prefix code`);
}
checkTable(DC_BITS, DC_VALUES, 'DC');
checkTable(AC_BITS, AC_VALUES, 'AC');

function huffmanCodes(bits, values) {
  const codes = new Map();
  let code = 0;
  let k = 0;
  for (let len = 1; len <= 16; len++) {
    for (let i = 0; i < bits[len - 1]; i++) codes.set(values[k++], { code: code++, len });
    code <<= 1;
  }
  return codes;
}

const DC_CODES = huffmanCodes(DC_BITS, DC_VALUES);
const AC_CODES = huffmanCodes(AC_BITS, AC_VALUES);

function scaledQuant(base, quality) {
  const q = Math.min(100, Math.max(1, Math.round(quality)));
  const scale = q < 50 ? Math.floor(5000 / q) : 200 - q * 2;
  return base.map((b) => Math.min(255, Math.max(1, Math.floor((b * scale + 50) / 100))));
}

// Cosine table rounded so the transform does not hang on the last bits of Math.cos.
const COS = new Float64Array(64);
for (let x = 0; x < 8; x++) {
  for (let u = 0; u < 8; u++) {
    const c = u === 0 ? Math.SQRT1_2 : 1;
    COS[x * 8 + u] = Math.round(c * Math.cos(((2 * x + 1) * u * Math.PI) / 16) * 1e12) / 1e12;
  }
}

function fdct(block, out) {
  const tmp = new Float64Array(64);
  for (let y = 0; y < 8; y++) {
    for (let u = 0; u < 8; u++) {
      let s = 0;
      for (let x = 0; x < 8; x++) s += block[y * 8 + x] * COS[x * 8 + u];
      tmp[y * 8 + u] = s / 2;
    }
  }
  for (let u = 0; u < 8; u++) {
    for (let v = 0; v < 8; v++) {
      let s = 0;
      for (let y = 0; y < 8; y++) s += tmp[y * 8 + u] * COS[y * 8 + v];
      out[v * 8 + u] = s / 2;
    }
  }
}

class ByteWriter {
  constructor() {
    this.bytes = new Uint8Array(1 << 16);
    this.length = 0;
    this.bitBuffer = 0;
    this.bitCount = 0;
  }
  byte(b) {
    if (this.length === this.bytes.length) {
      const next = new Uint8Array(this.bytes.length * 2);
      next.set(this.bytes);
      this.bytes = next;
    }
    this.bytes[this.length++] = b & 0xff;
  }
  word(w) {
    this.byte(w >> 8);
    this.byte(w);
  }
  array(list) {
    for (const b of list) this.byte(b);
  }
  bits(value, count) {
    for (let i = count - 1; i >= 0; i--) {
      this.bitBuffer = (this.bitBuffer << 1) | ((value >> i) & 1);
      this.bitCount++;
      if (this.bitCount === 8) {
        this.byte(this.bitBuffer);
        if (this.bitBuffer === 0xff) this.byte(0);
        this.bitBuffer = 0;
        this.bitCount = 0;
      }
    }
  }
  flushBits() {
    while (this.bitCount !== 0) this.bits(1, 1);
  }
  result() {
    return this.bytes.slice(0, this.length);
  }
}

function category(v) {
  let a = Math.abs(v);
  let n = 0;
  while (a > 0) {
    n++;
    a >>= 1;
  }
  return n;
}

function writeValue(w, v, size) {
  if (size === 0) return;
  w.bits(v > 0 ? v : v + (1 << size) - 1, size);
}

function encodeBlock(w, coeffs, quant, previousDc) {
  const q = new Int32Array(64);
  for (let i = 0; i < 64; i++) {
    const at = ZIGZAG[i];
    q[i] = Math.round(coeffs[at] / quant[i]);
  }
  const diff = q[0] - previousDc;
  const dcSize = category(diff);
  const dc = DC_CODES.get(dcSize);
  w.bits(dc.code, dc.len);
  writeValue(w, diff, dcSize);
  let run = 0;
  for (let i = 1; i < 64; i++) {
    if (q[i] === 0) {
      run++;
      continue;
    }
    while (run > 15) {
      const zrl = AC_CODES.get(0xf0);
      w.bits(zrl.code, zrl.len);
      run -= 16;
    }
    const size = category(q[i]);
    if (size > 10) throw new Error('coefficient out of range');
    const ac = AC_CODES.get((run << 4) | size);
    w.bits(ac.code, ac.len);
    writeValue(w, q[i], size);
    run = 0;
  }
  if (run > 0) {
    const eob = AC_CODES.get(0);
    w.bits(eob.code, eob.len);
  }
  return q[0];
}

/**
 * Baseline JPEG of 8-bit pixels: channels 3 (RGB, stored as YCbCr 4:4:4) or
 * 1 (grey). quant tables are in natural order and written in zigzag order.
 */
export function encodeJpeg(pixels, width, height, channels, quality = 85) {
  if (channels !== 1 && channels !== 3) throw new Error('channels must be 1 or 3');
  const lumaQ = scaledQuant(LUMA_QUANT, quality);
  const chromaQ = scaledQuant(CHROMA_QUANT, quality);
  const lumaZ = ZIGZAG.map((i) => lumaQ[i]);
  const chromaZ = ZIGZAG.map((i) => chromaQ[i]);
  const w = new ByteWriter();
  w.word(0xffd8);
  w.word(0xffe0);
  w.word(16);
  w.array([0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0]);
  const tables = channels === 3 ? [lumaZ, chromaZ] : [lumaZ];
  w.word(0xffdb);
  w.word(2 + 65 * tables.length);
  tables.forEach((t, i) => {
    w.byte(i);
    w.array(t);
  });
  w.word(0xffc0);
  w.word(8 + 3 * channels);
  w.byte(8);
  w.word(height);
  w.word(width);
  w.byte(channels);
  for (let c = 0; c < channels; c++) w.array([c + 1, 0x11, c === 0 ? 0 : 1]);
  w.word(0xffc4);
  w.word(2 + 2 * (17 + DC_VALUES.length) + 2 * (17 + AC_VALUES.length));
  for (const id of [0, 1]) {
    w.byte(id);
    w.array(DC_BITS);
    w.array(DC_VALUES);
  }
  for (const id of [0, 1]) {
    w.byte(0x10 | id);
    w.array(AC_BITS);
    w.array(AC_VALUES);
  }
  w.word(0xffda);
  w.word(6 + 2 * channels);
  w.byte(channels);
  for (let c = 0; c < channels; c++) w.array([c + 1, c === 0 ? 0x00 : 0x11]);
  w.array([0, 63, 0]);

  const planes = [];
  for (let c = 0; c < channels; c++) planes.push(new Float64Array(width * height));
  for (let i = 0; i < width * height; i++) {
    if (channels === 1) {
      planes[0][i] = pixels[i];
      continue;
    }
    const r = pixels[i * 3];
    const g = pixels[i * 3 + 1];
    const b = pixels[i * 3 + 2];
    planes[0][i] = 0.299 * r + 0.587 * g + 0.114 * b;
    planes[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
    planes[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
  }
  const block = new Float64Array(64);
  const coeffs = new Float64Array(64);
  const previous = new Array(channels).fill(0);
  for (let by = 0; by < height; by += 8) {
    for (let bx = 0; bx < width; bx += 8) {
      for (let c = 0; c < channels; c++) {
        const plane = planes[c];
        for (let y = 0; y < 8; y++) {
          const sy = Math.min(height - 1, by + y);
          for (let x = 0; x < 8; x++) {
            const sx = Math.min(width - 1, bx + x);
            block[y * 8 + x] = plane[sy * width + sx] - 128;
          }
        }
        fdct(block, coeffs);
        previous[c] = encodeBlock(w, coeffs, c === 0 ? lumaZ : chromaZ, previous[c]);
      }
    }
  }
  w.flushBits();
  w.word(0xffd9);
  return w.result();
}

/** 24-bit BMP of RGB pixels (rows stored bottom-up, padded to 4 bytes). */
export function encodeBmp(pixels, width, height) {
  const rowSize = Math.ceil((width * 3) / 4) * 4;
  const size = 54 + rowSize * height;
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  out[0] = 0x42;
  out[1] = 0x4d;
  view.setUint32(2, size, true);
  view.setUint32(10, 54, true);
  view.setUint32(14, 40, true);
  view.setInt32(18, width, true);
  view.setInt32(22, height, true);
  view.setUint16(26, 1, true);
  view.setUint16(28, 24, true);
  view.setUint32(34, rowSize * height, true);
  view.setInt32(38, 2835, true);
  view.setInt32(42, 2835, true);
  for (let y = 0; y < height; y++) {
    const row = 54 + (height - 1 - y) * rowSize;
    for (let x = 0; x < width; x++) {
      const s = (y * width + x) * 3;
      out[row + x * 3] = pixels[s + 2];
      out[row + x * 3 + 1] = pixels[s + 1];
      out[row + x * 3 + 2] = pixels[s];
    }
  }
  return out;
}
