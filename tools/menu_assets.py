"""Makes the main menu's pictures: the splash, the locked chapter's picture, the
arrows, buttons and panels of the menu pages, and the level's guidance and tutorial hints. (The
menu's click and music, UiClick and MusicMenu, come from synth_sounds.py.)

Called from make_assets.py; every picture comes from a fixed seed, so running it again gives the
same bytes. Standard library only.
"""
import json
import math
import random

import common
from common import Picture


class Canvas(Picture):
    """A Picture with drawing that only visits the pixels a shape can touch."""

    def disc(self, cx, cy, r, c):
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(max(0, int(cy - r1 - 1)), min(self.h, int(cy + r1 + 2))):
            for x in range(max(0, int(cx - r1 - 1)), min(self.w, int(cx + r1 + 2))):
                if r0 <= math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r1:
                    self.put(x, y, c)

    def polygon(self, pts, c):
        """Fills a polygon by the even-odd rule."""
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
                if (y1 > yc) != (y2 > yc):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(xs[k] + 0.5)), min(self.w, int(xs[k + 1] + 0.5))):
                    self.put(x, y, c)

    def vgradient(self, y0, y1, top, bottom):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
            for x in range(self.w):
                self.put(x, y, c)

    def rounded(self, x0, y0, x1, y1, r, c):
        self.rect(x0 + r, y0, x1 - r, y1, c)
        self.rect(x0, y0 + r, x0 + r, y1 - r, c)
        self.rect(x1 - r, y0 + r, x1, y1 - r, c)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            for y in range(int(cy - r), int(cy + r)):
                for x in range(int(cx - r), int(cx + r)):
                    inside_corner = (x < x0 + r or x >= x1 - r) and (y < y0 + r or y >= y1 - r)
                    if inside_corner and math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r and 0 <= x < self.w and 0 <= y < self.h:
                        self.put(x, y, c)

    def shade(self, fn):
        """Multiplies every pixel's colour by fn(x, y) (a vignette, a haze)."""
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[y * self.w + x]
                k = fn(x, y)
                for i in range(3):
                    p[i] = max(0, min(255, int(p[i] * k)))

    def blend_rows(self, colour, amount_of_y):
        """Mixes each row toward a colour by amount_of_y(y) in [0, 1] (fog near the ground)."""
        for y in range(self.h):
            a = amount_of_y(y)
            if a <= 0:
                continue
            for x in range(self.w):
                p = self.px[y * self.w + x]
                for i in range(3):
                    p[i] = int(p[i] * (1 - a) + colour[i] * a)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def zombie(pic, x, ground, height, colour, rng, facing=1):
    """A shambling figure: a leaning body, a head, arms stretched forward, legs apart."""
    h = height
    lean = facing * h * 0.08
    body = [(x - h * 0.11, ground - h * 0.45), (x + h * 0.11, ground - h * 0.45),
            (x + h * 0.12 + lean, ground - h * 0.82), (x - h * 0.10 + lean, ground - h * 0.84)]
    pic.polygon(body, colour)
    pic.disc(x + lean * 1.3 + facing * h * 0.02, ground - h * 0.9, h * 0.085, colour)
    arm_y = ground - h * 0.76 + rng.uniform(-0.03, 0.03) * h
    pic.line(x + lean, arm_y, x + lean + facing * h * 0.34, arm_y + h * rng.uniform(0.0, 0.06), max(2, h * 0.06), colour)
    pic.line(x + lean, arm_y + h * 0.05, x + lean + facing * h * 0.30, arm_y + h * rng.uniform(0.04, 0.12), max(2, h * 0.06), colour)
    pic.line(x - h * 0.06, ground - h * 0.46, x - h * 0.14, ground, max(2, h * 0.07), colour)
    pic.line(x + h * 0.06, ground - h * 0.46, x + h * 0.12, ground, max(2, h * 0.07), colour)


def skyline(pic, rng, base, min_h, max_h, colour, windows=None, window_share=0.25):
    x = -rng.randint(0, 20)
    while x < pic.w:
        w = rng.randint(26, 70)
        top = base - rng.randint(min_h, max_h)
        pic.rect(x, top, x + w, base, colour)
        if rng.random() < 0.3:  # a roof detail: a tank or an aerial
            pic.rect(x + w * 0.3, top - 8, x + w * 0.45, top, colour)
        if windows:
            for wy in range(int(top) + 6, int(base) - 8, 12):
                for wx in range(int(x) + 5, int(x + w) - 7, 10):
                    if rng.random() < window_share:
                        pic.rect(wx, wy, wx + 5, wy + 6, windows)
        x += w + rng.randint(0, 6)


W, H = 480, 270


