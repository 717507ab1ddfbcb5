#!/usr/bin/env python3
"""Makes the street's surface textures: content/pictures/Tex*.png (brick, plaster, house fronts with
windows, asphalt, pavement, metal). Each is laid on in world space by the renderer, repeating, so the
pictures tile seamlessly. A fixed seed makes the same bytes every time. Standard library only.
Run from anywhere: python3 tools/make_textures.py [--out DIR]
"""
import math
import random

import common


def write_png(name, w, h, pixels):
    """pixels: a function (x, y) -> (r, g, b) or (r, g, b, glow) in 0..1, top row first. The alpha
    channel holds 1 - glow: how much of the colour shines by itself (lit windows at night)."""
    rgba = bytearray()
    for y in range(h):
        for x in range(w):
            p = pixels(x, y)
            glow = p[3] if len(p) == 4 else 0.0
            rgba += bytes(int(max(0, min(1, c)) * 255 + 0.5) for c in (p[0], p[1], p[2], 1 - glow))
    common.write_png(common.output("content", "pictures", name + ".png"), w, h, rgba)


class Noise:
    """Tileable value noise on a `period`-cell grid."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.grid = [[rng.random() for _ in range(period)] for _ in range(period)]

    def __call__(self, u, v):
        p = self.period
        x, y = u * p, v * p
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[y0 % p][x0 % p] * (1 - fx) + g[y0 % p][(x0 + 1) % p] * fx
        b = g[(y0 + 1) % p][x0 % p] * (1 - fx) + g[(y0 + 1) % p][(x0 + 1) % p] * fx
        return a * (1 - fy) + b * fy


def fractal(seed):
    octaves = [Noise(seed + i, 4 << i) for i in range(4)]
    return lambda u, v: sum(o(u, v) * 0.5 ** i for i, o in enumerate(octaves)) / 1.875


def brick_colour(seed):
    rng = random.Random(seed)
    shades = [(0.55 + rng.uniform(-0.08, 0.08), 0.26 + rng.uniform(-0.05, 0.05), 0.19 + rng.uniform(-0.04, 0.04))
              for _ in range(64)]
    grain = fractal(seed + 100)

    def at(u, v, rows=8, cols=4):
        row = int(v * rows)
        offset = 0.5 if row % 2 else 0.0
        cu = u * cols + offset
        col = int(math.floor(cu))
        fu, fv = cu - col, v * rows - row
        mortar = fu < 0.06 or fv < 0.12
        g = grain(u, v)
        if mortar:
            return (0.42 + 0.1 * g, 0.40 + 0.1 * g, 0.37 + 0.1 * g)
        r, gg, b = shades[(row * 7 + col * 13) % 64]
        k = 0.8 + 0.4 * g
        return (r * k, gg * k, b * k)

    return at


def plaster_colour(seed, base):
    grain = fractal(seed)
    stains = fractal(seed + 50)

    def at(u, v):
        g = grain(u, v)
        s = max(0.0, stains(u * 0.5, v) - 0.55) * 1.5
        k = 0.85 + 0.25 * g - s * (0.5 + 0.5 * v)
        return (base[0] * k, base[1] * k, base[2] * k)

    return at


def facade(name, wall, seed, lit):
    """A storey 4 units wide and tall: the wall with one window (frame, sill, glass lit or dark)."""
    rng = random.Random(seed)
    size = 256
    x0, x1, y0, y1 = 0.3, 0.7, 0.18, 0.62  # window, in the picture (y down)

    def px(x, y):
        u, v = x / size, y / size
        if x0 - 0.03 <= u <= x1 + 0.03 and y1 <= v <= y1 + 0.04:
            return (0.62, 0.6, 0.56)  # sill
        if x0 <= u <= x1 and y0 <= v <= y1:
            fu, fv = (u - x0) / (x1 - x0), (v - y0) / (y1 - y0)
            if fu < 0.06 or fu > 0.94 or fv < 0.06 or fv > 0.94 or abs(fu - 0.5) < 0.03 or abs(fv - 0.45) < 0.03:
                return (0.2, 0.17, 0.14)  # frame and bars
            if lit:
                glow = 0.8 + 0.2 * math.sin(fu * 3.0 + fv * 2.0)
                return (1.0 * glow, 0.78 * glow, 0.42 * glow, 0.9)
            return (0.10 + 0.08 * (1 - fv), 0.12 + 0.08 * (1 - fv), 0.16 + 0.1 * (1 - fv))
        return wall(u, v)

    write_png(name, size, size, px)


def main(argv=None):
    common.command_line(__doc__, argv)
    brick = brick_colour(1)
    write_png("TexBrick", 128, 128, lambda x, y: brick(x / 128, y / 128))
    plaster = plaster_colour(2, (0.78, 0.72, 0.62))
    write_png("TexPlaster", 128, 128, lambda x, y: plaster(x / 128, y / 128))
    big = brick_colour(3)
    facade("TexFrontBrickLit", lambda u, v: big(u, v, rows=16, cols=8), 4, True)
    facade("TexFrontBrick", lambda u, v: big(u, v, rows=16, cols=8), 5, False)
    warm = plaster_colour(6, (0.74, 0.66, 0.52))
    facade("TexFrontPlasterLit", warm, 7, True)
    cool = plaster_colour(8, (0.62, 0.66, 0.68))
    facade("TexFrontPlaster", cool, 9, False)

    tar = fractal(10)
    rng = random.Random(11)
    specks = {(rng.randrange(128), rng.randrange(128)) for _ in range(300)}

    def asphalt(x, y):
        g = tar(x / 128, y / 128)
        k = 0.30 + 0.12 * g + (0.12 if (x, y) in specks else 0)
        return (k, k, k * 1.04)

    write_png("TexAsphalt", 128, 128, asphalt)
    stone = fractal(12)

    def pavement(x, y):
        u, v = x / 128, y / 128
        joint = (u * 2) % 1 < 0.03 or (v * 2) % 1 < 0.03
        g = stone(u, v)
        k = 0.38 if joint else 0.55 + 0.12 * g
        return (k, k * 0.98, k * 0.94)

    write_png("TexPavement", 128, 128, pavement)
    rust = fractal(13)

    def metal(x, y):
        g = rust(x / 64, y / 64)
        return (0.5 + 0.2 * g, 0.5 + 0.15 * g, 0.5 + 0.1 * g)

    write_png("TexMetal", 64, 64, metal)


if __name__ == "__main__":
    main()
