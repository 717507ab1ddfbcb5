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
import random
import sys

import common

START_X = -29.5  # the wall behind the player's start, as in Level1
STREET_Z = (-6.5, 2.5)  # where enemies stand across the street (the player walks at z 0)

# The designer's table. Per level:
#   seed, end (x of the far wall; the helicopter stands 10 before it),
#   look: colours of the ground, pavement, kerb, house palette (base colour and spread), sky wall,
#         sun colour/intensity/rotation, street-light groups (x of their first lamp), wrecks (x, z, yaw),
#         props (kind, every N units),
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
            "ground": [0.33, 0.31, 0.30],
            "pavement": [0.52, 0.47, 0.42],
            "kerb": [0.62, 0.58, 0.52],
            "houses": ([0.62, 0.45, 0.36], 0.18),
            "sky": [0.78, 0.48, 0.34],
            "sun": ([1.0, 0.68, 0.45], 0.75, [18, 60, 0]),
            "lights": [-20, 420, 860],
            "wrecks": [(19, 4.2, 10), (240, 4.2, 10), (610, -7.0, 190), (980, 4.0, -15), (1150, -7.2, 170)],
            "props": [("crate", 55), ("bin", 80)],
        },
        "player": {"health": 100, "totalWeapon": 4,
                   "reserve": {"pistol1": 96, "m4a1": 120, "sg1": 24, "ak47": 90}},
        "sections": [
            [24, 400, 14, {"Zombi2AI": 5, "Monster4": 3, "Monster8": 2}],
            [400, 800, 12, {"Zombi2AI": 3, "Monster4": 3, "Monster8": 2, "Zombie3AI": 2}],
            [800, 1180, 11, {"Monster4": 3, "Zombie3AI": 2, "WomanZombie": 2, "Monster8": 2}],
        ],
        "enemy": {"scale": {"health": 0.3, "attackDamages": 4, "speed": 0.95}},
        "waves": [
            [180, 32, {"Zombi2AI": 3, "Monster8": 1}, 2.5],
            [420, 34, {"Monster4": 2, "Zombi2AI": 2}, 2.5],
            [640, -30, {"Zombi2AI": 3}, 3.0],
            [760, 33, {"Zombie3AI": 2, "Monster8": 2}, 2.5],
            [930, 33, {"WomanZombie": 2, "Monster4": 2}, 2.5],
            [1100, 32, {"Zombie3AI": 2, "WomanZombie": 2, "Monster8": 2}, 2.0],
        ],
        "tanks": [225, 465, 805, 975, 1142],
        "gifts": [300, 700, 1050],
    },
    "Level3": {
        "seed": 3003,
        "end": 560,
        "look": {
            "ground": [0.20, 0.22, 0.25],
            "pavement": [0.34, 0.36, 0.40],
            "kerb": [0.45, 0.47, 0.50],
            "houses": ([0.30, 0.34, 0.42], 0.16),
            "sky": [0.10, 0.13, 0.24],
            "sun": ([0.55, 0.65, 0.95], 0.45, [40, -30, 0]),
            "lights": [-20, 250],
            "wrecks": [(19, 4.2, 200), (120, 4.1, 20), (270, -7.0, 175), (420, 4.2, -10)],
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
            "ground": [0.24, 0.26, 0.22],
            "pavement": [0.38, 0.40, 0.34],
            "kerb": [0.50, 0.52, 0.46],
            "houses": ([0.36, 0.40, 0.30], 0.2),
            "sky": [0.26, 0.32, 0.28],
            "sun": ([0.75, 0.85, 0.70], 0.55, [30, 120, 0]),
            "lights": [-20, 380, 760, 1090],
            "wrecks": [(19, 4.2, -12), (180, 4.1, 5), (400, -7.1, 185), (640, 4.0, -20), (880, -7.0, 160), (1150, 4.2, 30)],
            "props": [("barrier", 50), ("bin", 65), ("crate", 90)],
        },
        "player": {"health": 100, "totalWeapon": 10,
                   "reserve": {"pistol1": 96, "m4a1": 150, "ak47": 150, "skorpion": 130, "ump45": 135,
                               "sg553": 90, "deagle": 36}},
        "sections": [
            [24, 420, 10, {"Zombi2AI": 2, "Zombie3AI": 2, "WomanZombie": 2, "Monster4": 2, "Monster8": 1}],
            [420, 850, 9, {"Zombie3AI": 2, "WomanZombie": 2, "Monster9": 2, "Monster7": 2, "Monster5": 1}],
            [850, 1270, 8, {"WomanZombie": 2, "Monster9": 2, "Monster7": 2, "Monster5": 2, "Zombie3AI": 2}],
        ],
        "enemy": {"scale": {"health": 0.35, "attackDamages": 4, "speed": 1.0}},
        "waves": [
            [140, 32, {"Zombi2AI": 3, "WomanZombie": 2}, 2.0],
            [300, 33, {"Zombie3AI": 3, "Monster8": 2}, 2.0],
            [470, -30, {"WomanZombie": 3}, 2.0],
            [560, 33, {"Monster9": 2, "Monster7": 2, "Monster5": 1}, 2.0],
            [720, 32, {"WomanZombie": 3, "Zombie3AI": 2}, 1.8],
            [880, 33, {"Monster5": 2, "Monster9": 2, "Monster4": 1}, 1.8],
            [1000, -30, {"Zombie3AI": 3, "Monster9": 1}, 1.8],
            [1100, 33, {"WomanZombie": 3, "Monster5": 2, "Monster7": 2}, 1.6],
            [1230, 33, {"Monster9": 3, "Zombie3AI": 3, "Monster5": 1}, 1.5],
        ],
        "tanks": [192, 343, 603, 762, 923, 1143, 1273],
        "gifts": [250, 520, 800, 1060, 1200],
    },
    "Level5": {
        "seed": 5005,
        "end": 1010,
        "look": {
            "ground": [0.22, 0.17, 0.16],
            "pavement": [0.34, 0.27, 0.25],
            "kerb": [0.44, 0.36, 0.33],
            "houses": ([0.30, 0.20, 0.18], 0.2),
            "sky": [0.42, 0.12, 0.08],
            "sun": ([1.0, 0.45, 0.25], 0.6, [12, 200, 0]),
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
            [830, 33, {"Monster5": 3, "WomanZombie": 3, "Monster9": 3}, 1.5],
            [920, 33, {"Zombie3AI": 4, "Monster5": 2, "WomanZombie": 3}, 1.5],
        ],
        "tanks": [142, 323, 422, 603, 700, 873, 963],
        "gifts": [160, 350, 520, 700, 880],
    },
}