def street_picture(look, w=W, h=H, horde=6):
    rng = random.Random(look["seed"])
    pic = Canvas(w, h, (0, 0, 0, 255))
    pic.vgradient(0, h, look["sky"][0], look["sky"][1])
    if look.get("moon"):
        colour, fx, fy, r = look["moon"]
        glow = colour[:3] + (50,)
        pic.disc(w * fx, h * fy, r * 1.6 * w / W, glow)
        pic.disc(w * fx, h * fy, r * w / W, colour)
    base = h * 0.80
    skyline(pic, rng, base, int(h * 0.18), int(h * 0.45), look["far"], mix(look["far"], look["win"], 0.5), 0.12)
    skyline(pic, rng, base + 6, int(h * 0.10), int(h * 0.32), look["near"], look["win"], 0.22)
    if look.get("helicopter"):
        hx, hy = w * 0.66, h * 0.22
        beam = (255, 250, 200, 60)
        pic.polygon([(hx - 4, hy + 8), (hx + 4, hy + 8), (hx + 60, base), (hx - 40, base)], beam)
        pic.rounded(hx - 26, hy - 8, hx + 20, hy + 10, 8, look["near"])
        pic.rect(hx + 14, hy - 3, hx + 60, hy + 2, look["near"])
        pic.rect(hx + 56, hy - 10, hx + 60, hy + 2, look["near"])
        pic.rect(hx - 50, hy - 13, hx + 44, hy - 10, look["near"])
        pic.rect(hx - 18, hy + 12, hx + 12, hy + 14, look["near"])
    pic.rect(0, base, w, h, look["ground"])
    # street lamps with pools of light
    for lx in (w * 0.12, w * 0.58):
        pic.rect(lx, base - h * 0.34, lx + 3, base, (20, 20, 22, 255))
        pic.rect(lx, base - h * 0.34, lx + 16, base - h * 0.34 + 3, (20, 20, 22, 255))
        pic.disc(lx + 14, base - h * 0.33 + 4, 9, (255, 230, 160, 90))
        pic.polygon([(lx + 8, base - h * 0.32), (lx + 20, base - h * 0.32), (lx + 46, base + 6), (lx - 18, base + 6)],
                    (255, 230, 160, 40))
    pic.rect(0, base + h * 0.08, w, base + h * 0.085, mix(look["ground"], (200, 200, 190, 255), 0.35))
    if look.get("fog"):
        pic.blend_rows(look["fog"], lambda y: max(0.0, min(0.55, (y - h * 0.35) / (h * 0.6))))
    for k in range(horde):
        size = h * rng.uniform(0.26, 0.40)
        x = w * (0.1 + 0.8 * (k + rng.uniform(-0.3, 0.3)) / max(1, horde - 1))
        zombie(pic, x, h * 0.95 - rng.uniform(0, h * 0.04), size, (8, 6, 8, 255), rng, facing=rng.choice((-1, 1)))
    pic.shade(lambda x, y: 1.0 - 0.45 * (((x - w / 2) / (w / 2)) ** 2 * 0.6 + ((y - h / 2) / (h / 2)) ** 2 * 0.4))
    return pic


def locked_picture():
    rng = random.Random(110)
    pic = Canvas(W, H, (0, 0, 0, 255))
    pic.vgradient(0, H, (24, 24, 28, 255), (58, 58, 64, 255))
    skyline(pic, rng, H * 0.8, 50, 120, (38, 38, 42, 255), (70, 70, 76, 255), 0.08)
    pic.rect(0, H * 0.8, W, H, (30, 30, 34, 255))
    pic.shade(lambda x, y: 1.0 - 0.5 * (((x - W / 2) / (W / 2)) ** 2 * 0.6 + ((y - H / 2) / (H / 2)) ** 2 * 0.4))
    # a padlock
    cx, cy = W / 2, H / 2 + 12
    pic.ring(cx, cy - 34, 26, 38, (200, 200, 205, 255))
    pic.rect(cx - 52, cy - 40, cx + 52, cy - 30, (0, 0, 0, 0))
    pic.rect(cx - 38, cy - 36, cx - 26, cy - 10, (200, 200, 205, 255))
    pic.rect(cx + 26, cy - 36, cx + 38, cy - 10, (200, 200, 205, 255))
    pic.rounded(cx - 52, cy - 12, cx + 52, cy + 62, 10, (210, 170, 60, 255))
    pic.rounded(cx - 46, cy - 6, cx + 46, cy + 56, 7, (180, 140, 40, 255))
    pic.disc(cx, cy + 18, 10, (40, 30, 10, 255))
    pic.rect(cx - 4, cy + 20, cx + 4, cy + 42, (40, 30, 10, 255))
    return pic


