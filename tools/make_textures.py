#!/usr/bin/env python3
"""Makes the streets' surface textures: content/pictures/Tex*.png (brick, plaster, house fronts with
windows, shop fronts, warehouses, hospital blocks, burnt-out houses, far skylines, asphalt, cobbles,
concrete, pavement, kerbs, road lines, corrugated and plain metal, and a plain glow for lamps and signs). Each is laid on in world space by the renderer, repeating, so the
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
    main_streets()


# ---- the streets' own looks ------------------------------------------------------------------------
# Each picture below is one tile laid on in world space: a house storey is 4 units wide and tall (128
# pixels, which keeps the content small enough for a phone to download), so a house 4k units wide and 4 tall per storey shows whole windows. Glow (the fourth value)
# is the part of the colour that shines by itself: lit windows, shop windows, signs, fire behind glass.

def inside(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def local(u, v, x0, y0, x1, y1):
    return (u - x0) / (x1 - x0), (v - y0) / (y1 - y0)


def plain_plaster(seed, base):
    """Light plaster a house's colour tints (the house's renderer colour multiplies it)."""
    return plaster_colour(seed, base)


def shop_front(name, seed, fascia, goods, lit=True, shutter=False):
    """A ground-floor shop 4 units wide: the sign band with its lettering above a display window and a
    glass door, over a low stone riser. `goods` tints the shelves behind the glass."""
    rng = random.Random(seed)
    size = 128
    grain = fractal(seed + 7)
    letters = [(rng.uniform(0.14, 0.2), rng.uniform(0.015, 0.05)) for _ in range(9)]
    shelves = [rng.uniform(0.25, 0.9) for _ in range(24)]

    def px(x, y):
        u, v = x / size, y / size
        g = grain(u, v)
        if v < 0.2:  # the fascia: a painted board with pale letters, lit at night
            if 0.02 < v < 0.18 and 0.06 < u < 0.94:
                k = int((u - 0.06) / 0.0978)
                lu = (u - 0.06) / 0.0978 - k
                top, thick = letters[k % len(letters)]
                if 0.15 < lu < 0.85 and 0.06 < v < 0.15 and (abs(v - 0.105) < thick or lu < 0.3 or lu > 0.7):
                    return (1.0, 0.95, 0.8, 0.7)
            f = 0.85 + 0.2 * g
            return (fascia[0] * f, fascia[1] * f, fascia[2] * f)
        if v > 0.93:  # the riser
            k = 0.32 + 0.1 * g
            return (k, k * 0.97, k * 0.93)
        if shutter and inside(u, v, 0.04, 0.22, 0.96, 0.93):  # a rolled-down shutter, closed for the night
            ridge = 0.5 + 0.5 * math.cos((v - 0.22) * 2 * math.pi * 22)
            k = 0.36 + 0.1 * ridge + 0.06 * g
            return (k, k * 1.01, k * 1.04)
        door = inside(u, v, 0.7, 0.24, 0.92, 0.93)
        window = inside(u, v, 0.06, 0.24, 0.66, 0.88)
        if door or window:
            x0, x1 = (0.7, 0.92) if door else (0.06, 0.66)
            y1 = 0.93 if door else 0.88
            fu, fv = local(u, v, x0, 0.24, x1, y1)
            if fu < 0.04 or fu > 0.96 or fv < 0.03 or (not door and fv > 0.97) or (door and abs(fv - 0.5) < 0.015):
                return (0.16, 0.14, 0.12)  # frames
            if not lit:
                return (0.08 + 0.06 * (1 - fv), 0.09 + 0.06 * (1 - fv), 0.11 + 0.08 * (1 - fv))
            glow = 0.75 + 0.2 * math.sin(fu * 5 + fv * 2)
            if not door:  # shelves and goods behind the glass
                row = int(fv * 3.0)
                fr = fv * 3.0 - row
                if fr > 0.82:
                    return (0.35, 0.25, 0.15, 0.5)
                slot = int(fu * 8)
                if fr > 0.82 - shelves[(row * 8 + slot) % 24] * 0.6:
                    c = goods[(row + slot) % len(goods)]
                    return (c[0] * glow, c[1] * glow, c[2] * glow, 0.75)
            return (1.0 * glow, 0.86 * glow, 0.6 * glow, 0.85)
        # the pier between window and door, and the edges: painted wood
        f = 0.8 + 0.25 * g
        return (fascia[0] * 0.7 * f, fascia[1] * 0.7 * f, fascia[2] * 0.7 * f)

    write_png(name, size, size, px)


def shuttered(name, wall, seed, lit, shutter):
    """An upper storey 4 units wide: a tall window between two painted shutters, a sill and a lintel."""
    size = 128
    rng = random.Random(seed)
    warm = rng.uniform(0.85, 1.0)

    def px(x, y):
        u, v = x / size, y / size
        if inside(u, v, 0.28, 0.12, 0.72, 0.16):
            return (0.7, 0.67, 0.6)  # lintel
        if inside(u, v, 0.26, 0.68, 0.74, 0.72):
            return (0.66, 0.63, 0.58)  # sill
        if inside(u, v, 0.16, 0.16, 0.3, 0.68) or inside(u, v, 0.7, 0.16, 0.84, 0.68):
            slat = (v * 60) % 1 < 0.3
            k = 0.75 if slat else 1.0
            return (shutter[0] * k, shutter[1] * k, shutter[2] * k)
        if inside(u, v, 0.32, 0.16, 0.68, 0.68):
            fu, fv = local(u, v, 0.32, 0.16, 0.68, 0.68)
            if fu < 0.06 or fu > 0.94 or fv < 0.05 or fv > 0.95 or abs(fu - 0.5) < 0.03 or abs(fv - 0.4) < 0.025:
                return (0.92, 0.9, 0.85)  # white frames
            if lit:
                glow = 0.8 + 0.2 * math.sin(fu * 3 + fv * 2)
                return (1.0 * glow, 0.8 * glow * warm, 0.5 * glow, 0.88)
            return (0.1 + 0.07 * (1 - fv), 0.12 + 0.07 * (1 - fv), 0.15 + 0.09 * (1 - fv))
        return wall(u, v)

    write_png(name, size, size, px)


def warehouse(name, seed, lit):
    """A dock warehouse's storey, 4 units: dark sooty brick with an arched window of small panes."""
    size = 128
    brick = brick_colour(seed)
    soot = fractal(seed + 30)

    def px(x, y):
        u, v = x / size, y / size
        # the arch: a half circle over the opening
        cx, r = 0.5, 0.2
        in_arch = v < 0.3 and (u - cx) ** 2 + ((v - 0.3) * 1.0) ** 2 < r * r
        opening = inside(u, v, 0.3, 0.3, 0.7, 0.78) or in_arch
        ring = not opening and v < 0.32 and (u - cx) ** 2 + (v - 0.3) ** 2 < (r + 0.05) ** 2 and v > 0.08
        if opening:
            pu, pv = (u - 0.3) / 0.4, (v - 0.1) / 0.68
            if (pu * 4) % 1 < 0.1 or (pv * 6) % 1 < 0.1:
                return (0.12, 0.11, 0.1)  # the iron glazing bars
            if lit:
                glow = 0.7 + 0.25 * math.sin(pu * 4 + pv * 3)
                return (1.0 * glow, 0.75 * glow, 0.4 * glow, 0.85)
            return (0.07 + 0.05 * (1 - pv), 0.09 + 0.05 * (1 - pv), 0.13 + 0.07 * (1 - pv))
        if ring or inside(u, v, 0.27, 0.78, 0.73, 0.82):
            return (0.5, 0.46, 0.4)  # stone arch and sill
        r0, g0, b0 = brick(u, v, rows=16, cols=8)
        k = 0.7 - 0.3 * max(0.0, soot(u, v * 0.5) - 0.4)
        return (r0 * k, g0 * k, b0 * k)

    write_png(name, size, size, px)


