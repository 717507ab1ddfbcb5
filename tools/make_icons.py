#!/usr/bin/env python3
"""Makes the desktop icon of the game in the usual sizes: app/desktop/icons/shamble-SIZE.png.

The icon is drawn from shapes (a zombie's head in a crosshair on a night-sky badge), supersampled,
so running it again gives the same bytes. Standard library only. Run from anywhere:
python3 tools/make_icons.py [--out DIR]
"""
import math

import common
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def over(dst, src, a):
    """src over dst with coverage a; both straight RGBA tuples in 0..1."""
    sa = src[3] * a
    oa = sa + dst[3] * (1 - sa)
    if oa <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * dst[3] * (1 - sa)) / oa for i in range(3)) + (oa,)


def rounded_box(x, y, half, radius):
    """Signed distance to a square of half-width `half` with corners of `radius`."""
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def ellipse(x, y, cx, cy, rx, ry):
    """Approximate signed distance to an ellipse, in units of its smaller radius."""
    d = math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0
    return d * min(rx, ry)


def colour_at(x, y):
    """The icon at a point of the unit square, x and y in -1..1, y down."""
    c = (0.0, 0.0, 0.0, 0.0)
    badge = rounded_box(x, y, 0.96, 0.26)
    if badge < 0.02:
        # Night sky: deep violet at the top, a red glow of a burning street at the bottom.
        t = (y + 1) / 2
        sky = (0.10 + 0.45 * t * t, 0.05 + 0.06 * t, 0.16 - 0.06 * t, 1.0)
        c = over(c, sky, 1 - smooth(-0.02, 0.02, badge))
        # Moon behind the head.
        moon = math.hypot(x + 0.42, y + 0.5) - 0.2
        c = over(c, (0.95, 0.9, 0.7, 1.0), 1 - smooth(-0.015, 0.015, moon))
    # The head: a green, lumpy oval with a darker jaw.
    head = ellipse(x, y, 0.0, 0.05, 0.5, 0.6)
    head += 0.025 * math.sin(9 * math.atan2(y - 0.05, x))
    if head < 0.03:
        shade = 0.75 + 0.35 * (-x * 0.5 - y * 0.4)
        skin = (0.42 * shade, 0.62 * shade, 0.3 * shade, 1.0)
        c = over(c, (0.05, 0.08, 0.04, 1.0), 1 - smooth(0.0, 0.03, head))  # outline
        c = over(c, skin, 1 - smooth(-0.03, 0.0, head))
        # Sunken eyes with a red glow.
        for ex in (-0.2, 0.2):
            socket = ellipse(x, y, ex, -0.05, 0.15, 0.12)
            c = over(c, (0.12, 0.14, 0.08, 1.0), 1 - smooth(-0.02, 0.01, socket))
            eye = math.hypot(x - ex, y + 0.04)
            glow = max(0.0, 1 - eye / 0.11)
            c = over(c, (1.0, 0.25 + 0.6 * glow * glow, 0.1, 1.0), glow)
        # A jagged open mouth.
        mouth = ellipse(x, y, 0.0, 0.38, 0.26, 0.11)
        if mouth < 0.01:
            c = over(c, (0.25, 0.02, 0.03, 1.0), 1 - smooth(-0.01, 0.01, mouth))
            teeth = (y < 0.34 + 0.05 * abs(math.sin(x * 28))) or (y > 0.44 - 0.04 * abs(math.sin(x * 24 + 1)))
            if teeth:
                c = over(c, (0.9, 0.88, 0.7, 1.0), 1 - smooth(-0.01, 0.01, mouth))
    # The crosshair: a red ring with four ticks, over everything.
    r = math.hypot(x - 0.05, y - 0.02)
    ring = abs(r - 0.72) - 0.045
    c = over(c, (0.9, 0.1, 0.08, 1.0), 1 - smooth(-0.01, 0.01, ring))
    for ax, ay in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        along = (x - 0.05) * ax + (y - 0.02) * ay
        across = abs((x - 0.05) * ay - (y - 0.02) * ax)
        if 0.55 < along < 0.92 and across < 0.04:
            c = over(c, (0.9, 0.1, 0.08, 1.0), 1.0)
    return c


def render(size):
    samples = 4 if size <= 256 else 2
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / samples) / size) * 2 - 1
                    c = colour_at(x, y)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            n = samples * samples
            a = acc[3] / n
            rgb = [acc[i] / acc[3] if acc[3] > 0 else 0.0 for i in range(3)]
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in rgb + [a])
        rows.append(row)
    return rows


def main(argv=None):
    common.command_line(__doc__, argv)
    for size in SIZES:
        path = common.output("app", "desktop", "icons", "shamble-%d.png" % size)
        common.write_png(path, size, size, b"".join(bytes(r) for r in render(size)))
        print("icon:", common.shown(path))


if __name__ == "__main__":
    main()