def splash_picture():
    look = dict(seed=120, sky=((14, 2, 4, 255), (110, 18, 16, 255)), far=(60, 12, 14, 255),
                near=(22, 4, 6, 255), win=(255, 140, 90, 255), ground=(16, 4, 6, 255),
                fog=None, moon=((235, 70, 50, 255), 0.5, 0.36, 60))
    return street_picture(look, 640, 360, horde=9)


def arrow(direction):
    pic = Canvas(96, 96)
    pic.disc(48, 48, 44, (20, 16, 18, 210))
    pic.ring(48, 48, 40, 44, (235, 225, 215, 255))
    d = direction
    # a chevron: an outer and an inner triangle
    pic.polygon([(48 - d * 16, 22), (48 + d * 20, 48), (48 - d * 16, 74), (48 - d * 4, 48)], (235, 225, 215, 255))
    return pic


def round_icon(fill, edge):
    pic = Canvas(96, 96)
    pic.disc(48, 48, 44, fill)
    pic.ring(48, 48, 40, 44, edge)
    return pic


def button(w, h, top, bottom, edge):
    pic = Canvas(w, h)
    pic.rounded(0, 0, w, h, 14, edge)
    inner = Canvas(w, h)
    inner.vgradient(0, h, top, bottom)
    for y in range(h):
        for x in range(w):
            if 4 <= x < w - 4 and 4 <= y < h - 4:
                corner = min(x - 4, w - 5 - x) < 10 and min(y - 4, h - 5 - y) < 10
                if corner:
                    cx = 14 if x < w / 2 else w - 15
                    cy = 14 if y < h / 2 else h - 15
                    if math.hypot(x - cx, y - cy) > 10:
                        continue
                pic.px[y * w + x] = list(inner.px[y * w + x])
    return pic


def make_menu_pictures():
    # The five chapters' own pictures are drawn by the game from the streets: make_chapter_pictures.sh.
    locked_picture().save("ChapterLocked")
    splash_picture().save("Splash")

    arrow(1).save("ArrowNext")
    arrow(-1).save("ArrowPrevious")

    close = round_icon((120, 24, 20, 230), (235, 225, 215, 255))
    close.line(32, 32, 64, 64, 9, (245, 240, 235, 255))
    close.line(64, 32, 32, 64, 9, (245, 240, 235, 255))
    close.save("ButtonClose")

    play = round_icon((40, 140, 60, 240), (235, 245, 230, 255))
    play.polygon([(38, 26), (72, 48), (38, 70)], (245, 250, 240, 255))
    play.save("ButtonPlay")

    back = round_icon((60, 60, 66, 235), (235, 225, 215, 255))
    back.polygon([(58, 26), (28, 48), (58, 70)], (235, 225, 215, 255))
    back.rect(50, 42, 72, 54, (235, 225, 215, 255))
    back.save("ButtonBack")

    button(400, 84, (150, 30, 26, 240), (80, 12, 12, 240), (240, 210, 190, 255)).save("MenuButtonWide")
    button(400, 84, (60, 62, 70, 240), (30, 30, 36, 240), (210, 210, 215, 255)).save("MenuButtonGrey")

    panel = Canvas(128, 128, (12, 10, 12, 215))
    panel.rect(0, 0, 128, 3, (170, 40, 30, 255))
    panel.rect(0, 125, 128, 128, (170, 40, 30, 255))
    panel.save("MenuPanel")
    # The dialogs' panel (settings, reset, credits) is opaque: nothing of the page beneath shows through.
    solid = Canvas(128, 128, (16, 13, 15, 255))
    solid.rect(0, 0, 128, 3, (170, 40, 30, 255))
    solid.rect(0, 125, 128, 128, (170, 40, 30, 255))
    solid.save("MenuPanelSolid")


    make_guidance_pictures()


def hand(pic, x, y, colour, pressed, k=1):
    """A hand pointing its finger down at (x, y), `k` times its own size: the finger, three folded
    fingers, the thumb and the back of the hand, outlined so that it reads on any picture."""
    x, y = round(x), round(y)
    lift = 0 if pressed else round(12 * k)
    edge = (60, 40, 30, 255)
    top = y - lift

    def K(v):  # whole pixels, so that the parts meet without seams
        return round(v * k)

    def shape(grow, c):
        g = K(grow)
        pic.rounded(x - K(7) - g, top - K(40) - g, x + K(7) + g, top + K(1) + g, K(7) + g, c)  # the finger
        for n in range(3):  # the folded fingers
            pic.rounded(x + K(5 + n * 11) - g, top - K(34) - g, x + K(17 + n * 11) + g, top - K(16) + g, K(6) + g, c)
        pic.rounded(x - K(20) - g, top - K(62) - g, x + K(40) + g, top - K(26) + g, K(12) + g, c)  # the back
        pic.line(x - K(14), top - K(30), x - K(24), top - K(16), K(10 + 2 * grow), c)  # the thumb

    shape(2, edge)
    shape(0, colour)
    if pressed:
        pic.ring(x, y + K(2), K(15), K(19), (255, 230, 120, 230))