def loading_door(name, seed):
    """A warehouse's ground floor, 4 units: a tall double door of planks in a stone surround."""
    size = 128
    wood = fractal(seed)
    brick = brick_colour(seed + 1)

    def px(x, y):
        u, v = x / size, y / size
        if inside(u, v, 0.12, 0.1, 0.88, 1.0):
            if not inside(u, v, 0.16, 0.14, 0.84, 1.0):
                return (0.45, 0.42, 0.37)  # the surround
            if abs(u - 0.5) < 0.008:
                return (0.08, 0.06, 0.05)  # the gap between the leaves
            plank = ((u - 0.16) * 14) % 1
            g = wood(u * 0.3, v)
            k = (0.28 + 0.14 * g) * (0.7 if plank < 0.08 else 1.0)
            if abs(v - 0.35) < 0.02 or abs(v - 0.75) < 0.02 or abs(u - 0.2) < 0.01:
                k *= 0.5  # ironwork
            return (k * 1.1, k * 0.8, k * 0.55)
        r0, g0, b0 = brick(u, v, rows=16, cols=8)
        return (r0 * 0.7, g0 * 0.7, b0 * 0.7)

    write_png(name, size, size, px)


def hospital(name, seed, lit):
    """A hospital block's storey, 4 units: pale tiles with a wide band of window under a concrete lintel."""
    size = 128
    grain = fractal(seed)
    rng = random.Random(seed)
    blinds = [rng.random() for _ in range(4)]

    def px(x, y):
        u, v = x / size, y / size
        if inside(u, v, 0.0, 0.22, 1.0, 0.62):
            fu, fv = u, local(u, v, 0, 0.22, 1, 0.62)[1]
            if fu % 0.25 < 0.02 or fv < 0.05 or fv > 0.95:
                return (0.55, 0.6, 0.58)  # aluminium frames
            pane = int(fu * 4)
            if lit and blinds[pane] > 0.25:
                glow = 0.8 + 0.15 * math.sin(fu * 7 + fv)
                drawn = fv < blinds[pane] * 0.5  # half-drawn blinds
                k = 0.55 if drawn else 1.0
                return (0.82 * glow * k, 0.98 * glow * k, 0.88 * glow * k, 0.9)
            return (0.08 + 0.05 * (1 - fv), 0.11 + 0.05 * (1 - fv), 0.11 + 0.06 * (1 - fv))
        if inside(u, v, 0.0, 0.62, 1.0, 0.7):
            return (0.62, 0.63, 0.6)  # concrete band
        g = grain(u, v)
        tile = (u * 16) % 1 < 0.05 or (v * 16) % 1 < 0.05
        k = (0.72 if tile else 0.84) + 0.08 * g
        return (k * 0.95, k, k * 0.96)

    write_png(name, size, size, px)


