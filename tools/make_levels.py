#!/usr/bin/env python3
"""Writes the streets of Level2 to Level5 (content/scenes/LevelN.json) from the designer's table below.

Each level is one street along +x: the ground, the pavement, the kerb, a row of houses, props, a sky
wall, the sun, the LevelRig (player, controls, camera, HUD, ExitGame), the placed enemies under the
rig's "Game" object, the waves (a trigger and its spawner each), gas tank clusters beside the crowds,
ammunition gifts on the walking line, flickering street-light groups, burning wrecks and the helicopter
at the far end. Everything is drawn from a fixed seed per level, so running it again writes the same
files. Bake each street's navigation mesh afterwards: `shamble bake LevelN`.

Run from anywhere: tools/make_levels.py [--out DIR] [LevelN ...]   (no names: every level of the table)
"""

import json
import math
import random
import sys

import common
import streets

START_X = -29.5  # the wall behind the player's start, as in Level1
STREET_Z = (-6.5, 2.5)  # where enemies stand across the street (the player walks at z 0)

# The designer's table. Per level:
#   seed, end (x of the far wall; the helicopter stands 10 before it),
#   look: the street's style (its houses, props, sky and what lies beyond its ends: tools/streets.py),
#         sun colour/intensity/rotation, street-light groups (x of their first lamp), wrecks (x, z, yaw),
#         props standing in the street (kind, every N units),
#   player: health, totalWeapon (weapons 0..N-1 in the cycle), reserves by weapon field prefix,
#   sections: [x0, x1, spacing, {kind: weight}] placed enemies, one every `spacing` units (jittered),
#   enemy: per-kind overrides of placed enemies (health, attackDamages, speed),
#   waves: [trigger x, spawner offset from the trigger, {kind: count}, rate],
#   tanks: x of a cluster of gas tanks on the pavement's edge (2 or 3 tanks, beside a crowd),
#   gifts: x of an ammunition gift on the walking line.
LEVELS = {
    "Level2": {
        "seed": 2002,
        "end": 1230,
        "look": {
            "style": "market",
            "sun": ([1.0, 0.64, 0.4], 0.8, [14, 60, 0]),
            "lights": [-20, 420, 860],
            "wrecks": [(240, 4.2, 10), (610, -7.0, 190), (1150, -7.2, 170)],
            "props": [("crate", 55), ("bin", 80)],
        },
        "player": {"health": 100, "totalWeapon": 4,
                   "reserve": {"pistol1": 96, "m4a1": 120, "sg1": 24, "ak47": 90}},
        "sections": [
            [24, 400, 14, {"Zombi2AI": 5, "Monster4": 3, "Monster8": 2}],
            [400, 800, 12, {"Zombi2AI": 3, "Monster4": 3, "Monster8": 2, "Zombie3AI": 2}],
            [800, 1180, 12, {"Monster4": 3, "Zombie3AI": 2, "WomanZombie": 2, "Monster8": 2}],
        ],
        "enemy": {"scale": {"health": 0.3, "attackDamages": 3, "speed": 0.95}},
        "waves": [
            [180, 32, {"Zombi2AI": 3, "Monster8": 1}, 2.5],
            [420, 34, {"Monster4": 2, "Zombi2AI": 2}, 2.5],
            [640, -30, {"Zombi2AI": 3}, 3.0],
            [760, 33, {"Zombie3AI": 2, "Monster8": 2}, 2.5],
            [930, 33, {"WomanZombie": 2, "Monster4": 2}, 2.5],
            [1100, 32, {"Zombie3AI": 2, "WomanZombie": 2, "Monster8": 2}, 2.6],
        ],
        "tanks": [225, 465, 805, 975, 1142],
        "gifts": [300, 700, 1050],
    },
    "Level3": {
        "seed": 3003,
        "end": 560,
        "look": {
            "style": "docks",
            "sun": ([0.55, 0.65, 0.95], 0.5, [40, -30, 0]),
            "lights": [-20, 250],
            "wrecks": [(120, 4.1, 20), (270, -7.0, 175), (420, 4.2, -10)],
            "props": [("barrier", 45), ("crate", 70)],
        },
        "player": {"health": 100, "totalWeapon": 7,
                   "reserve": {"pistol1": 96, "m4a1": 150, "ak47": 120, "skorpion": 130, "ump45": 135}},
        "sections": [
            [30, 200, 6.5, {"Zombi2AI": 2, "Zombie3AI": 3, "WomanZombie": 3, "Monster9": 1}],
            [200, 380, 6, {"Zombie3AI": 3, "WomanZombie": 3, "Monster9": 2, "Monster7": 1}],
            [380, 510, 5.5, {"WomanZombie": 3, "Monster9": 2, "Monster7": 2, "Monster4": 2}],
        ],
        "enemy": {"scale": {"health": 0.35, "attackDamages": 4, "speed": 0.95}},
        "waves": [
            [90, 32, {"WomanZombie": 2, "Zombie3AI": 2}, 2.0],
            [170, -28, {"Zombi2AI": 3}, 2.0],
            [240, 32, {"Monster9": 2, "WomanZombie": 2}, 2.0],
            [330, 32, {"Zombie3AI": 2, "Monster7": 2}, 2.0],
            [430, 33, {"WomanZombie": 3, "Monster9": 2, "Monster4": 1}, 2.6],
            [490, 32, {"Zombie3AI": 3}, 2.5],
        ],
        "tanks": [132, 282, 372, 473],
        "gifts": [150, 320, 470],
    },
    "Level4": {
        "seed": 4004,
        "end": 1320,
        "look": {
            "style": "hospital",
            "sun": ([0.65, 0.85, 0.65], 0.45, [30, 120, 0]),
            "lights": [-20, 380, 760, 1090],
            "wrecks": [(180, 4.1, 5), (400, -7.1, 185), (640, 4.0, -20), (880, -7.0, 160), (1150, 4.2, 30)],
            "props": [("barrier", 50), ("bin", 65), ("crate", 90)],
        },
        "player": {"health": 100, "totalWeapon": 10,
                   "reserve": {"pistol1": 96, "m4a1": 150, "ak47": 150, "skorpion": 130, "ump45": 135,
                               "sg553": 90, "deagle": 36}},
        "sections": [
            [24, 420, 10, {"Zombi2AI": 2, "Zombie3AI": 2, "WomanZombie": 2, "Monster4": 2, "Monster8": 1}],
            [420, 850, 9, {"Zombie3AI": 2, "WomanZombie": 2, "Monster9": 2, "Monster7": 2, "Monster5": 1}],
            [850, 1270, 9, {"WomanZombie": 2, "Monster9": 2, "Monster7": 2, "Monster5": 2, "Zombie3AI": 2}],
        ],
        "enemy": {"scale": {"health": 0.3, "attackDamages": 3, "speed": 1.0}},
        "waves": [
            [140, 32, {"Zombi2AI": 3, "WomanZombie": 2}, 2.8],
            [300, 33, {"Zombie3AI": 3, "Monster8": 2}, 2.6],
            [470, -30, {"WomanZombie": 3}, 2.0],
            [560, 33, {"Monster9": 2, "Monster7": 2, "Monster5": 1}, 2.0],
            [720, 32, {"WomanZombie": 3, "Zombie3AI": 2}, 1.8],
            [880, 33, {"Monster5": 2, "Monster9": 2, "Monster4": 1}, 2.4],
            [1000, -30, {"Zombie3AI": 3, "Monster9": 1}, 1.8],
            [1100, 33, {"WomanZombie": 3, "Monster5": 2, "Monster7": 2}, 2.4],
            [1230, 33, {"Monster9": 3, "Zombie3AI": 3, "Monster5": 1}, 2.2],
        ],
        "tanks": [192, 343, 603, 762, 923, 1143, 1273],
        "gifts": [250, 520, 800, 1060, 1200],
    },
    "Level5": {
        "seed": 5005,
        "end": 1010,
        "look": {
            "style": "burning",
            "sun": ([1.0, 0.5, 0.28], 0.65, [16, 25, 0]),
            "lights": [-20, 400, 720],
            "wrecks": [(19, 4.1, 25), (210, -7.1, 180), (370, 4.0, -10), (530, -7.0, 165), (690, 4.2, 15),
                       (850, -7.1, 190), (960, 4.1, -25)],
            "props": [("barrier", 40), ("bin", 75)],
        },
        "player": {"health": 100, "totalWeapon": 13,
                   "reserve": {"pistol1": 96, "m4a1": 150, "ak47": 150, "skorpion": 130, "ump45": 135,
                               "sg553": 90, "deagle": 36, "g36c": 150}},
        "sections": [
            [30, 330, 8, {"Zombie3AI": 3, "WomanZombie": 3, "Monster9": 2, "Monster8": 2}],
            [330, 660, 6.5, {"WomanZombie": 3, "Monster9": 3, "Monster7": 2, "Monster5": 2, "Zombie3AI": 2}],
            [660, 960, 7, {"Monster5": 3, "Monster9": 3, "WomanZombie": 3, "Zombie3AI": 2, "Monster7": 1}],
        ],
        "enemy": {"scale": {"health": 0.6, "attackDamages": 5, "speed": 1.05}},
        "waves": [
            [100, 32, {"WomanZombie": 3, "Zombie3AI": 2}, 1.6],
            [190, -30, {"Monster9": 3}, 1.6],
            [280, 33, {"Zombie3AI": 3, "Monster5": 2}, 1.6],
            [380, 32, {"WomanZombie": 3, "Monster9": 3}, 1.5],
            [470, -30, {"Zombie3AI": 3, "WomanZombie": 2}, 1.5],
            [560, 33, {"Monster5": 3, "Monster7": 2, "Monster9": 2}, 1.4],
            [650, 32, {"WomanZombie": 4, "Zombie3AI": 3}, 1.4],
            [740, -30, {"Monster9": 3, "Monster5": 1}, 1.4],
            [830, 33, {"Monster5": 3, "WomanZombie": 3, "Monster9": 3}, 2.2],
            [920, 33, {"Zombie3AI": 4, "Monster5": 2, "WomanZombie": 3}, 1.5],
        ],
        "tanks": [142, 323, 422, 603, 700, 873, 963],
        "gifts": [160, 350, 520, 700, 880],
    },
}

