#!/usr/bin/env python3
"""Shrinks a screenshot to a menu picture: averaged down to the picture's size, its colours cut to a
palette of a few dozen (median cut, no dithering, so that flat walls stay flat and the file small), and
written as an indexed PNG. The same screenshot gives the same bytes every time. Standard library only.

  shrink_picture.py SHOT.png OUT.png [--size 480x270] [--colours 64]
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    """An 8-bit, non-interlaced RGB or RGBA PNG as (width, height, rows of RGB tuples)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if not header:
        sys.exit(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: expected 8-bit RGB or RGBA without interlacing")
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(idat)
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def spans(source, target):
    """For each target cell, the source cells it covers and how much of each (area averaging)."""
    scale = source / target
    out = []
    for t in range(target):
        lo, hi = t * scale, (t + 1) * scale
        cells, s = [], int(lo)
        while s < hi and s < source:
            cover = min(hi, s + 1) - max(lo, s)
            if cover > 1e-9:
                cells.append((s, cover / scale))
            s += 1
        out.append(cells)
    return out


def shrink(width, height, rows, w, h):
    across, down = spans(width, w), spans(height, h)
    narrow = []
    for row in rows:
        line = []
        for cells in across:
            r = g = b = 0.0
            for s, k in cells:
                p = row[s]
                r, g, b = r + p[0] * k, g + p[1] * k, b + p[2] * k
            line.append((r, g, b))
        narrow.append(line)
    out = []
    for cells in down:
        line = []
        for x in range(w):
            r = g = b = 0.0
            for s, k in cells:
                p = narrow[s][x]
                r, g, b = r + p[0] * k, g + p[1] * k, b + p[2] * k
            line.append((min(255, int(r + 0.5)), min(255, int(g + 0.5)), min(255, int(b + 0.5))))
        out.append(line)
    return out


def median_cut(pixels, colours):
    """A palette of at most `colours` by median cut over the pixels' colours, weighted by their counts."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    boxes = [sorted(counts.items())]
    while len(boxes) < colours:
        # The box whose widest channel, weighted by its pixels, is the widest goes in two.
        best, best_score, best_channel = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            weight = sum(n for _, n in box)
            for ch in range(3):
                values = [c[ch] for c, _ in box]
                score = (max(values) - min(values)) * weight
                if score > best_score:
                    best, best_score, best_channel = i, score, ch
        if best is None:
            break
        box = sorted(boxes[best], key=lambda e: (e[0][best_channel], e[0]))
        half, seen, cut = sum(n for _, n in box) / 2, 0, 1
        for k, (_, n) in enumerate(box):
            seen += n
            if seen >= half:
                cut = max(1, min(len(box) - 1, k + 1))
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        weight = sum(n for _, n in box)
        palette.append(tuple(int(sum(c[ch] * n for c, n in box) / weight + 0.5) for ch in range(3)))
    return palette


def write_indexed_png(path, w, h, palette, indices):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(indices[y * w:(y + 1) * w]) for y in range(h))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("shot")
    parser.add_argument("out")
    parser.add_argument("--size", default="480x270")
    parser.add_argument("--colours", type=int, default=64)
    args = parser.parse_args()
    try:
        w, h = (int(v) for v in args.size.split("x"))
    except ValueError:
        sys.exit(f"--size: expected WxH, not {args.size}")
    if not 2 <= args.colours <= 256:
        sys.exit("--colours: 2 to 256")
    width, height, rows = read_png(args.shot)
    small = shrink(width, height, rows, w, h)
    pixels = [p for line in small for p in line]
    palette = median_cut(pixels, args.colours)
    nearest = {}

    def index_of(p):
        if p not in nearest:
            nearest[p] = min(range(len(palette)),
                             key=lambda i: sum((p[ch] - palette[i][ch]) ** 2 for ch in range(3)))
        return nearest[p]

    write_indexed_png(args.out, w, h, palette, [index_of(p) for p in pixels])


if __name__ == "__main__":
    main()