def hospital_entrance(name, seed):
    """The hospital's ground floor, 4 units: glass doors lit from the hall, under a canopy band."""
    size = 128
    grain = fractal(seed)

    def px(x, y):
        u, v = x / size, y / size
        if v < 0.14:
            return (0.75, 0.76, 0.74)
        if inside(u, v, 0.05, 0.2, 0.95, 1.0):
            fu, fv = local(u, v, 0.05, 0.2, 0.95, 1.0)
            if (fu * 4) % 1 < 0.04 or fv < 0.03 or abs(fv - 0.2) < 0.015:
                return (0.5, 0.55, 0.55)
            glow = 0.85 + 0.1 * math.sin(fu * 9)
            return (0.78 * glow, 0.95 * glow, 0.85 * glow, 0.92)
        g = grain(u, v)
        k = 0.8 + 0.08 * g
        return (k * 0.95, k, k * 0.96)

    write_png(name, size, size, px)


def burnt_front(name, seed, fire):
    """A burnt-out house's storey, 4 units: scorched brick, the window smashed and blackened above, and
    behind it either the fire still burning inside or nothing but dark."""
    size = 128
    brick = brick_colour(seed)
    scorch = fractal(seed + 40)
    flame = fractal(seed + 41)
    rng = random.Random(seed)
    shards = [(rng.uniform(0.3, 0.7), rng.uniform(0.18, 0.62), rng.uniform(0.02, 0.06)) for _ in range(6)]

    def px(x, y):
        u, v = x / size, y / size
        if inside(u, v, 0.3, 0.18, 0.7, 0.62):
            fu, fv = local(u, v, 0.3, 0.18, 0.7, 0.62)
            if fu < 0.05 or fu > 0.95 or fv < 0.05 or fv > 0.95:
                return (0.06, 0.05, 0.04)  # charred frame
            for sx, sy, sr in shards:
                if abs(u - sx) + abs(v - sy) < sr:
                    return (0.15, 0.16, 0.18)  # what is left of the glass
            if fire:
                f = flame(fu * 0.7, fv * 0.5)
                heat = max(0.0, min(1.0, (fv * 0.9 + f * 0.8) - 0.35))
                return (1.0 * (0.6 + 0.4 * heat), 0.25 + 0.45 * heat * heat, 0.05 + 0.1 * heat, 0.55 + 0.4 * heat)
            return (0.03, 0.03, 0.03)
        r0, g0, b0 = brick(u, v, rows=16, cols=8)
        # Soot rising from the window over the wall above it, fading upwards and patchy.
        rise = max(0.0, 1 - abs(u - 0.5) / 0.3) * max(0.0, min(1.0, (v + 0.05) / 0.25)) if v < 0.2 else 0.0
        k = 0.55 - 0.35 * max(0.0, scorch(u, v) - 0.35) - 0.3 * rise * scorch(u * 2, v * 2)
        return (r0 * max(k, 0.08), g0 * max(k, 0.08), b0 * max(k, 0.08))

    write_png(name, size, size, px)


