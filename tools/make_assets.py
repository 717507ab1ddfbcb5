#!/usr/bin/env python3
"""Makes every sound and picture of the game: content/sounds/*.ogg and content/pictures/*.png.

The pictures drawn here are the weapons' icons, the selection marker, the HUD's pop-ups, marks and
icons, the report panels and buttons and the loading screen; control_pictures.py draws the touch
controls, the health bar and the damage flash, menu_assets.py the main menu's and the level guidance's,
and synth_sounds.py synthesises every sound and music bed. Everything comes from
fixed seeds, so running it again gives the same bytes. Needs numpy (Debian's python3-numpy) for the
sounds. Run from anywhere: python3 tools/make_assets.py [--out DIR]
"""
import math

import common
import control_pictures
import menu_assets
import synth_sounds
from common import Picture
from pixel_words import draw_word, word_width


# ---- weapons' icons, marks -------------------------------------------------------------------------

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




# ---- HUD and end-of-run screens ------------------------------------------------------------------

def panel(w, h, fill, edge, border=3):
    pic = Picture(w, h)
    pic.rect(0, 0, w, h, edge)
    pic.rect(border, border, w - border, h - border, fill)
    return pic


def make_hud_pictures():
    # The headshot pop-up: a red badge with a white cross-hair over it, its word beneath.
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
        # The same report once the helicopter has taken the player: the street cleared, and the way on.
        cleared = panel(320, 270, (16, 26, 20, 230), (60, 150, 70, 255), 3)
        draw_word(cleared, "STREET CLEARED", (320 - word_width("STREET CLEARED", 3)) // 2, 10, 3,
                  (150, 240, 120, 255), (10, 50, 15, 255))
        draw_word(cleared, line, (320 - word_width(line, 1)) // 2, 38, 1, (225, 225, 225, 255))
        onwards = "CHAPTER %d IS OPEN" % (n + 1) if n < 5 else "EVERY STREET CLEARED"
        draw_word(cleared, onwards, (320 - word_width(onwards, 1)) // 2, 252, 1, (255, 215, 80, 255))
        cleared.save("ReportLevel%dCleared" % n)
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
    # On to the next chapter: a green button with a double arrow over its word.
    onward = panel(48, 48, (30, 90, 40, 245), (220, 240, 210, 255), 2)
    for k in range(9):
        for x0 in (12, 24):
            onward.line(x0, 9 + k, x0 + k, 9 + k, 1, (235, 250, 230, 255))
            onward.line(x0, 27 - k, x0 + k, 27 - k, 1, (235, 250, 230, 255))
    draw_word(onward, "NEXT", (48 - word_width("NEXT", 1)) // 2, 34, 1, (235, 250, 230, 255))
    onward.save("NextButton")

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



def main(argv=None):
    common.command_line(__doc__, argv)
    make_pictures()
    make_hud_pictures()
    control_pictures.make_control_pictures()
    menu_assets.make_menu_assets()
    synth_sounds.make_all()


if __name__ == "__main__":
    main()
