"""Makes the level's touch controls and the HUD's panel, health and damage pictures: the walk, reload,
weapon and pause buttons (each with its pressed look), the weapon panel, the health bar's frame, fill
and heart, the red edges of the damage flash, and the arrows at the screen's sides that warn of an
enemy closing from out of view.

Called from make_assets.py. Shapes are drawn at twice the size and averaged down, so their edges are
smooth on a phone's screen. Standard library only.
"""
import math

import common
from menu_assets import Canvas

INK = (242, 240, 235, 255)
ACCENT = (255, 200, 60, 255)


class Smooth(Canvas):
    """A Canvas drawn at `k` times the size of the picture it saves (the average of each k x k block)."""

    def __init__(self, w, h, k=2, fill=(0, 0, 0, 0)):
        super().__init__(w * k, h * k, fill)
        self.k = k

    def save(self, name):
        k, w, h = self.k, self.w // self.k, self.h // self.k
        rgba = bytearray()
        for y in range(h):
            for x in range(w):
                r = g = b = a = 0
                for dy in range(k):
                    row = (y * k + dy) * self.w
                    for dx in range(k):
                        p = self.px[row + x * k + dx]
                        r += p[0] * p[3]
                        g += p[1] * p[3]
                        b += p[2] * p[3]
                        a += p[3]
                if a:
                    rgba += bytes((r // a, g // a, b // a, a // (k * k)))
                else:
                    rgba += bytes(4)
        common.write_png(common.output("content", "pictures", name + ".png"), w, h, rgba)


def button(draw_icon, pressed, size=192):
    """A round translucent button: a dark glassy disc, a light rim (lit while pressed) and its icon."""
    k = 2
    pic = Smooth(size, size, k)
    c = size * k / 2
    r = c - 6 * k
    pic.disc(c, c + 3 * k, r, (0, 0, 0, 70))  # a soft shadow under it
    pic.disc(c, c, r, (58, 62, 70, 200) if pressed else (16, 18, 22, 135))
    pic.ring(c, c, r - (7 if pressed else 5) * k, r, ACCENT if pressed else (235, 235, 230, 170))
    ink = (255, 236, 170, 255) if pressed else INK
    draw_icon(pic, c, c, size * k, ink)
    return pic


def arrow(direction):
    def draw(pic, cx, cy, s, ink):
        d = direction
        w = s * 0.11
        tip, back = cx + d * s * 0.16, cx - d * s * 0.1
        # a thick chevron
        pic.polygon([(back - d * w, cy - s * 0.22), (back + d * w * 0.2, cy - s * 0.22), (tip + d * w * 0.2, cy),
                     (back + d * w * 0.2, cy + s * 0.22), (back - d * w, cy + s * 0.22), (tip - d * w, cy)], ink)
    return draw


def magazine(pic, cx, cy, s, ink):
    """A rifle's magazine, curved as they are, with the rounds showing at its lips."""
    top, bottom = cy - s * 0.13, cy + s * 0.26
    left, right = [], []
    for i in range(13):
        t = i / 12
        y = top + (bottom - top) * t
        bend = s * 0.1 * t * t
        half = s * (0.085 + 0.01 * t)
        left.append((cx - half + bend, y))
        right.append((cx + half + bend, y))
    pic.polygon(left + right[::-1], ink)
    dark = (30, 32, 36, 255)
    pic.rect(cx - s * 0.085, top + s * 0.035, cx + s * 0.085, top + s * 0.05, dark)  # the lips
    for i in (5, 8):
        t = i / 12
        y = top + (bottom - top) * t
        bend = s * 0.1 * t * t
        pic.rect(cx - s * 0.05 + bend, y - s * 0.008, cx + s * 0.05 + bend, y + s * 0.008, dark)
    brass = (235, 190, 85, 255) if ink == INK else (255, 215, 110, 255)
    for dx, lift in ((-0.04, 0.0), (0.04, 0.03)):  # two rounds, staggered
        x0, x1 = cx + (dx - 0.032) * s, cx + (dx + 0.032) * s
        pic.rect(x0, top - s * (0.1 + lift), x1, top + 1, brass)
        pic.disc((x0 + x1) / 2, top - s * (0.1 + lift), s * 0.032, brass)


def arc(pic, cx, cy, r0, r1, a0, a1, c):
    """The part of a ring between two angles (degrees, clockwise from +x as y points down)."""
    for y in range(max(0, int(cy - r1 - 1)), min(pic.h, int(cy + r1 + 2))):
        for x in range(max(0, int(cx - r1 - 1)), min(pic.w, int(cx + r1 + 2))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r0 <= d <= r1 and (math.degrees(math.atan2(y + 0.5 - cy, x + 0.5 - cx)) - a0) % 360 <= a1 - a0:
                pic.put(x, y, c)


def swap(pic, cx, cy, s, ink):
    """Two arrows chasing each other round a gun: change the weapon."""
    r0, r1 = s * 0.19, s * 0.25
    for start in (200, 20):
        arc(pic, cx, cy, r0, r1, start, start + 120, ink)
        t = math.radians(start + 120)
        m = (r0 + r1) / 2
        ex, ey = cx + m * math.cos(t), cy + m * math.sin(t)
        nx, ny = -math.sin(t), math.cos(t)  # onward, the way round
        ox, oy = math.cos(t), math.sin(t)   # outward
        pic.polygon([(ex + ox * s * 0.085, ey + oy * s * 0.085), (ex + nx * s * 0.1, ey + ny * s * 0.1),
                     (ex - ox * s * 0.085, ey - oy * s * 0.085)], ink)
    # a pistol in the middle, facing right
    pic.rounded(cx - s * 0.1, cy - s * 0.06, cx + s * 0.11, cy - s * 0.005, s * 0.012, ink)
    pic.polygon([(cx - s * 0.1, cy - s * 0.01), (cx - s * 0.035, cy - s * 0.01), (cx - s * 0.05, cy + s * 0.1),
                 (cx - s * 0.115, cy + s * 0.1)], ink)


def pause_bars(pic, cx, cy, s, ink):
    for dx in (-1, 1):
        pic.rect(cx + dx * s * 0.07 - s * 0.04, cy - s * 0.14, cx + dx * s * 0.07 + s * 0.04, cy + s * 0.14, ink)


def make_controls():
    for name, icon in (("WalkLeft", arrow(-1)), ("WalkRight", arrow(1)), ("Reload", magazine),
                       ("Weapon", swap), ("Pause", pause_bars)):
        button(icon, False).save("Control" + name)
        button(icon, True).save("Control" + name + "Pressed")


def make_panel():
    # The HUD's weapon panel behind the icon of the weapon in hand: rounded, pale (the icons are dark
    # metal), tinted and made translucent by the HUD.
    panel = Smooth(136, 68, 2)
    panel.rounded(0, 0, 272, 136, 24, (200, 200, 195, 255))
    panel.rounded(4, 4, 268, 132, 21, (255, 255, 255, 255))
    panel.save("HudPanel")


def make_health():
    # The bar's frame: a dark rounded trough with a light edge; the fill and the pale trail inside it are
    # plain rectangles the HUD tints.
    frame = Smooth(160, 24, 2)
    frame.rounded(0, 0, 320, 48, 14, (235, 235, 230, 200))
    frame.rounded(4, 4, 316, 44, 11, (12, 12, 14, 200))
    frame.save("HealthFrame")
    fill = Smooth(64, 16, 2)
    fill.rounded(0, 0, 128, 32, 8, (255, 255, 255, 255))
    fill.rect(6, 4, 122, 12, (255, 255, 255, 90))  # a gloss along its top
    fill.save("HealthFill")
    heart = Smooth(48, 48, 2)
    for grow, colour in ((3, (60, 10, 10, 255)), (0, (225, 40, 45, 255))):
        heart.disc(34, 36, 17 + grow, colour)
        heart.disc(62, 36, 17 + grow, colour)
        heart.polygon([(18 - grow, 44), (78 + grow, 44), (48, 82 + grow)], colour)
    heart.disc(30, 30, 6, (255, 170, 170, 200))
    heart.save("IconHealth")


def make_damage_edges():
    # All round: clear in the middle, red toward the borders (the flash's alpha scales it).
    w, h = 160, 90
    edges = common.Picture(w, h)
    for y in range(h):
        for x in range(w):
            u, v = abs(x + 0.5 - w / 2) / (w / 2), abs(y + 0.5 - h / 2) / (h / 2)
            d = max(u ** 3, v ** 3, (u * u + v * v) / 2) ** 0.8
            a = max(0.0, min(1.0, (d - 0.18) / 0.82))
            edges.px[y * w + x] = [200, 10, 8, int(255 * a)]
    edges.save("DamageEdges")
    # One side, brightest at that edge: the side the blow came from.
    for name, side in (("DamageLeft", 0), ("DamageRight", 1)):
        band = common.Picture(64, 8)
        for y in range(8):
            for x in range(64):
                t = (x + 0.5) / 64
                a = (1 - t) if side == 0 else t
                band.px[y * 64 + x] = [215, 12, 10, int(255 * a ** 1.6)]
        band.save(name)


def make_edge_arrows():
    # The walk buttons' chevron in red, without their disc (it is not a button), over a dark edge and a
    # soft red glow so that it shows on a lit wall and on the night's road alike.
    size, k = 64, 2
    for name, d in (("EdgeArrowLeft", -1), ("EdgeArrowRight", 1)):
        pic = Smooth(size, size, k)
        c = size * k / 2
        for r in range(int(c), 0, -2):
            pic.disc(c, c, r, (200, 20, 12, int(26 * (1 - r / c) ** 1.5)))
        s = size * k * 1.7
        for grow, colour in ((1.18, (20, 8, 8, 220)), (1.0, (240, 62, 44, 255))):
            w = s * 0.11 * grow
            tip, back = c + d * s * 0.16 - d * s * 0.03, c - d * s * 0.1 - d * s * 0.03
            half = s * 0.22 * grow
            pic.polygon([(back - d * w, c - half), (back + d * w * 0.2, c - half), (tip + d * w * 0.2, c),
                         (back + d * w * 0.2, c + half), (back - d * w, c + half), (tip - d * w, c)], colour)
        pic.save(name)


def make_control_pictures():
    make_controls()
    make_panel()
    make_health()
    make_damage_edges()
    make_edge_arrows()


if __name__ == "__main__":
    common.command_line(__doc__)
    make_control_pictures()
