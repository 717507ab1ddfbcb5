"""The look of the streets that tools/make_levels.py writes: each street's house fronts, pavements,
kerbs and road, its props, the buildings behind it and its far skyline, its sky, fog and main light, and
what lies beyond both of its ends (a barricade where the player's way stops, then more street up to a
cross street and the skyline), so that the world never stops at an edge.

A street's look is one of the STYLES below, named by its level's table entry. Everything is drawn from
the level's own seeded generator, so the same files come out every time. Pieces a player can meet (the
house fronts along the walkable street, the props on its pavement and road) carry colliders on a child
"Collider", so that shots strike them and the navigation mesh goes round them; what stands beyond the
ends, behind the houses and on the near pavement is drawn only, under objects that the navigation mesh
leaves out. The near pavement, below the camera, stays bare: anything standing there would stand
between the camera and the fight.

Sizes: a house storey is 4 units tall and its front textures repeat every 4 units, so houses start on
whole multiples of 4 along the street and show whole windows. The walkable street runs along x at
z -9 (the near kerb) to 5.5 (the far pavement's edge); the house fronts stand at z 9.
"""
import math

STOREY = 4
FRONT = 9.0  # z of the house fronts across the street
BEYOND = 120  # how far the street goes on past each end
CROSS = 100  # where the cross street closes the view, past each end
SEGMENT = 40  # length of one piece of road or pavement
PAD = 40  # how far either side of the helicopter the houses and the buildings behind stay low


def r(v):
    return round(v, 2)


def mesh(color=(1, 1, 1), texture=None, scale=STOREY, shape="box", alpha=1):
    """A shape's renderer; the defaults (a box, in white) left out, as the scene format allows."""
    c = {"type": "MeshRenderer"}
    if shape != "box":
        c["shape"] = shape
    if tuple(color) != (1, 1, 1) or alpha != 1:
        c["color"] = [*(r(x) for x in color), alpha]
    if texture:
        c["texture"] = {"texture": texture}
        c["textureScale"] = scale
    return c


def model(part, color=(1, 1, 1), material=None):
    c = {"type": "MeshRenderer", "model": {"model": "Street"}, "part": part}
    if color != (1, 1, 1):
        c["color"] = [*(r(x) for x in color), 1]
    if material:
        c["material"] = material
    return c


def piece(name, position, scale, renderer, rotation=None):
    o = {"name": name, "position": [r(v) for v in position], "scale": [r(v) for v in scale],
         "components": [renderer]}
    if rotation:
        o["rotation"] = [r(v) for v in rotation]
    return o


def collider(size, centre_y):
    """The child that makes a drawn thing solid: shots strike it, the navigation mesh goes round it."""
    return {"name": "Collider", "position": [0, r(centre_y), 0], "scale": [r(v) for v in size],
            "components": [{"type": "BoxCollider"}]}


def prop(name, part, position, yaw=0, color=(1, 1, 1), solid=None, material=None):
    """A model prop standing at `position`; `solid` (width, height, depth) gives it a collider."""
    o = {"name": name, "position": [r(v) for v in position], "components": [model(part, color, material)]}
    if yaw:
        o["rotation"] = [0, r(yaw), 0]
    if solid:
        o["children"] = [collider(solid, solid[1] / 2)]
    return o


def tint(rng, base, spread):
    k = 1 + rng.uniform(-spread, spread)
    return [min(1.0, c * k) for c in base]


def darker(c, k):
    return [x * k for x in c]


# ---- the styles ----------------------------------------------------------------------------------
# Per style: the road, pavement and kerb textures; the house kinds (weights, widths and storeys in
# house-front tiles, the ground floor's and the upper floors' textures, their tints); the buildings
# behind the row and the far skyline; the sky, fog and main light; the lamps' colour; the props along
# the far pavement and on the near one; and what closes each end.