KINDS = ["Zombi2AI", "WomanZombie", "Zombie3AI", "Monster4", "Monster5", "Monster6", "Monster7", "Monster8",
         "Monster9"]
# Level1's street is laid out by hand; only its enemies' designer values come from here.
LEVEL1 = {"enemy": {"scale": {"health": 0.2, "attackDamages": 2, "speed": 0.8}}}


def solid(name, position, scale, shape, color, collider=True, **extra):
    """A drawn shape; its collider, when it has one, on a child of its own, so that a touch that meets
    it marks the shape itself."""
    obj = {"name": name, "position": position, "scale": scale,
           "components": [{"type": "MeshRenderer", "shape": shape, "color": [*(round(c, 3) for c in color), 1]}]}
    if collider:
        obj["children"] = [{"name": "Collider", "components": [{"type": "BoxCollider"}]}]
    obj.update(extra)
    return obj


def box(name, position, scale, color, collider=True, **extra):
    return solid(name, position, scale, "box", color, collider, **extra)


def cylinder(name, position, scale, color):
    return solid(name, position, scale, "cylinder", color)


def ground(name, position, scale, color):
    # The street itself: tagged "Ground", which a touch never selects.
    return {"name": name, "tag": "Ground", "position": position, "scale": scale,
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "shape": "box", "color": [*color, 1]}]}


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
    """The static street: ground, pavement, kerb, walls, houses, sky, props."""
    look = level["look"]
    end = level["end"]
    length = end - START_X + 1
    mid = round((START_X + end) / 2, 2)
    objects = [
        ground("Ground", [mid, -0.5, 0], [length, 1, 26], look["ground"]),
        ground("Pavement", [mid, 0.08, 7.5], [length, 0.16, 4], look["pavement"]),
    ]
    walls = [
        box("StartWall", [START_X, 2, 0], [1, 4, 26], look["kerb"]),
        box("EndWall", [end, 2, 0], [1, 4, 26], look["kerb"]),
        box("KerbFront", [mid, 0.25, -9], [length, 0.5, 0.4], look["kerb"]),
    ]
    base, spread = look["houses"]
    x = START_X + 0.5
    n = 0
    while x < end:
        width = rng.choice([12, 12, 16, 20, 24])
        height = rng.choice([5, 5, 7, 9, 12])
        w = min(width, end - x)
        walls.append(box(f"House{n:02d}", [round(x + w / 2, 2), height / 2, 11.5], [w - 0.4, height, 5],
                         shade(rng, base, spread)))
        x += width
        n += 1
    objects.append({"name": "Walls", "children": walls})
    # The sky: a tall wall far behind the houses, drawn only (no collider, not in the navigation mesh).
    objects.append({"name": "Sky", "navigation": False, "children": [
        box("SkyWall", [mid, 30, 60], [length + 200, 80, 1], look["sky"], collider=False)]})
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
                props.append(box(f"Crate{i:02d}", [round(x, 2), s / 2, z], [s, s, s], shade(rng, [0.55, 0.40, 0.22], 0.1)))
            elif kind == "bin":
                props.append(cylinder(f"Bin{i:02d}", [round(x, 2), 0.6, z], [0.8, 1.2, 0.8], [0.20, 0.30, 0.22]))
            elif kind == "barrier":
                props.append(box(f"Barrier{i:02d}", [round(x, 2), 0.5, z], [2.4, 1.0, 0.4], [0.75, 0.45, 0.15]))
            x += every * rng.uniform(0.7, 1.3)
    objects.append({"name": "Props", "children": props})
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
    `attackDamages` as a number) and, per kind, values that replace the scaled ones."""
    scale = level["enemy"].get("scale", {})
    own = level["enemy"].get(kind, {})
    health, speed = base_values(kind)
    values = {"health": round(own.get("health", health * scale.get("health", 1))),
              "attackDamages": own.get("attackDamages", scale.get("attackDamages", 100))}
    override = {kind: values,
                "NavMeshAgent": {"speed": round(own.get("speed", speed * scale.get("speed", 1)), 2)}}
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
    player = level["player"]
    controll = {f"{prefix}TotalAmunition": value for prefix, value in player["reserve"].items()}
    return {"template": "LevelRig", "id": "rig", "position": [0, 0, 0], "override": {
        "Music:AudioSource": {"clip": {"clip": f"Music{level['name']}"}},
        "Player:PlayerHealth": {"playerHealth": player["health"]},
        "Player:PlayerControll": controll,
        "Controls:ButtonHandler": {"totalWeapon": player["totalWeapon"]}}}


def kinds_of(level):
    kinds = set()
    for section in level["sections"]:
        kinds |= set(section[3])
    for wave in level["waves"]:
        kinds |= set(wave[2])
    return sorted(kinds)


def build(name):
    level = dict(LEVELS[name], name=name)
    rng = random.Random(level["seed"])
    look = level["look"]
    end = level["end"]
    objects = street(name, level, rng)
    objects.append(rig(level))
    objects.append(enemies(level, rng))
    objects.append(waves(level))
    objects.append(tanks(level, rng))
    objects.append({"name": "Gifts", "children": [
        {"template": "AmunitionGift", "id": f"gift{n}", "position": [x, 0, 0]}
        for n, x in enumerate(level["gifts"], 1)]})
    objects.append({"name": "StreetLightGroups", "children": [
        {"template": "StreetLights", "id": f"lights{n}", "position": [x, 0, 8.6]}
        for n, x in enumerate(look["lights"], 1)]})
    objects.append({"name": "Wrecks", "children": [
        standing(f"Wreck{n}", [x, 0, z], {"template": "BurningWreck", "id": f"wreck{n}"}, [0, yaw, 0])
        for n, (x, z, yaw) in enumerate(look["wrecks"], 1)]})
    # The helicopter takes the player anywhere across the street: a crowd can push the player off the
    # middle of the street, and the airframe alone is narrower than the street.
    objects.append(standing("HelicopterPad", [end - 10, 0, 0], {
        "template": "Helicopter", "id": "helicopter", "override": {"BoxCollider": {"size": [5.8, 3, 17.6]}}}))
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


def main(argv=None):
    names = common.command_line(__doc__, argv, names="levels to make (default: every one)").names
    names = names or ["Level1", *sorted(LEVELS)]
    for name in names:
        if name == "Level1":
            write_variants(name, LEVEL1, KINDS)
            print("Level1: its enemies' designer values")
            continue
        if name not in LEVELS:
            sys.exit(f"make_levels: no level {name!r} in the table (have {', '.join(sorted(LEVELS))})")
        level = LEVELS[name]
        write_variants(name, level, kinds_of(level))
        scene = build(name)
        write_json(common.output("content", "scenes", f"{name}.json"), scene)
        print(summary(name, scene))


if __name__ == "__main__":
    main()