KINDS = ["Zombi2AI", "WomanZombie", "Zombie3AI", "Monster4", "Monster5", "Monster6", "Monster7", "Monster8",
         "Monster9"]
# Kinds whose every tick sets their agent's speed (Monster9 walks at 1.5, and runs at 4 once hit): a
# level's speed would have no effect on them.
OWN_PACE = {"Monster9"}
# Level1's street is laid out by hand; its enemies' designer values come from here, and the world around
# it (past both ends, behind its houses, its skyline) as the template Level1Surroundings.
LEVEL1 = {"seed": 1001, "end": 1399.5, "enemy": {"scale": {"health": 0.2, "attackDamages": 2, "speed": 0.8}}}


def solid(name, position, scale, shape, color, collider=True, texture=None, **extra):
    """A drawn shape; its collider, when it has one, on a child of its own, so that a touch that meets
    it marks the shape itself."""
    renderer = {"type": "MeshRenderer", "shape": shape, "color": [*(round(c, 3) for c in color), 1]}
    if texture:
        renderer.update(texture={"texture": texture}, textureScale=1)
    obj = {"name": name, "position": position, "scale": scale, "components": [renderer]}
    if collider:
        obj["children"] = [{"name": "Collider", "components": [{"type": "BoxCollider"}]}]
    obj.update(extra)
    return obj