# The guidance pictures stand in the level's safe area, anchored at its bottom-left corner as the walk
# buttons are, GUIDE_FRAME reference pixels big (enough to cover a screen from 4:3 to 21:9 at the
# canvas's scale), drawn at half that: so what they point at lands on the real buttons on any screen.
GUIDE_FRAME = (1480, 840)
GUIDE_SCALE = 0.5


def walk_buttons():
    """The walk buttons' centres and radii in the guidance pictures' pixels, from the level rig."""
    with open(f"{common.CONTENT}/templates/LevelRig.json") as f:
        rig = json.load(f)
    controls = next(c for c in rig["children"] if c.get("name") == "Controls")
    found = {}
    for child in controls["children"]:
        if child["name"] in ("WalkLeft", "WalkRight"):
            image = next(c for c in child["components"] if c["type"] == "Image")
            assert image["anchorMin"] == [0, 1] and image["anchorMax"] == [0, 1], "walk buttons hang from the bottom-left"
            (x, y), (w, _) = image["anchoredPosition"], image["size"]
            found[child["name"]] = (x * GUIDE_SCALE, (GUIDE_FRAME[1] + y) * GUIDE_SCALE, w / 2 * GUIDE_SCALE)
    return found["WalkLeft"], found["WalkRight"]


def make_guidance_pictures():
    """The three guidance pictures of a level (walk, target, shoot) and the tutorial's hint arrow. The
    level darkens the street behind them; they draw only what they show."""
    accent = (255, 200, 60, 255)
    skin = (230, 200, 170, 255)
    w, h = int(GUIDE_FRAME[0] * GUIDE_SCALE), int(GUIDE_FRAME[1] * GUIDE_SCALE)
    # Where the street's middle shows on a 16:9 screen: x 0 to 640, y 60 to 420 of the picture.
    mid_x, mid_y = 330, 240

    walk = Canvas(w, h)
    left, right = walk_buttons()
    for bx, by, r in (left, right):
        walk.ring(bx, by, r + 4, r + 11, accent)
    hand(walk, right[0], right[1] + 6, skin, True)
    walk.line(right[0] + right[2] + 40, right[1] - 90, mid_x + 250, right[1] - 90, 10, accent)
    walk.polygon([(mid_x + 250, right[1] - 112), (mid_x + 290, right[1] - 90), (mid_x + 250, right[1] - 68)], accent)
    zombie(walk, mid_x + 190, mid_y + 120, 150, (200, 200, 200, 255), random.Random(7), facing=-1)
    walk.save("GuideWalk")

    # The enemy stands right of the middle, under the words that ask for a tap.
    target = Canvas(w, h)
    zx, ground, tall = mid_x + 120, mid_y + 125, 175
    zombie(target, zx, ground, tall, (200, 200, 200, 255), random.Random(8), facing=-1)
    head = (zx - tall * 0.07, ground - tall * 0.9)
    target.ring(head[0], head[1], 30, 38, (230, 40, 30, 255))
    hand(target, head[0], head[1] + 8, skin, True, 1.2)
    target.save("GuideTarget")

    shoot = Canvas(w, h)
    zombie(shoot, zx, ground, tall, (200, 200, 200, 255), random.Random(9), facing=-1)
    muzzle, hit = (mid_x - 230, mid_y + 10), (zx - 20, ground - tall * 0.72)
    shoot.line(muzzle[0], muzzle[1], hit[0], hit[1], 6, (255, 235, 140, 255))
    shoot.disc(muzzle[0], muzzle[1], 22, (255, 210, 90, 230))
    shoot.disc(hit[0] + 10, hit[1], 14, (200, 30, 25, 255))
    for n in range(3):
        shoot.disc(hit[0] + 34 + n * 16, hit[1] - 16 - n * 12, 7, (170, 20, 20, 255))
    shoot.save("GuideShoot")

    hint = Canvas(96, 128)
    hint.polygon([(48, 124), (10, 70), (32, 70), (32, 4), (64, 4), (64, 70), (86, 70)], (255, 200, 60, 240))
    hint.polygon([(48, 112), (20, 76), (38, 76), (38, 10), (58, 10), (58, 76), (76, 76)], (255, 235, 140, 255))
    hint.save("TutorialArrow")


def make_menu_assets():
    make_menu_pictures()


if __name__ == "__main__":
    common.command_line(__doc__)
    make_menu_assets()