def skyline(name, seed, lit_share, tint):
    """Far buildings' walls, 8 units a tile: floors of small windows, a share of them lit."""
    size = 128
    rng = random.Random(seed)
    cells = [rng.random() for _ in range(64)]
    grain = fractal(seed + 3)

    def px(x, y):
        u, v = x / size, y / size
        cu, cv = int(u * 8), int(v * 8)
        fu, fv = u * 8 - cu, v * 8 - cv
        if 0.25 < fu < 0.75 and 0.25 < fv < 0.7:
            c = cells[cv * 8 + cu]
            if c < lit_share:
                k = 0.7 + 0.3 * (c / max(lit_share, 1e-3))
                return (tint[0] * k, tint[1] * k, tint[2] * k, 0.8)
            return (0.14, 0.15, 0.17)
        g = grain(u, v)
        k = 0.3 + 0.14 * g
        return (k, k, k)

    write_png(name, size, size, px)


def corrugated(name, seed):
    """Corrugated sheet, 2 units a tile: grey ridges a container's or shed's colour tints, with rust."""
    size = 128
    rust = fractal(seed)

    def px(x, y):
        u, v = x / size, y / size
        ridge = 0.5 + 0.5 * math.cos(u * 2 * math.pi * 8)
        r = max(0.0, rust(u, v) - 0.55) * 2
        k = 0.62 + 0.28 * ridge
        return (k * (1 - 0.3 * r) + 0.25 * r, k * (1 - 0.45 * r) + 0.1 * r, k * (1 - 0.6 * r))

    write_png(name, size, size, px)