def box(name, position, scale, color, collider=True, **extra):
    return solid(name, position, scale, "box", color, collider, **extra)


def cylinder(name, position, scale, color):
    return solid(name, position, scale, "cylinder", color)


def ground(name, position, scale):
    # The street itself: tagged "Ground", which a touch never selects; drawn by the street's surfaces.
    return {"name": name, "tag": "Ground", "position": position, "scale": scale,
            "components": [{"type": "BoxCollider"}]}


def wall(name, position, scale):
    # Where the player's way stops: solid, drawn as the street's barricade (tools/streets.py).
    return {"name": name, "position": position, "scale": scale, "children": [
        {"name": "Collider", "components": [{"type": "BoxCollider"}]}]}


def standing(name, position, instance, rotation=None):
    """A template instance under a holder at its own place (what a touch on it marks)."""
    holder = {"name": name, "position": position, "children": [instance]}
    if rotation:
        holder["rotation"] = rotation
    return holder


def shade(rng, base, spread):
    k = 1 + rng.uniform(-spread, spread)
    return [min(1.0, c * k) for c in base]


def street(name, level, rng):
    """The static street: the ground and pavement to walk on, the walls that end it, the props standing
    in it, the sun, and the style's look around them (tools/streets.py)."""
    look = level["look"]
    end = level["end"]
    length = end - START_X + 1
    mid = round((START_X + end) / 2, 2)
    objects = [
        ground("Ground", [mid, -0.5, 0], [length, 1, 26]),
        ground("Pavement", [mid, 0.08, 7.5], [length, 0.16, 4]),
        {"name": "Walls", "children": [
            wall("StartWall", [START_X, 2, 0], [1, 4, 26]),
            wall("EndWall", [end, 2, 0], [1, 4, 26]),
            wall("KerbFront", [mid, 0.25, -9], [length, 0.5, 0.4])]},
    ]
    # The plan of the row of houses across the walkable street: widths, a height step and a shade per
    # house, drawn from the level's generator (the look fills each in from a generator of its own). The
    # row starts on a whole house-front tile past the start wall.
    plan = []
    x = START_X + 0.5
    while x < end:
        width = rng.choice([12, 12, 16, 20, 24])
        step = rng.choice(range(5))
        plan.append((x + 1, width, step, round(1 + rng.uniform(-0.08, 0.08), 3)))
        x += width
    sun_color, sun_intensity, sun_rotation = look["sun"]
    objects.append({"name": "Sun", "rotation": sun_rotation, "components": [
        {"type": "Light", "lightType": "directional", "color": [*sun_color, 1], "intensity": sun_intensity}]})
    props = []
    for kind, every in look["props"]:
        x = 20 + rng.uniform(0, every)
        while x < end - 30:
            z = rng.choice([4.0, 4.5, -7.5])
            i = len(props)
            if kind == "crate":
                s = rng.choice([1.0, 1.5])
                props.append(box(f"Crate{i:02d}", [round(x, 2), s / 2, z], [s, s, s], shade(rng, [0.6, 0.45, 0.28], 0.1),
                                 texture="TexPlaster"))
            elif kind == "bin":
                props.append(streets.prop(f"Bin{i:02d}", "Bin", [round(x, 2), 0, z], solid=(0.7, 1.1, 0.7)))
            elif kind == "barrier":
                props.append(streets.prop(f"Barrier{i:02d}", "Barrier", [round(x, 2), 0, z], solid=(2.0, 1.0, 0.4)))
            x += every * rng.uniform(0.7, 1.3)
    objects.append({"name": "StreetProps", "children": props})
    # What the street's own pieces must keep clear of: the gas tanks, the wrecks, the gifts, the lamps.
    keep = [(x + 2.5, 4) for x in level["tanks"]] + [(x, 3.5) for x, _, _ in look["wrecks"]]
    keep += [(x, 1.5) for x in level["gifts"]] + [(x + 10 * k, 0.8) for x in look["lights"] for k in range(11)]
    keep += [(end - 10, 12)]  # the helicopter
    # The look draws from a generator of its own: changing it never moves an enemy, a tank or a prop.
    objects += streets.dress(look["style"], random.Random(level["seed"] + 1000), START_X, end, keep, plan)
    return objects


