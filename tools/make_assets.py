#!/usr/bin/env python3
"""Makes the player combat's sounds and pictures: content/sounds/*.wav and content/pictures/*.png.

Everything is synthesised from a fixed seed, so running it again gives the same bytes. Standard
library only (wave, struct, zlib). Run from anywhere: python3 tools/make_assets.py
"""
import math
import os
import random
import struct
import wave
import zlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
RATE = 22050


# ---- sounds ----------------------------------------------------------------------------------------

def write_wav(name, samples):
    path = os.path.join(ROOT, "sounds", name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000))
        w.writeframes(bytes(frames))


def envelope(t, attack, decay):
    """Quick rise, exponential fall."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def gunshot(seed, length, decay, body_hz, crack=0.6, tail=0.0):
    """A noise burst with a low thump; `tail` adds a rumbling echo for the heavy guns."""
    rng = random.Random(seed)
    n = int(length * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.08  # a crude low-pass for the body of the shot
        thump = math.sin(2 * math.pi * body_hz * t) * math.exp(-t / (decay * 0.7))
        s = (crack * noise + (1 - crack) * low * 3) * envelope(t, 0.002, decay) + 0.5 * thump
        if tail:
            s += tail * low * 2 * math.exp(-t / (length * 0.45)) * (0.6 + 0.4 * math.sin(2 * math.pi * 7 * t))
        out.append(s * 0.8)
    return out


def clicks(seed, times, length, pitch):
    """Metallic clicks at the given times (a magazine out and in, a bolt)."""
    rng = random.Random(seed)
    n = int(length * RATE)
    out = [0.0] * n
    for k, at in enumerate(times):
        start = int(at * RATE)
        hz = pitch * (1.0 + 0.25 * k)
        for i in range(int(0.06 * RATE)):
            if start + i >= n:
                break
            t = i / RATE
            ring = math.sin(2 * math.pi * hz * t) + 0.5 * math.sin(2 * math.pi * hz * 2.7 * t)
            out[start + i] += (0.5 * ring + 0.5 * rng.uniform(-1, 1)) * math.exp(-t / 0.012) * 0.7
    return out


def clang(seed, length, hz):
    """A hollow metal knock (a bullet on a gas tank)."""
    rng = random.Random(seed)
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        s = sum(math.sin(2 * math.pi * hz * m * t) / m for m in (1, 2.41, 3.93))
        out.append((0.6 * s + 0.3 * rng.uniform(-1, 1) * math.exp(-t / 0.01)) * math.exp(-t / 0.12) * 0.6)
    return out


def boom(seed, length):
    """A long explosion: a loud crack, then a rolling rumble."""
    rng = random.Random(seed)
    out = []
    low = lower = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.05
        lower += (low - lower) * 0.05
        s = noise * math.exp(-t / 0.05) * 0.7 + lower * 9 * envelope(t, 0.01, length * 0.35)
        out.append(s)
    return out


def whoosh_bullet(seed, length):
    """The AWP's spent case ringing on the street after the shot."""
    rng = random.Random(seed)
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        bounce = sum(math.exp(-(t - b) / 0.02) if t >= b else 0 for b in (0.0, 0.18, 0.31, 0.4))
        s = math.sin(2 * math.pi * 3100 * t) * 0.5 + 0.2 * rng.uniform(-1, 1)
        out.append(s * bounce * 0.5)
    return out


# (name, seed, length s, decay s, thump Hz, crack, tail)
FIRE_SOUNDS = [
    ("FirePistol1", 1, 0.25, 0.05, 140, 0.65, 0.0),
    ("FireM4A1", 2, 0.20, 0.04, 110, 0.6, 0.0),
    # The SG1's latch lets go once its sound has played 0.6 s: the clip must be longer than that.
    ("FireSG1", 3, 0.90, 0.10, 70, 0.45, 0.5),
    ("FireAK47", 4, 0.22, 0.045, 95, 0.55, 0.0),
    ("FireSkorpion", 5, 0.16, 0.03, 160, 0.7, 0.0),
    ("FireUmp45", 6, 0.20, 0.04, 120, 0.6, 0.0),
    ("FireSG2", 7, 0.80, 0.11, 65, 0.45, 0.5),
    ("FireAWP", 8, 0.70, 0.09, 55, 0.5, 0.4),
    ("FireSG553", 9, 0.22, 0.045, 100, 0.55, 0.0),
    ("FireDeagle", 10, 0.35, 0.07, 90, 0.55, 0.2),
    ("FireG36C", 11, 0.20, 0.04, 105, 0.6, 0.0),
    ("FireSG3", 12, 0.85, 0.12, 60, 0.4, 0.55),
    ("FireLauncher", 13, 0.60, 0.12, 45, 0.3, 0.3),
]


