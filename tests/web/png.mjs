// What a screenshot shows, roughly: the number of distinct colours (to 5 bits a channel) and the spread
// of its brightness, from the PNG's own pixels (8-bit RGB or RGBA, any filter, not interlaced).
import zlib from 'node:zlib';

export function pngStats(png) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const chunk = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0), height = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || chunk[12] !== 0) throw new Error('only 8-bit, non-interlaced pictures');
      channels = { 2: 3, 6: 4 }[chunk[9]];
      if (!channels) throw new Error('only RGB or RGBA pictures');
    } else if (type === 'IDAT') data.push(chunk);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predict) & 255;
    }
  }
  const colours = new Set();
  let sum = 0, squares = 0, n = 0;
  for (let i = 0; i < pixels.length; i += channels * 7) { // every seventh pixel is plenty
    const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
    colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    const l = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += l, squares += l * l, ++n;
  }
  const mean = sum / n;
  return { width, height, colours: colours.size, spread: Math.sqrt(Math.max(0, squares / n - mean * mean)) };
}