def base_values(kind):
    """The kind's own health and agent speed, as its template gives them."""
    with open(f"{common.CONTENT}/templates/{kind}.json") as f:
        template = json.load(f)
    comps = {c["type"]: c for c in template["components"]}
    return comps[kind]["health"], comps["NavMeshAgent"]["speed"]


def variant(name, level, kind):
    """The level's variant of a kind: the kind's template with the level's designer values.

    The level's `enemy` table gives a `scale` (health and speed as factors of the kind's own, the bite
    `attackDamages` as a number) and, per kind, values that replace the scaled ones. A kind that sets
    its own pace on every tick keeps its template's agent speed: a level tunes it by health and bite."""
    scale = level["enemy"].get("scale", {})
    own = level["enemy"].get(kind, {})
    health, speed = base_values(kind)
    values = {"health": round(own.get("health", health * scale.get("health", 1))),
              "attackDamages": own.get("attackDamages", scale.get("attackDamages", 100))}
    override = {kind: values}
    if kind not in OWN_PACE:
        override["NavMeshAgent"] = {"speed": round(own.get("speed", speed * scale.get("speed", 1)), 2)}
    return {"template": kind, "name": name + kind, "override": override}


def variant_name(name, kind):
    return f"{name}{kind}"


def pick(rng, mix):
    kinds = sorted(mix)
    return rng.choices(kinds, weights=[mix[k] for k in kinds])[0]