STYLES = {
    "night": {
        "road": ("TexAsphalt", 3, (1, 1, 1)), "pavement": ("TexPavement", 2), "line": False,
        "houses": [
            (3, dict(widths=[3, 4, 5], floors=[2, 2, 3], ground=["TexFrontBrick", "TexFrontPlaster", "TexShopFrontRed",
                                                                  "TexShopShut"],
                     upper=[("TexFrontBrick", "TexFrontBrickLit"), ("TexFrontPlaster", "TexFrontPlasterLit")],
                     lit=0.35, tints=[(1, 1, 1), (0.9, 0.88, 0.85), (1, 0.95, 0.9)], cornice=(0.45, 0.42, 0.4))),
        ],
        "behind": ("TexSkylineWarm", (0.24, 0.23, 0.28), (8, 18)),
        "skyline": ("TexSkylineWarm", (0.16, 0.15, 0.2), (20, 44)),
        "environment": None,  # Level1 keeps its own
        "barricade": "barriers",
    },
    "market": {
        "road": ("TexCobbles", 2, (1, 0.95, 0.9)), "pavement": ("TexPavement", 2), "line": False,
        "houses": [
            (5, dict(widths=[2, 3, 3, 4], floors=[2, 2, 3], ground=["TexShopFrontRed", "TexShopFrontGreen",
                                                                    "TexShopFrontBlue", "TexShopShut"],
                     upper=[("TexFrontShutters", "TexFrontShuttersLit"), ("TexFrontShuttersBlue", "TexFrontShuttersLit")],
                     lit=0.4, tints=[(1, 0.88, 0.72), (1, 0.78, 0.62), (0.95, 0.9, 0.8), (1, 0.82, 0.8),
                                     (0.88, 0.92, 0.8)],
                     cornice=(0.78, 0.72, 0.62), awnings=True)),
            (2, dict(widths=[3, 4], floors=[2, 3], ground=["TexShopFrontRed", "TexShopFrontBlue"],
                     upper=[("TexFrontBrick", "TexFrontBrickLit")], lit=0.45, tints=[(1, 0.92, 0.85), (0.85, 0.8, 0.78)],
                     cornice=(0.6, 0.5, 0.42), awnings=True)),
        ],
        "behind": ("TexSkylineWarm", (0.62, 0.48, 0.46), (14, 24)),
        "skyline": ("TexSkylineWarm", (0.42, 0.3, 0.34), (24, 48)),
        "landmarks": "church",
        "environment": {"skyTop": [0.16, 0.14, 0.36, 1], "skyHorizon": [0.98, 0.52, 0.3, 1],
                        "skyBottom": [0.32, 0.2, 0.2, 1], "moonDirection": [-0.55, 0.07, 1],
                        "ambient": [0.4, 0.32, 0.34, 1], "fog": True, "fogColor": [0.6, 0.38, 0.32, 1],
                        "fogStart": 35, "fogEnd": 170},
        "lamps": (1, 0.78, 0.5),
        "barricade": "stalls",
        "pavement_props": [("stall", 26), ("bench", 40), ("bin", 45), ("bollard", 18)],
        "parked": [("Car", (0.55, 0.08, 0.07)), ("Car", (0.14, 0.22, 0.42)), ("Van", (1, 1, 1)),
                   ("Car", (0.8, 0.78, 0.7))],
    },
    "docks": {
        "road": ("TexConcrete", 4, (1, 1, 1)), "pavement": ("TexConcrete", 2), "line": False,
        "houses": [
            (4, dict(widths=[4, 5, 6, 7], floors=[3, 3, 4], ground=["TexLoadingDoor"],
                     upper=[("TexWarehouse", "TexWarehouseLit")], lit=0.25,
                     tints=[(0.85, 0.8, 0.78), (0.7, 0.66, 0.66), (0.8, 0.72, 0.66)], cornice=(0.3, 0.28, 0.27),
                     escape=True, hoist=True)),
            (2, dict(widths=[3, 4, 5], floors=[1, 2], shed=True,
                     tints=[(0.5, 0.55, 0.6), (0.55, 0.35, 0.28), (0.42, 0.5, 0.44)], cornice=(0.2, 0.2, 0.22))),
        ],
        "behind": ("containers", None, None),
        "skyline": ("TexSkylineCold", (0.14, 0.17, 0.24), (14, 34)),
        "landmarks": "cranes",
        "environment": {"skyTop": [0.01, 0.02, 0.07, 1], "skyHorizon": [0.13, 0.22, 0.36, 1],
                        "skyBottom": [0.03, 0.04, 0.08, 1], "moonDirection": [0.45, 0.42, 1],
                        "ambient": [0.16, 0.19, 0.28, 1], "fog": True, "fogColor": [0.08, 0.12, 0.2, 1],
                        "fogStart": 22, "fogEnd": 115},
        "lamps": (1, 0.7, 0.38),  # sodium lamps over the quay, under the cold moon
        "barricade": "containers",
        "pavement_props": [("drums", 22), ("pallets", 30), ("crates", 34), ("bollard", 14)],
        "parked": [("Van", (0.6, 0.62, 0.66)), ("Car", (0.3, 0.32, 0.34))],
    },
    "hospital": {
        "road": ("TexAsphalt", 4, (0.9, 1, 0.92)), "pavement": ("TexConcrete", 2), "line": True,
        "houses": [
            (4, dict(widths=[6, 8, 9, 10], floors=[2, 3, 3], ground=["TexHospitalEntrance", "TexHospital",
                                                                      "TexHospital"],
                     upper=[("TexHospital", "TexHospitalLit")], lit=0.55,
                     tints=[(0.92, 1, 0.94), (0.86, 0.94, 0.9), (0.95, 0.98, 0.92)], cornice=(0.55, 0.6, 0.56),
                     canopy=True)),
            (2, dict(widths=[4, 5, 6], floors=[1, 2], shed=True, fence=True,
                     tints=[(0.46, 0.52, 0.46), (0.56, 0.58, 0.5)], cornice=(0.25, 0.28, 0.25))),
        ],
        "behind": ("TexSkylineGreen", (0.38, 0.46, 0.4), (14, 30)),
        "skyline": ("TexSkylineGreen", (0.2, 0.27, 0.22), (24, 56)),
        "landmarks": "chimneys",
        "environment": {"skyTop": [0.02, 0.05, 0.04, 1], "skyHorizon": [0.22, 0.34, 0.24, 1],
                        "skyBottom": [0.05, 0.08, 0.06, 1], "moonDirection": [-0.3, 0.5, 1],
                        "ambient": [0.17, 0.25, 0.19, 1], "fog": True, "fogColor": [0.15, 0.24, 0.17, 1],
                        "fogStart": 20, "fogEnd": 110},
        "lamps": (0.72, 1, 0.76),
        "barricade": "quarantine",
        "pavement_props": [("tent", 70), ("ambulance", 95), ("barrier", 28), ("bin", 50)],
        "parked": [("Ambulance", (1, 1, 1)), ("Van", (0.85, 0.9, 0.85)), ("Car", (0.3, 0.36, 0.32))],
    },
    "burning": {
        "road": ("TexAsphalt", 4, (0.8, 0.72, 0.7)), "pavement": ("TexPavement", 2), "line": True,
        "houses": [
            (5, dict(widths=[2, 3, 4], floors=[1, 2, 2, 3], ground=["TexFrontBurnt", "TexFrontBurning"],
                     upper=[("TexFrontBurnt", "TexFrontBurning")], lit=0.35,
                     tints=[(1, 0.9, 0.85), (0.85, 0.78, 0.75), (0.95, 0.82, 0.72)], cornice=None,
                     ruined=True, roof_fire=0.25)),
        ],
        "behind": ("TexSkylineFire", (0.36, 0.24, 0.2), (6, 14)),
        "skyline": ("TexSkylineFire", (0.16, 0.08, 0.07), (20, 46)),
        "landmarks": "bridge",
        "environment": {"skyTop": [0.07, 0.02, 0.03, 1], "skyHorizon": [0.78, 0.26, 0.08, 1],
                        "skyBottom": [0.16, 0.05, 0.03, 1], "moonDirection": [0, 0, 0],
                        "ambient": [0.3, 0.17, 0.13, 1], "fog": True, "fogColor": [0.34, 0.13, 0.07, 1],
                        "fogStart": 22, "fogEnd": 125},
        "lamps": (1, 0.62, 0.32),
        "barricade": "wrecks",
        "pavement_props": [("rubble", 24), ("burnt", 60), ("barrier", 55)],
        "parked": [("Car", (0.16, 0.13, 0.12)), ("Van", (0.2, 0.17, 0.15))],
        "smoke": True,
    },
}


