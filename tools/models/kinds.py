"""Builds a model for each enemy kind whose template draws primitive shapes, in Blender, from the
template itself: every MeshRenderer part becomes a mesh of the same name (its path under the kind:
"Torso", "Head/EyeL"), shaped as the shape it replaces but rounder and finished (bevelled boxes,
smooth spheres, capsules with a hand or foot at their lower end), in a white material with darker
ends, so that the template's colour still tints it and each kind keeps the colours it is known by.
Run by tools/make_models.py inside Blender with the content folder after the output folder.
"""
import json
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters as c  # noqa: E402

KINDS = ["Zombi2AI", "WomanZombie", "Zombie3AI", "Monster5", "Monster6", "Monster7", "Monster8", "Monster9"]


def shape_pieces(shape, base, shade):
    """The pieces of one part in its own unit space (the object's scale sizes it)."""
    if shape == "box":
        body = c.piece("box", (0, 0, 0), (1, 1, 1), base)
        bevel = body.modifiers.new("bevel", "BEVEL")
        bevel.width = 0.08
        bevel.segments = 2
        bpy.context.view_layer.objects.active = body
        bpy.ops.object.modifier_apply(modifier="bevel")
        return [body, c.piece("box", (0, -0.46, 0), (1.02, 0.08, 1.02), shade)]
    if shape == "sphere":
        return [c.piece("sphere", (0, 0, 0), (1, 1, 1), base, segments=16)]
    if shape == "cylinder":
        return [c.piece("cylinder", (0, 0, 0), (1, 2, 1), base, segments=16)]
    if shape == "capsule":  # radius 0.5, 2 tall: a limb, its hand or foot darker at the bottom
        return [
            c.piece("cylinder", (0, 0.1, 0), (1, 1.2, 1), base, segments=14),
            c.piece("sphere", (0, 0.7, 0), (1, 0.6, 1), base, segments=14),
            c.piece("sphere", (0, -0.62, 0.08), (1.05, 0.8, 1.15), shade, segments=14),
        ]
    return [c.piece("box", (0, 0, 0), (1, 1, 1), base)]


def parts_of(template):
    out = []

    def walk(o, path):
        for comp in o.get("components", []):
            if comp.get("type") == "MeshRenderer" and "shape" in comp:
                out.append((path, comp["shape"]))
        for child in o.get("children", []):
            walk(child, (path + "/" if path else "") + child["name"])

    walk(template, "")
    return [(p, s) for p, s in out if p]


def kind(name, content):
    template = json.load(open(os.path.join(content, "templates", name + ".json")))
    c.clear()
    c.MATERIALS.clear()
    base = c.material("Skin", (1, 1, 1))
    shade = c.material("Shade", (0.55, 0.52, 0.5))
    for path, shape in parts_of(template):
        c.part(path, shape_pieces(shape, base, shade), (1, 1, 1))
    c.export(name)


if __name__ == "__main__":
    content = sys.argv[sys.argv.index("--") + 2]
    for k in KINDS:
        if os.path.exists(os.path.join(content, "templates", k + ".json")):
            kind(k, content)