def enemies(level, rng):
    placed = []
    for x0, x1, spacing, mix in level["sections"]:
        x = x0 + rng.uniform(0, min(spacing, 4))
        while x < x1:
            kind = pick(rng, mix)
            n = len(placed) + 1
            placed.append({"template": variant_name(level["name"], kind), "id": f"e{n:03d}",
                           "position": [round(x, 2), 0, round(rng.uniform(*STREET_Z), 2)],
                           "rotation": [0, -90, 0]})
            x += spacing * rng.uniform(0.6, 1.4)
    return {"name": "Enemies", "parent": "rig/Game", "children": placed}


def waves(level):
    children = []
    for n, (x, offset, kinds, rate) in enumerate(level["waves"], 1):
        names = sorted(kinds)
        children.append({"template": "EnemySpawn", "id": f"spawn{n}", "position": [x + offset, 0, 0]})
        children.append({"template": "EnemyTrigger", "id": f"wave{n}", "position": [x, 0, 0], "override": {
            "EnemyTrigger": {"enemySpawn": {"ref": f"spawn{n}"},
                             "enemiesType": [{"template": variant_name(level["name"], k)} for k in names],
                             "enemyAmount": [kinds[k] for k in names], "enemyRate": rate}}})
    return {"name": "Waves", "children": children}


def tanks(level, rng):
    children = []
    for x in level["tanks"]:
        for k in range(rng.choice([2, 3])):
            n = len(children) + 1
            children.append(standing(f"GasTank{n:02d}", [round(x + 2.5 * k, 2), 0.7, 4.6],
                                     {"template": "GasTank", "id": f"tank{n}", "name": "Tank"}))
    return {"name": "GasTanks", "children": children}


def rig(level):
    """The rig with the level's own player values, music bed, report titles (plain and cleared), Retry
    (which reloads this level, not the rig's default) and the cleared report's way to the next chapter."""
    name = level["name"]
    player = level["player"]
    controll = {f"{prefix}TotalAmunition": value for prefix, value in player["reserve"].items()}
    leave = [{"target": {"ref": "rig/Player", "component": "PlayerHealth"}, "call": "ShowUILoading"},
             {"target": {"ref": "rig/Controls", "component": "ButtonHandler"}, "call": "LoadNewScene", "arg": name}]
    # A cleared street's report leads on to the next chapter, which the clear has opened.
    number = int(name[len("Level"):])
    onwards = [dict(leave[0]), dict(leave[1], arg=f"Level{number + 1}")] if f"Level{number + 1}" in LEVELS else []
    return {"template": "LevelRig", "id": "rig", "position": [0, 0, 0], "override": {
        "Music:AudioSource": {"clip": {"clip": f"Music{name}"}},
        "Player:PlayerHealth": {"playerHealth": player["health"]},
        "Player:PlayerControll": controll,
        "Controls:ButtonHandler": {"totalWeapon": player["totalWeapon"]},
        "LevelHud/GameOver/Panel:RawImage": {"texture": {"texture": f"Report{name}"}},
        "LevelHud/GameOver/RetryButton:Button": {"onClick": leave},
        "LevelHud/NextChapter:ClearedReport": {"clearedTitle": {"texture": f"Report{name}Cleared"},
                                               "nextChapter": bool(onwards)},
        "LevelHud/NextChapter:Button": {"onClick": onwards}}}


def kinds_of(level):
    kinds = set()
    for section in level["sections"]:
        kinds |= set(section[3])
    for wave in level["waves"]:
        kinds |= set(wave[2])
    return sorted(kinds)


# Keeping the enemies' ground clear. An enemy stands on the navigation mesh, which the bake keeps an
# agent's radius (0.4, rounded up to whole 0.3-unit cells) away from every solid collider that rises
# above a step (0.4): a spawn point or a placed enemy nearer than CLEARANCE to one would appear inside
# the prop, or be pushed off it on its first frame. The footprints come from the scene as written, the
# templates' colliders included, so that what the checker measures is what is kept clear here.
CLEARANCE = 1.2
STEP = 0.4
SHIFTS = [0.5 * k * sign for k in range(1, 25) for sign in (1, -1)]


