"""Builds the street's props in Blender and exports them as one glTF 2.0 file, Street.glb, one part
per prop: LampPost, Car, Van, Bin, Fence, Hydrant, Barrier and the gas tank's TankBody and
TankValve (divided by the tank template's scales). Run by tools/make_models.py inside Blender.
Coordinates are the game's: x right, y up, z forward; each prop stands on y = 0 at its origin
(the tank's parts centre on theirs).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters as c  # noqa: E402  (the shared helpers; it builds nothing when imported)


def street():
    c.clear()
    c.MATERIALS.clear()
    iron = c.material("Iron", (0.13, 0.13, 0.14))
    lamp = c.material("LampGlass", (1.0, 0.92, 0.7))
    paint_red = c.material("PaintRed", (0.55, 0.08, 0.07))
    paint_blue = c.material("PaintBlue", (0.14, 0.22, 0.42))
    paint_white = c.material("PaintWhite", (0.8, 0.8, 0.78))
    glass = c.material("Glass", (0.12, 0.16, 0.2))
    tyre = c.material("Tyre", (0.05, 0.05, 0.05))
    chrome = c.material("Chrome", (0.6, 0.6, 0.62))
    headlight = c.material("Headlight", (1.0, 1.0, 0.85))
    taillight = c.material("Taillight", (0.8, 0.05, 0.05))
    bin_green = c.material("BinGreen", (0.12, 0.28, 0.16))
    wood = c.material("Wood", (0.36, 0.25, 0.15))
    yellow = c.material("HazardYellow", (0.9, 0.7, 0.05))
    tank_red = c.material("TankRed", (0.72, 0.1, 0.07))
    steel = c.material("Steel", (0.62, 0.62, 0.6))

    c.part("LampPost", [
        c.piece("cylinder", (0, 2.5, 0), (0.16, 5.0, 0.16), iron),
        c.piece("cylinder", (0, 0.15, 0), (0.3, 0.3, 0.3), iron),
        c.piece("box", (0, 5.0, -0.45), (0.08, 0.08, 1.0), iron),
        c.piece("box", (0, 4.95, -0.9), (0.36, 0.14, 0.5), iron),
        c.piece("box", (0, 4.86, -0.9), (0.3, 0.05, 0.42), lamp),
    ], (1, 1, 1))

    def car(name, paint, length, height):
        half = length / 2
        pieces = [
            c.piece("box", (0, 0.55, 0), (length, 0.6, 1.7), paint),
            c.piece("box", (-0.2, 1.1, 0), (length * 0.55, 0.55, 1.55), paint),
            c.piece("box", (-0.2, 1.12, 0), (length * 0.56, 0.42, 1.57), glass),
            c.piece("box", (half - 0.02, 0.62, 0.55), (0.05, 0.15, 0.3), headlight),
            c.piece("box", (half - 0.02, 0.62, -0.55), (0.05, 0.15, 0.3), headlight),
            c.piece("box", (-half + 0.02, 0.62, 0.55), (0.05, 0.15, 0.3), taillight),
            c.piece("box", (-half + 0.02, 0.62, -0.55), (0.05, 0.15, 0.3), taillight),
            c.piece("box", (half, 0.35, 0), (0.1, 0.14, 1.72), chrome),
            c.piece("box", (-half, 0.35, 0), (0.1, 0.14, 1.72), chrome),
        ]
        if height > 1.5:
            pieces.append(c.piece("box", (-0.35, 1.35, 0), (length * 0.7, 0.9, 1.6), paint))
        for x in (half * 0.62, -half * 0.62):
            for z in (0.8, -0.8):
                pieces.append(c.piece("cylinder", (x, 0.32, z), (0.64, 0.22, 0.64), tyre, rot=(90, 0, 0)))
        c.part(name, pieces, (1, 1, 1))

    car("Car", paint_red, 4.0, 1.4)
    car("Van", paint_white, 4.6, 1.9)
    c.part("Bin", [
        c.piece("cylinder", (0, 0.5, 0), (0.6, 1.0, 0.6), bin_green),
        c.piece("cylinder", (0, 1.03, 0), (0.66, 0.08, 0.66), bin_green),
    ], (1, 1, 1))
    fence = [c.piece("box", (x, 0.6, 0), (0.08, 1.2, 0.08), wood) for x in (-1.45, 0, 1.45)]
    fence += [c.piece("box", (0, y, 0), (3.0, 0.12, 0.04), wood) for y in (0.35, 0.75, 1.1)]
    c.part("Fence", fence, (1, 1, 1))
    c.part("Hydrant", [
        c.piece("cylinder", (0, 0.35, 0), (0.25, 0.7, 0.25), paint_red),
        c.piece("sphere", (0, 0.72, 0), (0.25, 0.2, 0.25), paint_red),
        c.piece("cylinder", (0, 0.45, 0), (0.12, 0.3, 0.12), chrome, rot=(90, 0, 0)),
    ], (1, 1, 1))
    c.part("Barrier", [
        c.piece("box", (0, 0.55, 0), (2.0, 0.3, 0.06), yellow),
        c.piece("box", (-0.5, 0.55, -0.01), (0.3, 0.3, 0.06), paint_blue),
        c.piece("box", (0.5, 0.55, -0.01), (0.3, 0.3, 0.06), paint_blue),
        c.piece("box", (-0.9, 0.35, 0), (0.08, 0.7, 0.3), iron),
        c.piece("box", (0.9, 0.35, 0), (0.08, 0.7, 0.3), iron),
    ], (1, 1, 1))
    # The gas tank: a red cylinder 0.9 across and 1.4 tall with steel bands and a hazard label.
    c.part("TankBody", [
        c.piece("cylinder", (0, 0, 0), (0.86, 1.3, 0.86), tank_red, segments=20),
        c.piece("sphere", (0, 0.62, 0), (0.86, 0.3, 0.86), tank_red, segments=20),
        c.piece("cylinder", (0, -0.45, 0), (0.9, 0.08, 0.9), steel, segments=20),
        c.piece("cylinder", (0, 0.4, 0), (0.9, 0.08, 0.9), steel, segments=20),
        c.piece("box", (0, 0.0, -0.43), (0.34, 0.34, 0.04), yellow, rot=(0, 0, 45)),
        c.piece("cylinder", (0, -0.68, 0), (0.7, 0.06, 0.7), iron, segments=20),
    ], (0.9, 0.7, 0.9))
    c.part("TankValve", [
        c.piece("cylinder", (0, 0, 0), (0.12, 0.16, 0.12), steel),
        c.piece("cylinder", (0, 0.08, 0), (0.22, 0.04, 0.22), steel, rot=(0, 0, 0)),
    ], (0.2, 0.16, 0.2))
    c.export("Street")


street()
