"""Builds the street's props in Blender and exports them as one glTF 2.0 file, Street.glb, one part
per prop: LampPost, Car, Van, Bin, Fence, Hydrant, Barrier and the gas tank's TankBody and
TankValve (divided by the tank template's scales); the streets' own dressing: MarketStall, AwningRed,
AwningGreen, AwningBlue, Bench, Bollard, Ambulance, Bus, ConcreteBarrier, Sandbags, OilDrum, Pallet,
Tent, ChainFence, FireEscape, Crane, WaterTower and BridgeTower. Run by tools/make_models.py inside Blender.
Coordinates are the game's: x right, y up, z forward; each prop stands on y = 0 at its origin
(the tank's parts centre on theirs).
"""
import math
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
    dressing(iron, paint_red, paint_white, glass, tyre, chrome, headlight, taillight, wood, yellow, steel)
    c.export("Street", texcoords=False)  # the props wear colours only


def dressing(iron, paint_red, paint_white, glass, tyre, chrome, headlight, taillight, wood, yellow, steel):
    """The streets' own props, each standing on y = 0 at its origin, facing -z (towards the camera)."""
    canvas = c.material("Canvas", (0.86, 0.84, 0.78))
    red = c.material("AwningRed", (0.62, 0.1, 0.08))
    green = c.material("AwningGreen", (0.1, 0.42, 0.2))
    blue = c.material("AwningBlue", (0.12, 0.22, 0.52))
    fruit = [c.material("FruitOrange", (0.9, 0.45, 0.08)), c.material("FruitGreen", (0.35, 0.6, 0.15)),
             c.material("FruitRed", (0.7, 0.08, 0.08)), c.material("FruitYellow", (0.9, 0.78, 0.2))]
    concrete = c.material("Concrete", (0.55, 0.54, 0.5))
    sack = c.material("Sack", (0.52, 0.44, 0.3))
    blue_light = c.material("BlueLight", (0.2, 0.4, 1.0))
    crane_paint = c.material("CranePaint", (0.75, 0.5, 0.08))
    drum_paint = c.material("DrumBlue", (0.12, 0.25, 0.45))
    bus_paint = c.material("BusPaint", (0.75, 0.62, 0.15))

    def awning(name, colour):
        # A striped canvas sloping out from the wall (z 0) over the pavement, 3.6 wide.
        pieces = []
        for k in range(9):
            mat = colour if k % 2 == 0 else canvas
            pieces.append(c.piece("box", (-1.6 + k * 0.4, 0, -0.68), (0.4, 0.04, 1.6), mat, rot=(-32, 0, 0)))
        pieces.append(c.piece("box", (0, -0.52, -1.38), (3.6, 0.26, 0.03), colour))  # the valance
        for x in (-1.75, 1.75):
            pieces.append(c.piece("box", (x, -0.05, -0.68), (0.04, 0.04, 1.6), iron, rot=(-32, 0, 0)))
        c.part(name, pieces, (1, 1, 1))

    awning("AwningRed", red)
    awning("AwningGreen", green)
    awning("AwningBlue", blue)

    stall = [c.piece("box", (0, 0.85, 0), (2.6, 0.08, 1.2), wood)]
    for x in (-1.2, 1.2):
        for z in (-0.5, 0.5):
            stall.append(c.piece("box", (x, 0.42, z), (0.08, 0.85, 0.08), wood))
        stall.append(c.piece("box", (x, 1.5, 0.5), (0.06, 1.3, 0.06), wood))
        stall.append(c.piece("box", (x, 1.35, -0.55), (0.06, 1.0, 0.06), wood))
    for k in range(7):
        stall.append(c.piece("box", (-1.2 + k * 0.4, 2.05, 0), (0.4, 0.04, 1.4), red if k % 2 == 0 else canvas,
                             rot=(14, 0, 0)))
    for k in range(4):
        x = -0.95 + k * 0.63
        stall.append(c.piece("box", (x, 1.0, 0), (0.56, 0.22, 0.7), wood))
        # The crate's fruit and vegetables, heaped: a few small boxes of one colour.
        for j in range(3):
            stall.append(c.piece("box", (x - 0.16 + j * 0.16, 1.15, -0.1 + 0.1 * (j % 2)), (0.16, 0.12, 0.3),
                                 fruit[k % 4], rot=(0, 15 * j, 0)))
    c.part("MarketStall", stall, (1, 1, 1))

    bench = [c.piece("box", (0, 0.45, 0), (1.8, 0.06, 0.45), wood),
             c.piece("box", (0, 0.8, 0.2), (1.8, 0.3, 0.05), wood)]
    bench += [c.piece("box", (x, 0.22, 0), (0.06, 0.45, 0.4), iron) for x in (-0.8, 0.8)]
    c.part("Bench", bench, (1, 1, 1))
    c.part("Bollard", [c.piece("cylinder", (0, 0.45, 0), (0.22, 0.9, 0.22), iron),
                       c.piece("sphere", (0, 0.9, 0), (0.24, 0.16, 0.24), iron, segments=8)], (1, 1, 1))

    def van_body(length, paint, extra):
        half = length / 2
        pieces = [
            c.piece("box", (0, 0.95, 0), (length, 1.4, 1.9), paint),
            c.piece("box", (half - 0.6, 1.35, 0), (0.9, 0.55, 1.92), glass),
            c.piece("box", (half - 0.01, 0.6, 0.65), (0.04, 0.16, 0.3), headlight),
            c.piece("box", (half - 0.01, 0.6, -0.65), (0.04, 0.16, 0.3), headlight),
            c.piece("box", (-half + 0.01, 0.6, 0.65), (0.04, 0.16, 0.3), taillight),
            c.piece("box", (-half + 0.01, 0.6, -0.65), (0.04, 0.16, 0.3), taillight),
            c.piece("box", (half, 0.3, 0), (0.1, 0.16, 1.9), chrome),
        ]
        for x in (half * 0.62, -half * 0.62):
            for z in (0.9, -0.9):
                pieces.append(c.piece("cylinder", (x, 0.34, z), (0.68, 0.24, 0.68), tyre, rot=(90, 0, 0)))
        return pieces + extra

    c.part("Ambulance", van_body(5.2, paint_white, [
        c.piece("box", (0, 1.0, -0.96), (5.0, 0.22, 0.02), paint_red),
        c.piece("box", (0, 1.0, 0.96), (5.0, 0.22, 0.02), paint_red),
        c.piece("box", (-0.6, 1.35, -0.97), (0.18, 0.6, 0.02), paint_red),
        c.piece("box", (-0.6, 1.35, -0.97), (0.6, 0.18, 0.02), paint_red),
        c.piece("box", (1.5, 1.72, 0), (0.3, 0.14, 1.2), blue_light),
    ]), (1, 1, 1))
    bus = [c.piece("box", (0, 1.65, 0), (11.0, 2.7, 2.5), bus_paint),
           c.piece("box", (0, 2.15, 0), (10.6, 0.9, 2.52), glass),
           c.piece("box", (5.49, 1.6, 0), (0.04, 1.4, 2.2), glass)]
    for x in (3.6, -3.4):
        for z in (1.2, -1.2):
            bus.append(c.piece("cylinder", (x, 0.5, z), (1.0, 0.3, 1.0), tyre, rot=(90, 0, 0)))
    c.part("Bus", bus, (1, 1, 1))
    c.part("ConcreteBarrier", [c.piece("box", (0, 0.2, 0), (3.0, 0.4, 0.6), concrete),
                               c.piece("box", (0, 0.6, 0), (3.0, 0.45, 0.3), concrete),
                               c.piece("box", (0, 0.86, 0), (3.0, 0.08, 0.22), concrete)], (1, 1, 1))
    bags = []
    for row in range(3):
        for k in range(5 - row):
            bags.append(c.piece("box", (-0.9 + row * 0.22 + k * 0.45, 0.13 + row * 0.24, 0), (0.44, 0.24, 0.5),
                                sack, rot=(0, 0, 4 * (k % 2) - 2)))
    c.part("Sandbags", bags, (1, 1, 1))
    c.part("OilDrum", [c.piece("cylinder", (0, 0.45, 0), (0.6, 0.9, 0.6), drum_paint),
                       c.piece("cylinder", (0, 0.3, 0), (0.62, 0.04, 0.62), steel),
                       c.piece("cylinder", (0, 0.62, 0), (0.62, 0.04, 0.62), steel)], (1, 1, 1))
    pallet = [c.piece("box", (0, 0.06, z), (1.2, 0.12, 0.1), wood) for z in (-0.45, 0, 0.45)]
    pallet += [c.piece("box", (x, 0.14, 0), (0.12, 0.03, 1.0), wood) for x in (-0.5, -0.25, 0, 0.25, 0.5)]
    c.part("Pallet", pallet, (1, 1, 1))
    c.part("Tent", [c.piece("box", (0, 1.0, 0), (3.0, 2.0, 3.0), canvas),
                    c.piece("box", (0, 2.35, -0.75), (3.1, 0.06, 1.7), canvas, rot=(-25, 0, 0)),
                    c.piece("box", (0, 2.35, 0.75), (3.1, 0.06, 1.7), canvas, rot=(25, 0, 0)),
                    c.piece("box", (0, 1.4, -1.51), (0.6, 0.16, 0.02), paint_red),
                    c.piece("box", (0, 1.4, -1.51), (0.16, 0.6, 0.02), paint_red),
                    c.piece("box", (0, 0.7, -1.51), (1.0, 1.4, 0.02), glass)], (1, 1, 1))
    chain = [c.piece("cylinder", (x, 1.1, 0), (0.07, 2.2, 0.07), steel) for x in (-1.5, 1.5)]
    chain += [c.piece("box", (0, y, 0), (3.0, 0.025, 0.025), steel) for y in (0.2, 0.6, 1.0, 1.4, 1.8, 2.15)]
    chain += [c.piece("box", (-1.2 + k * 0.4, 1.1, 0), (0.02, 2.0, 0.02), steel) for k in range(7)]
    c.part("ChainFence", chain, (1, 1, 1))

    # A fire escape on a warehouse front, three storeys of 4 units: a landing at each, stairs between.
    escape = []
    for floor in range(3):
        y = 4.0 * (floor + 1)
        escape.append(c.piece("box", (0, y, -0.6), (3.2, 0.08, 1.2), iron))
        escape.append(c.piece("box", (0, y + 0.5, -1.18), (3.2, 0.05, 0.05), iron))
        for x in (-1.58, 0, 1.58):
            escape.append(c.piece("box", (x, y + 0.25, -1.18), (0.05, 0.5, 0.05), iron))
        run = 4.0
        angle = math.degrees(math.atan2(run, 2.6))
        side = 1 if floor % 2 == 0 else -1
        escape.append(c.piece("box", (0.1 * side, y - 2.0, -0.9), (0.9, 0.06, 4.8), iron, rot=(0, 90, angle * side)))
    escape.append(c.piece("box", (-1.6, 6.0, -0.05), (0.06, 12.0, 0.06), iron))
    escape.append(c.piece("box", (1.6, 6.0, -0.05), (0.06, 12.0, 0.06), iron))
    c.part("FireEscape", escape, (1, 1, 1))

    # The dockside's gantry crane: legs straddling the quay, a beam and a boom reaching out over the water.
    crane = []
    for x in (-6, 6):
        for z in (-5, 5):
            crane.append(c.piece("box", (x, 14, z), (0.9, 28, 0.9), crane_paint))
        crane.append(c.piece("box", (x, 27.5, 0), (0.9, 1.2, 11), crane_paint))
    for z in (-5, 5):
        crane.append(c.piece("box", (0, 27.5, z), (13, 1.2, 0.9), crane_paint))
        crane.append(c.piece("box", (0, 8, z), (12, 0.6, 0.6), crane_paint))
    crane.append(c.piece("box", (0, 30, -12), (2.2, 1.6, 40), crane_paint))
    crane.append(c.piece("box", (0, 34, 2), (1.4, 8, 1.4), crane_paint))
    crane.append(c.piece("box", (0, 31.2, -1), (4, 2.4, 5), paint_white))
    c.part("Crane", crane, (1, 1, 1))
    tower = [c.piece("cylinder", (0, 16, 0), (6, 6, 6), steel, segments=16),
             c.piece("cylinder", (0, 19.5, 0), (6.4, 1, 6.4), iron, segments=16)]
    for x, z in ((-2.4, -2.4), (2.4, -2.4), (-2.4, 2.4), (2.4, 2.4)):
        tower.append(c.piece("box", (x, 6.5, z), (0.4, 13, 0.4), iron))
    tower += [c.piece("box", (0, y, -2.4), (5.2, 0.25, 0.25), iron) for y in (4, 9)]
    c.part("WaterTower", tower, (1, 1, 1))
    # One tower of a suspension bridge: two legs, cross beams and a portal, 60 units tall.
    bridge = [c.piece("box", (0, 30, z), (3, 60, 3), steel) for z in (-9, 9)]
    bridge += [c.piece("box", (0, y, 0), (2.4, 2.5, 18), steel) for y in (22, 40, 58)]
    c.part("BridgeTower", bridge, (1, 1, 1))


street()