# ---- house fronts --------------------------------------------------------------------------------

def pick_kind(rng, kinds):
    total = sum(w for w, _ in kinds)
    roll = rng.uniform(0, total)
    for w, kind in kinds:
        roll -= w
        if roll <= 0:
            return kind
    return kinds[-1][1]


def house(n, x, rng, kind, solid, facing=FRONT, planned=None, low=False):
    """One house of the row: its ground floor and upper floors (whole storeys, each run of lit or dark
    floors one box), a cornice or a ruined top, chimneys against the sky and the style's extras.
    `planned` (width, a height step 0 to 4, a shade) comes from the level's own plan of its row; a
    `low` house keeps to its kind's fewest storeys."""
    if planned:
        w, step, k = planned
        floors = kind["floors"][step * len(kind["floors"]) // 5]
    else:
        w = STOREY * rng.choice(kind["widths"])
        floors = rng.choice(kind["floors"])
        k = 1
    if low:
        floors = min(2, *kind["floors"])
    depth = rng.choice([6, 7, 8])
    height = STOREY * floors
    cx = x + w / 2
    wall = [min(1.0, c * k) for c in tint(rng, rng.choice(kind["tints"]), 0.06)]
    kids = []
    if kind.get("shed"):
        # A corrugated shed or works: one box, its sheet running in world space, a low roof line.
        kids.append(piece("Shed", [0, height / 2, 0], [w, height, depth], mesh(wall, "TexCorrugated", 2)))
        kids.append(piece("Roof", [0, height + 0.15, 0], [w + 0.4, 0.3, depth + 0.4], mesh(kind["cornice"])))
        if kind.get("fence"):
            for k in range(int(w // 3)):
                kids.append({"name": "Fence", "position": [r(-w / 2 + 1.5 + 3 * k), 0.16, -2.8 - depth / 2],
                             "components": [model("ChainFence")]})
    else:
        ground_tex = rng.choice(kind["ground"])
        kids.append(piece("GroundFloor", [0, STOREY / 2, 0], [w, STOREY, depth],
                          mesh((1, 1, 1) if ground_tex.startswith("TexShop") else wall, ground_tex)))
        dark, lit = rng.choice(kind["upper"])
        # Each storey lit or dark; a run of storeys alike is one box.
        on = [rng.random() < kind["lit"] for _ in range(floors)]
        f = 1
        while f < floors:
            g = f + 1
            while g < floors and on[g] == on[f]:
                g += 1
            kids.append(piece(f"Floors{f}", [0, STOREY * (f + g) / 2, 0], [w, STOREY * (g - f), depth],
                              mesh(wall, lit if on[f] else dark)))
            f = g
        if kind.get("roof_fire") and rng.random() < kind["roof_fire"]:
            # Fire still burning on the broken top, glowing while the player is near (ParticleAI).
            kids.append({"name": "RoofFire", "position": [r(rng.uniform(-w / 4, w / 4)), r(height + 0.3), r(-depth / 2 + 1)],
                         "rotation": [-90, 0, 0], "components": [
                             {"type": "ParticleSystem", "looping": True, "rate": 24, "lifetime": 0.9, "speed": 1.6,
                              "spread": 25, "size": 1.1, "endSize": 0.3, "color": [1, 0.55, 0.15, 0.9],
                              "endColor": [0.9, 0.2, 0.05, 0], "additive": True, "rise": 1.2},
                             {"type": "ParticleAI"}]})
        if kind.get("ruined"):
            # Roofless: a few lengths of broken wall of different heights along the top.
            parts = max(2, int(w // 6))
            for k in range(parts):
                h = rng.uniform(0.4, 2.6)
                kids.append(piece("Broken", [-w / 2 + w / parts * (k + 0.5), height + h / 2, -depth / 2 + 0.3],
                                  [w / parts, h, 0.6], mesh(darker(wall, 0.55), "TexFrontBurnt")))
        elif kind.get("cornice"):
            kids.append(piece("Cornice", [0, height + 0.3, -0.2], [w + 0.3, 0.6, depth + 0.4], mesh(kind["cornice"])))
        if kind.get("awnings") and ground_tex != "TexShopShut":
            part = {"TexShopFrontRed": "AwningRed", "TexShopFrontGreen": "AwningGreen"}.get(ground_tex, "AwningBlue")
            kids.append({"name": "Awning", "position": [0, 3.7, r(-depth / 2)], "scale": [r(w / 3.8), 1, 1],
                         "components": [model(part)]})
        if kind.get("escape") and w >= 16 and floors >= 3 and rng.random() < 0.6:
            kids.append({"name": "FireEscape", "position": [r(rng.choice([-1, 1]) * (w / 2 - 3)), 0, r(-depth / 2)],
                         "components": [model("FireEscape")]})
        if kind.get("hoist"):
            kids.append(piece("Hoist", [0, height - 0.8, -depth / 2 - 0.9], [0.3, 0.3, 1.8], mesh((0.12, 0.12, 0.13))))
        if kind.get("canopy") and ground_tex == "TexHospitalEntrance":
            kids.append(piece("Canopy", [0, 3.3, -depth / 2 - 1.2], [min(w, 10), 0.25, 2.4], mesh((0.8, 0.82, 0.8))))
            kids.append(piece("Cross", [0, height - 1.2, -depth / 2 - 0.08], [0.5, 1.6, 0.1], mesh((1, 0.15, 0.1), "TexGlow", 1)))
            kids.append(piece("CrossBar", [0, height - 1.2, -depth / 2 - 0.08], [1.6, 0.5, 0.1], mesh((1, 0.15, 0.1), "TexGlow", 1)))
    if not kind.get("ruined"):
        for k in range(rng.choice([0, 0, 1, 2])):
            kids.append(piece("Chimney", [rng.uniform(-w / 2 + 1, w / 2 - 1), height + 1.0, rng.uniform(0, depth / 3)],
                              [0.7, 1.6, 0.7], mesh(darker(wall, 0.6))))
    if solid:
        kids.append(collider([w, height, depth], height / 2))
    return {"name": f"House{n:03d}", "position": [r(cx), 0, r(facing + depth / 2)], "children": kids}, w


def row(style, rng, x0, x1, plan=(), pad=None):
    """The row of houses across the street from x0 to x1: along the walkable street the level's plan
    of its row (x, width, height step, shade), solid; past its ends more houses, drawn only. Within PAD
    of the helicopter's `pad` the houses stay low, so that its take-off shows against sky and roofs."""
    houses, beyond = [], []
    n = 0

    def low(x, w):
        return pad is not None and x < pad + PAD and x + w > pad - PAD

    def fill(a, b, out):
        nonlocal n
        x = a
        while x < b:
            kind = pick_kind(rng, style["houses"])
            h, w = house(n, x, rng, kind, False)
            if x + w > b or low(x, w):  # the last one fits the gap before the planned row
                h, w = house(n, x, rng, kind, False, planned=(min(w, b - x), 2, 1), low=low(x, w))
            out.append(h)
            x += w
            n += 1
        return x

    first = plan[0][0] if plan else x1
    fill(math.floor(x0 / STOREY) * STOREY, first, beyond)
    x = first
    for x, width, step, shade in plan:
        h, _ = house(n, x, rng, pick_kind(rng, style["houses"]), True, planned=(width, step, shade),
                     low=low(x, width))
        houses.append(h)
        n += 1
        x += width
    fill(x, x1, beyond)
    return houses, beyond


# ---- behind the row and the far skyline ----------------------------------------------------------

def behind(style, rng, x0, x1, pad=None):
    """The taller buildings a street behind, which show over the row's roofs (low by the helicopter)."""
    tex, color, heights = style["behind"]
    out = []
    x = x0
    n = 0
    if tex == "containers":
        # Stacks of shipping containers on the quay behind the warehouses.
        colours = [(0.62, 0.14, 0.1), (0.14, 0.3, 0.52), (0.2, 0.42, 0.25), (0.75, 0.42, 0.1), (0.45, 0.46, 0.46)]
        while x < x1:
            stacks = rng.randint(2, 5) if pad is None or abs(x - pad) > PAD + 10 else 1
            for s in range(stacks):
                c = tint(rng, rng.choice(colours), 0.1)
                out.append(piece(f"Containers{n:03d}", [x + 3.1, 1.3 * stacks, 19 + 2.6 * s + rng.uniform(-0.3, 0.3)],
                                 [6.1, 2.6 * stacks, 2.45], mesh(c, "TexCorrugated", 2)))
                n += 1
            x += rng.choice([6.5, 7, 9, 13])
        return out
    while x < x1:
        w = rng.choice([12, 16, 20, 24, 28])
        h = rng.uniform(*heights)
        if pad is not None and x < pad + PAD + 10 and x + w > pad - PAD - 10:
            h = min(h, 7)
        out.append(piece(f"Block{n:03d}", [x + w / 2, h / 2, rng.uniform(20, 30)], [w, h, 8],
                         mesh(tint(rng, color, 0.12), tex, 8)))
        x += w + rng.choice([0, 0, 2, 4])
        n += 1
    return out


def skyline(style, rng, x0, x1):
    tex, color, heights = style["skyline"]
    out = []
    x = x0
    n = 0
    while x < x1:
        w = rng.choice([18, 24, 30, 40])
        h = rng.uniform(*heights)
        out.append(piece(f"Tower{n:03d}", [x + w / 2, h / 2, rng.uniform(70, 100)], [w, h, 14],
                         mesh(tint(rng, color, 0.15), tex, 8)))
        x += w + rng.choice([0, 4, 10])
        n += 1
    return out


def landmarks(style, rng, x0, x1, end):
    """What a street is known by on its skyline."""
    kind = style.get("landmarks")
    out = []
    if kind == "church":
        for n, x in enumerate(range(int(x0) + 90, int(x1), 420)):
            x += rng.uniform(-40, 40)
            out.append(piece(f"Spire{n}", [x, 22, 60], [7, 44, 7], mesh((0.5, 0.36, 0.36), "TexPlaster", 4)))
            out.append(piece(f"SpireTop{n}", [x, 47, 60], [5, 8, 5], mesh((0.36, 0.26, 0.28)), rotation=[0, 45, 0]))
            out.append(piece(f"Dome{n}", [x + 26, 20, 66], [18, 16, 18], mesh((0.46, 0.34, 0.34), shape="sphere")))
            out.append(piece(f"Nave{n}", [x + 26, 6, 66], [24, 12, 16], mesh((0.5, 0.38, 0.36), "TexPlaster", 4)))
    elif kind == "cranes":
        for n, x in enumerate(range(int(x0) + 40, int(x1), 90)):
            out.append({"name": f"Crane{n:02d}", "position": [r(x + rng.uniform(-20, 20)), 0, r(rng.uniform(42, 55))],
                        "rotation": [0, r(rng.choice([0, 180]) + rng.uniform(-15, 15)), 0],
                        "components": [model("Crane")]})
    elif kind == "chimneys":
        for n, x in enumerate(range(int(x0) + 60, int(x1), 150)):
            x += rng.uniform(-30, 30)
            out.append(piece(f"Chimney{n:02d}", [x, 24, 48], [3.2, 24, 3.2],
                             mesh((0.48, 0.38, 0.34), "TexBrick", 2, shape="cylinder")))
            out.append({"name": f"WaterTower{n:02d}", "position": [r(x + 40), 0, 42], "components": [model("WaterTower")]})
    elif kind == "bridge":
        # The bridge the street leads to: its towers rise past the far end, and a few more along the skyline.
        for n, (x, z) in enumerate([(end + 60, 30), (end + 200, 30), (x0 + 100, 120)]):
            out.append({"name": f"BridgeTower{n}", "position": [r(x), 0, z], "rotation": [0, 0, 0],
                        "components": [model("BridgeTower", (0.55, 0.45, 0.42))]})
        out.append(piece("BridgeDeck", [end + 130, 9, 30], [260, 1.6, 18], mesh((0.3, 0.26, 0.25))))
    return out


# ---- the street itself ---------------------------------------------------------------------------

def surfaces(style, x0, x1, start, end):
    """The road, pavements and kerbs from x0 to x1 (the whole length the camera can see); the colliders
    of the walkable street stay with the level. The cross streets past each end close the view."""
    mid, length = (x0 + x1) / 2, x1 - x0
    road, road_scale, road_tint = style["road"]
    pave, pave_scale = style["pavement"]
    # Each surface covers only its own strip, none under another: the picture is drawn once over. The
    # road and the pavements come in lengths of SEGMENT, so that the lamps light the stretch they stand
    # by (a drawn piece is lit by the few lights nearest to it).
    out = []
    n = max(1, round(length / SEGMENT))
    step = length / n
    for k in range(n):
        cx = x0 + step * (k + 0.5)
        out += [
            piece(f"Road{k:02d}", [cx, -0.05, -1.75], [step, 0.1, 14.5], mesh(road_tint, road, road_scale)),
            piece(f"FarPavement{k:02d}", [cx, 0.08, 7.5], [step, 0.16, 4], mesh((1, 1, 1), pave, pave_scale)),
            piece(f"NearPavement{k:02d}", [cx, 0.08, -10.7], [step, 0.16, 3], mesh((0.8, 0.8, 0.8), pave, pave_scale / 2)),
        ]
    out += [
        piece("FarKerb", [mid, 0.09, 5.45], [length, 0.18, 0.3], mesh((0.62, 0.61, 0.58))),
        piece("NearKerb", [mid, 0.09, -9.05], [length, 0.18, 0.3], mesh((0.62, 0.61, 0.58))),
        piece("NearWall", [mid, 0.45, -12.45], [length, 0.9, 0.5], mesh((0.45, 0.44, 0.42))),
        piece("NearGround", [mid, -0.02, -17.7], [length, 0.04, 10], mesh((0.22, 0.21, 0.2))),
    ]
    if style["line"]:
        out.append(piece("CentreLine", [mid, 0.01, -1.75], [length, 0.02, 0.16], mesh((1, 1, 1), "TexRoadLine", 6)))
    # The cross streets that close the view past each end: their road, across the street's own.
    for side, x in (("Start", start - CROSS), ("End", end + CROSS)):
        if x0 <= x <= x1:
            out.append(piece(f"CrossRoad{side}", [x, -0.04, 20], [16, 0.08, 200], mesh(road_tint, road, road_scale)))
    return out


def cross_houses(style, rng, start, end):
    """The houses across each cross street, facing the street's far ends."""
    out = []
    for side, x, sign in (("Start", start - CROSS - 14, -1), ("End", end + CROSS + 14, 1)):
        z = -40
        n = 0
        while z < 60:
            kind = pick_kind(rng, style["houses"])
            h, w = house(n, 0, rng, kind, False)
            # Turned to face the street's end: its front towards -sign x, running along z.
            h["name"] = f"Cross{side}{n:02d}"
            h["position"] = [r(x), 0, r(z + w / 2)]
            h["rotation"] = [0, -90 * sign, 0]
            for kid in h["children"]:
                kid["position"][0] -= w / 2
            out.append(h)
            z += w
            n += 1
    return out


def barricade(style, rng, x, facing, tag):
    """Where the player's way stops at x: the level's wall collider stays invisible there, and this is
    what stands across the street in its place, seen from the street (facing: -1 at the start, 1 at
    the end)."""
    kind = style["barricade"]
    out = []
    d = facing * 1.5  # just past the wall
    for k, z in enumerate([-7.5, -4.5, -1.5, 1.5, 4.5]):
        if kind in ("barriers", "quarantine", "stalls") or k % 2 == 0:
            out.append(prop(f"{tag}Barrier{k}", "ConcreteBarrier", [x + d, 0, z], yaw=90 + rng.uniform(-8, 8)))
    if kind == "containers":
        # Containers dumped across the far half of the street, the near half left to the barriers, so
        # that nothing tall stands close to the camera.
        for k, (z, h) in enumerate([(0.5, 1), (6.5, 2)]):
            out.append(piece(f"{tag}Containers{k}", [x + d * (5 + 3 * k), 1.3 * h, z], [2.45, 2.6 * h, 6.1],
                             mesh(tint(rng, (0.6, 0.2, 0.12), 0.2), "TexCorrugated", 2)))
    elif kind == "quarantine":
        for k in range(6):
            out.append({"name": f"{tag}Fence{k}", "position": [r(x + d * 2), 0, r(-8 + 3 * k)], "rotation": [0, 90, 0],
                        "components": [model("ChainFence")]})
        out.append(prop(f"{tag}Tent", "Tent", [x + d * 6, 0, -3], yaw=90))
        out.append(prop(f"{tag}Ambulance", "Ambulance", [x + d * 6, 0, 3.5], yaw=75))
    elif kind == "stalls":
        out.append(prop(f"{tag}Van", "Van", [x + d * 3.5, 0, -2], yaw=80))
        out.append(prop(f"{tag}Stall", "MarketStall", [x + d * 2.5, 0, 3], yaw=100))
        out.append(prop(f"{tag}Sandbags", "Sandbags", [x + d * 1.2, 0, 6.8], yaw=90))
    elif kind == "wrecks":
        out.append(prop(f"{tag}Bus", "Bus", [x + d * 7, 0, 0], yaw=70, color=(0.42, 0.3, 0.26)))
        for k in range(5):
            out.append(piece(f"{tag}Rubble{k}", [x + d * (1.5 + k * 0.4), 0.3, -8 + 4 * k + rng.uniform(-1, 1)],
                             [rng.uniform(1, 2.5), rng.uniform(0.4, 1.2), rng.uniform(1, 2)],
                             mesh((0.25, 0.22, 0.2), "TexBrick", 2), rotation=[rng.uniform(-15, 15), rng.uniform(0, 90), 0]))
    else:
        out.append(prop(f"{tag}Sandbags", "Sandbags", [x + d * 1.2, 0, -3], yaw=90))
        out.append(prop(f"{tag}Van", "Van", [x + d * 4, 0, 2], yaw=70))
    return out


def pavement_props(style, rng, start, end, keep_clear):
    """Props along the far pavement and parked along its kerb, solid, clear of `keep_clear` (x, reach)."""
    out = []

    def clear(x, reach):
        return all(abs(x - cx) > reach + cr for cx, cr in keep_clear)

    n = 0
    for kind, every in style.get("pavement_props", []):
        x = start + 12 + rng.uniform(0, every)
        while x < end - 20:
            if clear(x, 2.5):
                name = f"{kind.capitalize()}{n:03d}"
                if kind == "stall":
                    out.append(prop(name, "MarketStall", [x, 0.16, 7.4], yaw=180, solid=(2.7, 2.2, 1.3)))
                elif kind == "bench":
                    out.append(prop(name, "Bench", [x, 0.16, 8.3], yaw=180, solid=(1.8, 0.9, 0.5)))
                elif kind == "bin":
                    out.append(prop(name, "Bin", [x, 0.16, 8.5], solid=(0.7, 1.1, 0.7)))
                elif kind == "bollard":
                    out.append(prop(name, "Bollard", [x, 0.16, 6.0]))
                elif kind == "drums":
                    for k in range(rng.randint(2, 4)):
                        out.append(prop(f"{name}_{k}", "OilDrum", [x + 0.7 * k, 0.16, 7.6 + rng.uniform(-0.3, 0.3)],
                                        solid=(0.6, 0.9, 0.6)))
                elif kind == "pallets":
                    for k in range(rng.randint(1, 4)):
                        out.append(prop(f"{name}_{k}", "Pallet", [x, 0.16 + 0.17 * k, 7.5], yaw=rng.uniform(-10, 10)))
                elif kind == "crates":
                    s = rng.choice([1.0, 1.2])
                    for k in range(rng.randint(1, 3)):
                        out.append(piece(f"{name}_{k}", [x + 1.25 * k, 0.16 + s / 2, 7.3], [s, s, s],
                                         mesh(tint(rng, (0.6, 0.45, 0.28), 0.1), "TexPlaster", 1)))
                elif kind == "tent":
                    out.append(prop(name, "Tent", [x, 0.16, 7.6], yaw=180 + rng.uniform(-4, 4), solid=(3, 2.4, 3)))
                elif kind == "ambulance":
                    out.append(prop(name, "Ambulance", [x, 0, 4.2], yaw=rng.choice([0, 180]), solid=(5.2, 2, 1.9)))
                elif kind == "barrier":
                    out.append(prop(name, "ConcreteBarrier", [x, 0.16, 6.2], solid=(3, 0.9, 0.6)))
                elif kind == "rubble":
                    for k in range(rng.randint(2, 4)):
                        out.append(piece(f"{name}_{k}", [x + rng.uniform(-1.5, 1.5), 0.3, 7.2 + rng.uniform(-1, 1)],
                                         [rng.uniform(0.6, 1.8), rng.uniform(0.3, 0.9), rng.uniform(0.6, 1.4)],
                                         mesh((0.28, 0.24, 0.22), "TexBrick", 2),
                                         rotation=[rng.uniform(-20, 20), rng.uniform(0, 90), rng.uniform(-20, 20)]))
                elif kind == "burnt":
                    out.append(prop(name, "Car", [x, 0, 4.1], yaw=rng.uniform(-20, 20), color=(0.2, 0.17, 0.15),
                                    material="Iron", solid=(4, 1.5, 1.8)))
                n += 1
            x += every * rng.uniform(0.7, 1.3)
    x = start + 30 + rng.uniform(0, 20)
    while x < end - 30:
        if clear(x, 4) and style.get("parked"):
            part, colour = rng.choice(style["parked"])
            out.append(prop(f"Parked{n:03d}", part, [x, 0, 4.15], yaw=rng.choice([0, 180]), color=colour,
                            solid=(4.6 if part != "Car" else 4.0, 1.9, 1.8)))
            n += 1
        x += rng.uniform(45, 90)
    return out


def smoke_columns(rng, x0, x1):
    """Smoke rising far off over the burning city, always on (they cost little at this count)."""
    out = []
    for n, x in enumerate(range(int(x0) + 30, int(x1), 70)):
        x += rng.uniform(-20, 20)
        out.append({"name": f"SmokeColumn{n:02d}", "position": [r(x), 6, r(rng.uniform(17, 26))], "rotation": [-90, 0, 0],
                    "components": [{"type": "ParticleSystem", "looping": True, "rate": 3, "lifetime": 9, "speed": 1.5,
                                    "spread": 18, "size": 8, "endSize": 24, "color": [0.26, 0.2, 0.19, 0.75],
                                    "endColor": [0.45, 0.38, 0.36, 0], "rise": 2.6}]})
        out.append({"name": f"FireGlow{n:02d}", "position": [r(x), 1.5, r(out[-1]["position"][2])], "rotation": [-90, 0, 0],
                    "components": [{"type": "ParticleSystem", "looping": True, "rate": 5, "lifetime": 1.6, "speed": 1.5,
                                    "spread": 30, "size": 4, "endSize": 2, "color": [1, 0.45, 0.1, 0.7],
                                    "endColor": [0.8, 0.2, 0.05, 0], "additive": True, "rise": 1.5}]})
    return out


def around(style, rng, start, end, houses_beyond, pad=None):
    """What lies past both ends (the barricades, the street going on to its cross streets), behind the
    row and on the skyline: drawn only."""
    x0, x1 = start - BEYOND, end + BEYOND
    far = houses_beyond + cross_houses(style, rng, start, end)
    far += barricade(style, rng, start, -1, "Start") + barricade(style, rng, end, 1, "End")
    far += behind(style, rng, x0 - 60, x1 + 60, pad) + skyline(style, rng, x0 - 200, x1 + 200)
    far += landmarks(style, rng, x0, x1, end)
    if style.get("smoke"):
        far += smoke_columns(rng, x0, x1)
    return far


def dress(style_name, rng, start, end, keep_clear, plan):
    """Every drawn piece of a street's look, as the scene's top-level objects: the surfaces, the row of
    houses (the level's plan of it, solid along the walkable street), the pavement's props, and, drawn
    only, everything beyond both ends and behind the row; with the street's sky."""
    style = STYLES[style_name]
    houses, beyond_houses = row(style, rng, start - BEYOND, end + BEYOND, plan, pad=end - 10)
    objects = [
        {"name": "Surfaces", "navigation": False, "children": surfaces(style, start - BEYOND - 60, end + BEYOND + 60, start, end)},
        {"name": "Houses", "children": houses},
        {"name": "Props", "children": pavement_props(style, rng, start, end, keep_clear)},
        {"name": "Beyond", "navigation": False, "children": around(style, rng, start, end, beyond_houses, end - 10)},
    ]
    if style.get("environment"):
        objects.append({"name": "Sky", "components": [dict({"type": "Environment"}, **style["environment"])]})
    return objects


def surroundings(style_name, rng, start, end, name):
    """For a street laid out by hand between `start` and `end`: the same world around it, as one
    template (its surfaces past the ends, the houses going on, the barricades, what stands behind)."""
    style = STYLES[style_name]
    _, before = row(style, rng, start - BEYOND, math.floor(start / STOREY) * STOREY)
    _, after = row(style, rng, math.ceil(end / STOREY) * STOREY, end + BEYOND)
    beyond_houses = before + after
    pieces = surfaces(style, start - BEYOND - 60, start - 0.5, start, end) + surfaces(style, end + 0.5, end + BEYOND + 60, start, end)
    for k, p in enumerate(pieces):
        p["name"] += "Start" if k < len(pieces) // 2 else "End"
    # The backs of the buildings behind the row: the hand-laid houses stand apart, and the gaps between
    # them look onto this, never onto empty sky.
    backs = [piece("Backs", [(start + end) / 2, 4, 14.5], [end - start + 20, 8, 5], mesh((0.2, 0.19, 0.22), "TexBrick", 2))]
    for side, x0, x1 in (("Start", start - BEYOND - 60, start + 10), ("End", end - 10, end + BEYOND + 60)):
        backs.append(piece(f"Yard{side}", [(x0 + x1) / 2, 0.02, 12.75], [x1 - x0, 0.04, 6.5], mesh((0.2, 0.19, 0.18))))
    return {"name": name, "navigation": False,
            "children": pieces + backs + around(style, rng, start, end, beyond_houses)}


def lamp_override(style_name):
    """The street lights' colour for the style, for the StreetLights instances (none: the template's)."""
    lamps = STYLES[style_name].get("lamps")
    if not lamps:
        return None
    return {"*:Light": {"color": [*lamps, 1]}, "*:LightShade": {"litColor": [*lamps, 1]}}