def main_streets():
    cream = plain_plaster(20, (0.88, 0.84, 0.76))
    shop_front("TexShopFrontRed", 21, (0.62, 0.12, 0.1), [(0.9, 0.6, 0.3), (0.8, 0.8, 0.4), (0.6, 0.85, 0.5)])
    shop_front("TexShopFrontGreen", 22, (0.12, 0.4, 0.22), [(0.95, 0.5, 0.4), (0.9, 0.85, 0.7), (0.5, 0.7, 0.9)])
    shop_front("TexShopFrontBlue", 23, (0.14, 0.22, 0.5), [(0.9, 0.9, 0.85), (0.95, 0.7, 0.5), (0.7, 0.5, 0.8)])
    shop_front("TexShopShut", 24, (0.3, 0.28, 0.26), [(0.5, 0.5, 0.5)], lit=False, shutter=True)
    shuttered("TexFrontShutters", cream, 25, False, (0.25, 0.42, 0.3))
    shuttered("TexFrontShuttersLit", cream, 26, True, (0.25, 0.42, 0.3))
    shuttered("TexFrontShuttersBlue", cream, 27, False, (0.3, 0.38, 0.55))
    warehouse("TexWarehouse", 30, False)
    warehouse("TexWarehouseLit", 31, True)
    loading_door("TexLoadingDoor", 32)
    hospital("TexHospital", 40, False)
    hospital("TexHospitalLit", 41, True)
    hospital_entrance("TexHospitalEntrance", 42)
    burnt_front("TexFrontBurnt", 50, False)
    burnt_front("TexFrontBurning", 51, True)
    skyline("TexSkylineWarm", 60, 0.3, (1.0, 0.8, 0.5))
    skyline("TexSkylineCold", 61, 0.2, (0.75, 0.85, 1.0))
    skyline("TexSkylineGreen", 62, 0.35, (0.75, 1.0, 0.7))
    skyline("TexSkylineFire", 63, 0.12, (1.0, 0.45, 0.15))
    corrugated("TexCorrugated", 64)

    stones = fractal(70)
    rng = random.Random(71)
    shade = [rng.uniform(0.8, 1.15) for _ in range(256)]

    def cobbles(x, y):
        u, v = x / 128, y / 128
        row = int(v * 8)
        cu = u * 8 + (0.5 if row % 2 else 0.0)
        col = int(cu)
        fu, fv = cu - col, v * 8 - row
        edge = min(fu, 1 - fu, fv, 1 - fv)
        g = stones(u, v)
        if edge < 0.08:
            return (0.16, 0.15, 0.14)
        k = (0.36 + 0.12 * g) * shade[(row * 16 + col) % 256] * (0.8 + 0.2 * min(1.0, edge * 6))
        return (k, k * 0.95, k * 0.9)

    write_png("TexCobbles", 128, 128, cobbles)
    slab = fractal(72)

    def concrete(x, y):
        u, v = x / 128, y / 128
        joint = u % 0.5 < 0.012 or v % 0.5 < 0.012
        g = slab(u, v)
        k = 0.3 if joint else 0.48 + 0.12 * g
        return (k, k, k * 0.98)

    write_png("TexConcrete", 128, 128, concrete)
    kerbstone = fractal(73)

    def kerb(x, y):
        u, v = x / 64, y / 64
        joint = u % 0.5 < 0.03
        g = kerbstone(u, v)
        k = 0.42 if joint else 0.62 + 0.1 * g
        return (k, k * 0.99, k * 0.96)

    write_png("TexKerb", 64, 64, kerb)

    def road_line(x, y):
        # One tile is 6 units along the road: a 3-unit dash of worn white paint, then asphalt.
        u, v = x / 128, y / 16
        g = tar(u, v * 0.1)
        if u < 0.5:
            k = 0.78 + 0.12 * g
            return (k, k, k * 0.95)
        k = 0.30 + 0.12 * g
        return (k, k, k * 1.04)

    tar = fractal(74)
    write_png("TexRoadLine", 128, 16, road_line)
    write_png("TexGlow", 8, 8, lambda x, y: (1.0, 1.0, 1.0, 1.0))


if __name__ == "__main__":
    main()