def make_sounds():
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    for name, seed, length, decay, hz, crack, tail in FIRE_SOUNDS:
        write_wav(name, gunshot(seed, length, decay, hz, crack, tail))
    write_wav("AwpBullet", whoosh_bullet(20, 0.55))
    write_wav("ChangeWeapon", clicks(21, [0.0, 0.22], 0.4, 1800))
    write_wav("Reload", clicks(22, [0.0, 0.35, 0.7], 0.9, 1400))
    write_wav("NoAmmo", clicks(23, [0.0], 0.12, 2400))
    write_wav("TankHit", clang(24, 0.5, 240))
    write_wav("Explosion", boom(25, 1.6))


# ---- pictures --------------------------------------------------------------------------------------

class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(c[i] * a + p[i] * (1 - a))
            p[3] = max(p[3], c[3])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        self.ring(cx, cy, 0, r, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c) if width > 2 else self.put(
                int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c)

    def save(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw += bytes(self.px[y * self.w + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(ROOT, "pictures", name + ".png"), "wb") as f:
            f.write(png)


METAL = (52, 56, 60, 255)
DARK = (28, 30, 33, 255)
WOOD = (120, 78, 40, 255)
OLIVE = (86, 94, 58, 255)
EDGE = (200, 200, 190, 255)


def gun_icon(barrel, body, stock, grip, mag, colour=METAL, scope=False, wood=False, tube=False, double=False):
    """A side view of a gun on a 128 x 64 icon, from a few proportions (fractions of the width)."""
    p = Picture(128, 64)
    y = 26
    x0 = 64 - (barrel + body + stock) * 64
    if stock:
        p.rect(x0, y - 2, x0 + stock * 128, y + 8, WOOD if wood else colour)
    bx = x0 + stock * 128
    p.rect(bx, y - 4, bx + body * 128, y + 7, colour)
    rx = bx + body * 128
    if tube:
        p.rect(bx - 6, y - 8, rx + barrel * 128, y + 6, OLIVE)
        p.ring(rx + barrel * 128, y - 1, 3, 7, DARK)
    else:
        p.rect(rx, y - 2, rx + barrel * 128, y + 2, DARK)
        if double:
            p.rect(rx, y + 2, rx + barrel * 128, y + 5, DARK)
    if grip:
        p.rect(bx + body * 30, y + 7, bx + body * 30 + 9, y + 7 + grip * 64, DARK)
    if mag:
        p.rect(bx + body * 70, y + 7, bx + body * 70 + 8, y + 7 + mag * 64, colour)
    if scope:
        p.rect(bx + body * 20, y - 11, bx + body * 100, y - 5, DARK)
        p.disc(bx + body * 100, y - 8, 3, EDGE)
    # a light top edge so the icon reads on a dark HUD
    p.rect(bx, y - 5, rx, y - 4, EDGE)
    return p


# (icon, barrel, body, stock, grip, magazine, options)
ICONS = [
    ("IconPistol1", 0.10, 0.22, 0.0, 0.30, 0.0, {}),
    ("IconM4A1", 0.28, 0.30, 0.18, 0.22, 0.28, {}),
    ("IconSG1", 0.34, 0.26, 0.20, 0.22, 0.0, {"wood": True}),
    ("IconAK47", 0.26, 0.30, 0.20, 0.22, 0.32, {"wood": True}),
    ("IconSkorpion", 0.12, 0.28, 0.0, 0.28, 0.30, {}),
    ("IconUmp45", 0.14, 0.34, 0.16, 0.24, 0.30, {"colour": DARK}),
    ("IconSG2", 0.36, 0.24, 0.20, 0.22, 0.0, {"double": True}),
    ("IconAWP", 0.38, 0.30, 0.20, 0.22, 0.16, {"scope": True, "colour": OLIVE}),
    ("IconSG553", 0.24, 0.30, 0.18, 0.22, 0.28, {"scope": True}),
    ("IconDeagle", 0.14, 0.24, 0.0, 0.32, 0.0, {"colour": (150, 150, 150, 255)}),
    ("IconG36C", 0.20, 0.32, 0.18, 0.22, 0.28, {"colour": DARK}),
    ("IconSG3", 0.32, 0.28, 0.22, 0.22, 0.18, {"double": True, "wood": True}),
    ("IconLauncher", 0.30, 0.30, 0.0, 0.26, 0.0, {"tube": True}),
]


def make_pictures():
    os.makedirs(os.path.join(ROOT, "pictures"), exist_ok=True)
    for name, barrel, body, stock, grip, mag, options in ICONS:
        gun_icon(barrel, body, stock, grip, mag, **options).save(name)

    # The selection marker: a red ring with four ticks, drawn over the selected enemy.
    marker = Picture(64, 64)
    marker.ring(32, 32, 22, 27, (230, 40, 30, 230))
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        marker.line(32 + dx * 14, 32 + dy * 14, 32 + dx * 30, 32 + dy * 30, 4, (230, 40, 30, 230))
    marker.save("SelectionMarker")

    # The game-over dim: plain black, faded in by the HUD.
    Picture(8, 8, (0, 0, 0, 255)).save("Dim")

    # A mission mark: a green tick in a circle.
    mark = Picture(64, 64)
    mark.disc(32, 32, 28, (30, 140, 50, 255))
    mark.line(18, 33, 28, 44, 7, (240, 250, 240, 255))
    mark.line(28, 44, 47, 21, 7, (240, 250, 240, 255))
    mark.save("MissionMark")

    # A high-score mark: a gold star.
    star = Picture(64, 64)
    pts = []
    for k in range(10):
        r = 28 if k % 2 == 0 else 12
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
    for y in range(64):
        for x in range(64):
            inside = False
            for i in range(10):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
                if (y1 > y + 0.5) != (y2 > y + 0.5) and x + 0.5 < x1 + (y + 0.5 - y1) * (x2 - x1) / (y2 - y1):
                    inside = not inside
            if inside:
                star.put(x, y, (250, 200, 40, 255))
    star.save("HighScoreMark")


if __name__ == "__main__":
    make_sounds()
    make_pictures()


# ==== enemies, HUD and end-of-run screens ===========================================================
# The growl of the enemies, the headshot sound, and the pictures of the level HUD (pop-ups, report
# panel, its buttons, the loading screen). Same rules as above: fixed seeds, standard library only.

def growl(seed, length, hz):
    """A low, rough, wavering growl: a buzzy tone whose pitch sags, roughened by noise."""
    rng = random.Random(seed)
    out = []
    phase = 0.0
    low = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = hz * (1.15 - 0.3 * t / length) * (1 + 0.06 * math.sin(2 * math.pi * 5.5 * t))
        phase += 2 * math.pi * f / RATE
        buzz = sum(math.sin(phase * m) / m for m in (1, 2, 3, 5))
        low += (rng.uniform(-1, 1) - low) * 0.15
        swell = math.sin(math.pi * min(1.0, t / length)) ** 0.7
        out.append((0.45 * buzz + 0.9 * low) * swell * 0.6)
    return out


def headshot_ding(seed, length):
    """A wet crunch followed by a bright bell: the headshot pop-up's sound."""
    rng = random.Random(seed)
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        crunch = rng.uniform(-1, 1) * math.exp(-t / 0.03)
        bell = (math.sin(2 * math.pi * 1320 * t) + 0.4 * math.sin(2 * math.pi * 1980 * t)) * math.exp(-t / 0.18)
        out.append(0.5 * crunch + 0.4 * bell * min(1.0, t / 0.01))
    return out


def make_hud_sounds():
    write_wav("Monster4Growl", growl(40, 1.3, 70))
    write_wav("Headshot", headshot_ding(41, 0.6))


def panel(w, h, fill, edge, border=3):
    pic = Picture(w, h)
    pic.rect(0, 0, w, h, edge)
    pic.rect(border, border, w - border, h - border, fill)
    return pic


def make_hud_pictures():
    # The headshot pop-up: a red badge with a white cross-hair over it, its word beneath.
    from pixel_words import draw_word, word_width
    badge = Picture(96, 120)
    badge.disc(48, 48, 44, (170, 20, 20, 235))
    badge.ring(48, 48, 18, 23, (250, 245, 240, 255))
    for x0, y0, x1, y1 in ((48, 8, 48, 30), (48, 66, 48, 88), (8, 48, 30, 48), (66, 48, 88, 48)):
        badge.line(x0, y0, x1, y1, 5, (250, 245, 240, 255))
    draw_word(badge, "HEADSHOT", (96 - word_width("HEADSHOT", 2)) // 2, 100, 2, (255, 235, 120, 255), (60, 0, 0, 255))
    badge.save("HeadshotPop")

    # The mission-done pop-up: a green banner with a tick at its left end and its words.
    banner = panel(256, 48, (30, 120, 45, 235), (230, 240, 220, 255), 3)
    banner.disc(26, 24, 15, (240, 250, 240, 255))
    banner.line(18, 24, 24, 31, 4, (30, 120, 45, 255))
    banner.line(24, 31, 35, 15, 4, (30, 120, 45, 255))
    draw_word(banner, "MISSION COMPLETE", 50, 17, 2, (250, 250, 240, 255), (10, 60, 20, 255))
    banner.save("MissionDone")

    # The report panel behind the run's results, and its two buttons (no text: the report counts
    # every label under it).
    panel(64, 48, (20, 22, 26, 220), (150, 30, 25, 255), 2).save("ReportPanel")
    # Each level's report panel carries its title and the level's name (the panel's own labels are
    # the run's counts).
    for n, name in enumerate(["THE NIGHT STREET", "THE MARKET", "THE DOCKS", "THE HOSPITAL", "THE BRIDGE"], 1):
        report = panel(320, 270, (20, 22, 26, 225), (150, 30, 25, 255), 3)
        draw_word(report, "MISSION REPORT", (320 - word_width("MISSION REPORT", 3)) // 2, 10, 3, (255, 215, 80, 255), (60, 10, 5, 255))
        line = "LEVEL %d - %s" % (n, name)
        draw_word(report, line, (320 - word_width(line, 1)) // 2, 38, 1, (225, 225, 225, 255))
        report.save("ReportLevel%d" % n)
    home = panel(48, 48, (40, 44, 50, 240), (220, 220, 210, 255), 2)
    for k in range(12):
        home.line(24 - k, 12 + k, 24 + k, 12 + k, 1, (220, 220, 210, 255))
    home.rect(15, 24, 33, 37, (220, 220, 210, 255))
    home.rect(21, 29, 27, 37, (40, 44, 50, 255))
    home.save("MenuButton")
    retry = panel(48, 48, (40, 44, 50, 240), (220, 220, 210, 255), 2)
    for k in range(300):
        a = math.radians(40 + k)
        retry.disc(24 + 12 * math.cos(a), 24 + 12 * math.sin(a), 2, (220, 220, 210, 255))
    for k in range(6):
        retry.line(33 - k, 13 - k, 33 + k, 13 - k, 1, (220, 220, 210, 255))
    retry.save("RetryButton")

    # The loading screen: dark, with a faint red band across the middle.
    loading = Picture(32, 32, (8, 8, 10, 255))
    loading.rect(0, 14, 32, 18, (90, 16, 14, 255))
    loading.save("LoadingScreen")

    # HUD icons for the kill and headshot counts and the distance.
    skull = Picture(48, 48)
    skull.disc(24, 20, 15, (235, 230, 220, 255))
    skull.rect(15, 28, 33, 40, (235, 230, 220, 255))
    skull.disc(18, 20, 4, (20, 20, 20, 255))
    skull.disc(30, 20, 4, (20, 20, 20, 255))
    for x in (19, 24, 29):
        skull.rect(x - 1, 34, x + 1, 40, (20, 20, 20, 255))
    skull.save("IconKills")
    aim = Picture(48, 48)
    aim.ring(24, 24, 13, 16, (230, 60, 40, 255))
    for x0, y0, x1, y1 in ((24, 2, 24, 14), (24, 34, 24, 46), (2, 24, 14, 24), (34, 24, 46, 24)):
        aim.line(x0, y0, x1, y1, 3, (230, 60, 40, 255))
    aim.disc(24, 24, 3, (230, 60, 40, 255))
    aim.save("IconHeadshots")
    flag = Picture(48, 48)
    flag.rect(10, 6, 13, 44, (220, 220, 210, 255))
    for y in range(6, 24):
        for x in range(13, 40):
            if ((x - 13) // 6 + (y - 6) // 6) % 2 == 0:
                flag.put(x, y, (235, 235, 235, 255))
            else:
                flag.put(x, y, (30, 30, 30, 255))
    flag.save("IconDistance")


if __name__ == "__main__":
    make_hud_sounds()
    make_hud_pictures()
    __import__("make_enemy_sounds").make_enemy_sounds()


if __name__ == "__main__":
    __import__("level_ambience").make()  # the helicopter, the footsteps and the street's background
    __import__("menu_assets").make_menu_assets()  # the main menu's and the level guidance's pictures


if __name__ == "__main__":
    # Every sound and music bed, modelled on what makes it (synth_sounds.py); last, so its clips are kept.
    __import__("synth_sounds").make_all()