def yaw_turn(yaw, x, z):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def template_doc(name, cache={}):
    if name not in cache:
        with open(f"{common.CONTENT}/templates/{name}.json") as f:
            cache[name] = json.load(f)
    return cache[name]


def resolved(obj):
    """An object with its template instance unfolded: the template's root under the instance's own
    placement, with the instance's overrides of the root's colliders."""
    if "template" not in obj:
        return obj
    root = dict(resolved(template_doc(obj["template"])))
    for key in ("position", "rotation", "scale"):
        if key in obj:
            root[key] = obj[key]
    own = {k: v for k, v in obj.get("override", {}).items() if ":" not in k}
    if own:
        root["components"] = [dict(c, **own.get(c["type"], {})) for c in root.get("components", [])]
    return root


def footprints(objects):
    """The ground plan of every static solid collider that rises above a step: (kind, centre x, centre z,
    half x, half z, yaw) for boxes, ("circle", x, z, radius) for spheres and capsules."""
    out = []

    def walk(obj, origin, yaw, size, moving):
        obj = resolved(obj)
        lx, ly, lz = obj.get("position", [0, 0, 0])
        lx, lz = yaw_turn(yaw, lx * size[0], lz * size[2])
        x, y, z = origin[0] + lx, origin[1] + ly * size[1], origin[2] + lz
        yaw = yaw + obj.get("rotation", [0, 0, 0])[1]
        size = [a * b for a, b in zip(size, obj.get("scale", [1, 1, 1]))]
        comps = obj.get("components", [])
        moving = moving or any(c["type"] == "Rigidbody" and c.get("enabled", True) for c in comps)
        if obj.get("active", True) and not moving:
            for c in comps:
                if not c["type"].endswith("Collider") or c.get("isTrigger") or not c.get("enabled", True):
                    continue
                cx, cy, cz = c.get("center", [0, 0, 0])
                dx, dz = yaw_turn(yaw, cx * size[0], cz * size[2])
                px, py, pz = x + dx, y + cy * size[1], z + dz
                if c["type"] == "BoxCollider":
                    sx, sy, sz = (abs(a * b) for a, b in zip(c.get("size", [1, 1, 1]), size))
                    if py + sy / 2 > STEP:
                        out.append(("box", px, pz, sx / 2, sz / 2, yaw))
                else:
                    r = c.get("radius", 0.5) * max(abs(size[0]), abs(size[2]))
                    top = py + max(c.get("height", 2 * r) * abs(size[1]) / 2, r) if c["type"] == "CapsuleCollider" else py + r
                    if top > STEP:
                        out.append(("circle", px, pz, r))
        for child in obj.get("children", []):
            walk(child, (x, y, z), yaw, size, moving)

    for obj in objects:
        walk(obj, (0, 0, 0), 0, [1, 1, 1], False)
    return out


def gap(x, z, shape):
    """How far the point (x, z) is from a footprint's edge (0 inside)."""
    if shape[0] == "circle":
        return max(math.hypot(x - shape[1], z - shape[2]) - shape[3], 0)
    _, cx, cz, hx, hz, yaw = shape
    lx, lz = yaw_turn(-yaw, x - cx, z - cz)
    return math.hypot(max(abs(lx) - hx, 0), max(abs(lz) - hz, 0))


def clear(points, shapes):
    return all(gap(x, z, shape) >= CLEARANCE for x, z in points for shape in shapes)


def spawn_points(x, z):
    points = template_doc("EnemySpawn").get("children", [])
    return [(x, z)] + [(x + p["position"][0], z + p["position"][2]) for p in points if p.get("active", True)]


def keep_clear(objects, enemies_group, waves_group):
    """Moves each spawner, and each placed enemy, along the street to the nearest place where it and
    its spawn points stand clear of the scenery."""
    shapes = footprints([o for o in objects if o is not enemies_group and o is not waves_group])
    movable = [o for o in waves_group["children"] if o.get("template") == "EnemySpawn"]
    movable += enemies_group["children"]
    for obj in movable:
        x, y, z = obj["position"]
        spots = spawn_points if obj.get("template") == "EnemySpawn" else (lambda px, pz: [(px, pz)])
        if clear(spots(x, z), shapes):
            continue
        for shift in SHIFTS:
            if clear(spots(x + shift, z), shapes):
                moved = round(x + shift, 2)
                obj["position"] = [int(moved) if moved == int(moved) else moved, y, z]
                break
        else:
            sys.exit(f"make_levels: no clear ground near {obj.get('id')} at x {x}")


