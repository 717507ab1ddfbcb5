"""Builds the thirteen weapons the player holds, in Blender, as one glTF 2.0 file, Weapons.glb, one
part per weapon named after it. Each is authored in real units around the weapon's "Mesh" object in
the rig (forward along +z, `length` long) and divided by that object's scale there. Run by
tools/make_models.py inside Blender.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters as c  # noqa: E402

# name: (kind, length along z, height of the rig's Mesh object, body colour)
WEAPONS = {
    "Pistol1": ("pistol", 0.53, 0.12, (0.2, 0.2, 0.22)),
    "Skorpion": ("machine_pistol", 0.57, 0.12, (0.15, 0.15, 0.16)),
    "Deagle": ("pistol", 0.55, 0.12, (0.6, 0.6, 0.6)),
    "M4A1": ("rifle", 1.0, 0.1, (0.18, 0.19, 0.2)),
    "AK47": ("rifle_wood", 1.0, 0.1, (0.4, 0.25, 0.12)),
    "SG553": ("rifle", 0.97, 0.1, (0.25, 0.25, 0.2)),
    "G36C": ("rifle", 0.87, 0.1, (0.1, 0.1, 0.1)),
    "Ump45": ("smg", 0.85, 0.1, (0.12, 0.12, 0.13)),
    "SG1": ("shotgun", 1.1, 0.1, (0.35, 0.22, 0.12)),
    "SG2": ("shotgun", 1.1, 0.1, (0.3, 0.3, 0.32)),
    "SG3": ("shotgun", 1.1, 0.1, (0.32, 0.2, 0.12)),
    "AWP": ("sniper", 1.25, 0.1, (0.3, 0.34, 0.2)),
    "Launcher": ("launcher", 1.15, 0.1, (0.3, 0.34, 0.22)),
}


def weapon(name, kind, length, height, colour):
    body = c.material(name + "Body", colour)
    metal = c.material("GunMetal", (0.16, 0.16, 0.17))
    wood = c.material("Walnut", (0.42, 0.24, 0.1))
    glass = c.material("ScopeGlass", (0.2, 0.35, 0.5))
    half = length / 2
    along = (90, 0, 0)  # a cylinder along z
    p = []
    if kind in ("pistol", "machine_pistol"):
        p += [c.piece("box", (0, 0.02, 0.0), (0.05, 0.06, length * 0.9), body),
              c.piece("cylinder", (0, 0.02, half * 0.92), (0.025, 0.06, 0.025), metal, rot=along),
              c.piece("box", (0, 0.055, -half * 0.8), (0.02, 0.015, 0.02), metal),
              c.piece("box", (0, 0.055, half * 0.8), (0.01, 0.015, 0.01), metal)]
        if kind == "machine_pistol":
            p.append(c.piece("box", (0, -0.06, half * 0.25), (0.035, 0.12, 0.05), metal))
    elif kind == "launcher":
        p += [c.piece("cylinder", (0, 0.0, 0), (0.1, length, 0.1), body, rot=along, segments=16),
              c.piece("cylinder", (0, 0.0, half * 0.95), (0.13, 0.08, 0.13), metal, rot=along, segments=16),
              c.piece("cylinder", (0, 0.0, -half * 0.95), (0.12, 0.06, 0.12), metal, rot=along, segments=16),
              c.piece("box", (0.0, 0.07, half * 0.2), (0.03, 0.05, 0.08), metal)]
    else:
        receiver = length * 0.42
        p += [c.piece("box", (0, 0.0, -0.02 * length), (0.055, 0.08, receiver), body),
              c.piece("cylinder", (0, 0.012, half * 0.62), (0.022, length * 0.42, 0.022), metal, rot=along),
              c.piece("box", (0, -0.005, half * 0.36), (0.05, 0.05, length * 0.22), wood if kind == "rifle_wood" else body),
              c.piece("box", (0, -0.015, -half * 0.7), (0.045, 0.07, length * 0.32),
                      wood if kind in ("rifle_wood", "shotgun") else body)]
        if kind in ("rifle", "rifle_wood", "smg"):
            p += [c.piece("box", (0, -0.08, 0.05 * length), (0.035, 0.11, 0.06), metal,
                          rot=(-12 if kind == "rifle_wood" else 0, 0, 0)),
                  c.piece("box", (0, 0.055, 0.0), (0.02, 0.03, receiver * 0.8), metal)]
        if kind == "shotgun":
            p += [c.piece("cylinder", (0, 0.035, half * 0.45), (0.04, length * 0.55, 0.04), metal, rot=along),
                  c.piece("cylinder", (0, -0.02, half * 0.42), (0.045, length * 0.22, 0.045), wood, rot=along)]
        if kind == "sniper":
            p += [c.piece("cylinder", (0, 0.09, 0.0), (0.05, length * 0.32, 0.05), metal, rot=along, segments=14),
                  c.piece("cylinder", (0, 0.09, length * 0.165), (0.065, 0.03, 0.065), glass, rot=along, segments=14),
                  c.piece("box", (0, -0.06, 0.02), (0.03, 0.06, 0.06), metal)]
    return c.part(name, p, (0.06, height, length))


def weapons():
    c.clear()
    c.MATERIALS.clear()
    for name, (kind, length, height, colour) in WEAPONS.items():
        weapon(name, kind, length, height, colour)
    c.export("Weapons")


weapons()