def build(name):
    level = dict(LEVELS[name], name=name)
    rng = random.Random(level["seed"])
    look = level["look"]
    end = level["end"]
    objects = street(name, level, rng)
    objects.append(rig(level))
    placed = enemies(level, rng)
    wave_group = waves(level)
    objects.append(placed)
    objects.append(wave_group)
    objects.append(tanks(level, rng))
    objects.append({"name": "Gifts", "children": [
        {"template": "AmunitionGift", "id": f"gift{n}", "position": [x, 0, 0]}
        for n, x in enumerate(level["gifts"], 1)]})
    lamps = streets.lamp_override(look["style"])
    objects.append({"name": "StreetLightGroups", "children": [
        dict({"template": "StreetLights", "id": f"lights{n}", "position": [x, 0, 8.6]},
             **({"override": lamps} if lamps else {}))
        for n, x in enumerate(look["lights"], 1)]})
    objects.append({"name": "Wrecks", "children": [
        standing(f"Wreck{n}", [x, 0, z], {"template": "BurningWreck", "id": f"wreck{n}"}, [0, yaw, 0])
        for n, (x, z, yaw) in enumerate(look["wrecks"], 1)]})
    # The helicopter takes the player anywhere across the street: a crowd can push the player off the
    # middle of the street, and the airframe alone is narrower than the street.
    objects.append(standing("HelicopterPad", [end - 10, 0, 0], {
        "template": "Helicopter", "id": "helicopter", "override": {"BoxCollider": {"size": [5.8, 3, 17.6]}}}))
    keep_clear(objects, placed, wave_group)
    return {"name": name, "objects": objects}


def summary(name, scene):
    placed = next(o for o in scene["objects"] if o.get("name") == "Enemies")["children"]
    waved = sum(sum(w[2].values()) for w in LEVELS[name]["waves"])
    return f"{name}: street to x {LEVELS[name]['end'] - 10}, {len(placed)} enemies placed, {waved} in waves"


def write_variants(name, level, kinds):
    for kind in kinds:
        write_json(common.output("content", "templates", f"{variant_name(name, kind)}.json"),
                   variant(name, level, kind))


def write_json(path, value):
    with open(path, "w") as f:
        f.write(json.dumps(value, indent=1) + "\n")


def write_scene(path, value):
    """A scene or a large template, laid out compactly: an object of the top two levels of the tree per
    line (a group's children each on a line of their own), everything below it on that line, so that the
    file stays small enough to download and a change still shows as the lines of what changed."""
    def dump(obj, depth):
        children = obj.get("children")
        if depth >= 2 or not children:
            return json.dumps(obj, separators=(",", ":"))
        head = json.dumps({k: v for k, v in obj.items() if k != "children"}, separators=(",", ":"))[:-1]
        kids = ",\n".join(dump(c, depth + 1) for c in children)
        return f'{head},"children":[\n{kids}]}}'

    if "objects" in value:
        head = json.dumps({k: v for k, v in value.items() if k != "objects"}, separators=(",", ":"))[:-1]
        text = f'{head},"objects":[\n' + ",\n".join(dump(o, 0) for o in value["objects"]) + "]}"
    else:
        text = dump(value, 0)
    with open(path, "w") as f:
        f.write(text + "\n")


def main(argv=None):
    names = common.command_line(__doc__, argv, names="levels to make (default: every one)").names
    names = names or ["Level1", *sorted(LEVELS)]
    for name in names:
        if name == "Level1":
            write_variants(name, LEVEL1, KINDS)
            write_scene(common.output("content", "templates", "Level1Surroundings.json"),
                       streets.surroundings("night", random.Random(LEVEL1["seed"]), START_X, LEVEL1["end"],
                                            "Level1Surroundings"))
            print("Level1: its enemies' designer values and the world around its street")
            continue
        if name not in LEVELS:
            sys.exit(f"make_levels: no level {name!r} in the table (have {', '.join(sorted(LEVELS))})")
        level = LEVELS[name]
        write_variants(name, level, kinds_of(level))
        scene = build(name)
        write_scene(common.output("content", "scenes", f"{name}.json"), scene)
        print(summary(name, scene))


if __name__ == "__main__":
    main()
