"""Builds the segmented characters in Blender and exports each as glTF 2.0 (.glb).

Run by tools/make_models.py inside Blender:  blender -b --factory-startup --python THIS -- OUTDIR
Every body part is one mesh object named as the game's templates name the part; it is authored in
real units around the part's own origin and divided by the part's scale in the template, so that the
part object's scale brings it back to size. Coordinates below are the game's: x right, y up, z forward.
Nothing is random but a seeded generator, so the same files come out every time.
"""
import math
import random
import sys

import bpy

OUT = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "."
RNG = random.Random(17)


def clear():
    bpy.ops.wm.read_factory_settings(use_empty=True)


MATERIALS = {}


def material(name, rgb):
    if name in MATERIALS:
        return MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (rgb[0], rgb[1], rgb[2], 1)
    bsdf.inputs["Roughness"].default_value = 0.8
    MATERIALS[name] = m
    return m


def to_blender(v):
    """Game (x, y, z) to Blender's (x, -z, y): the exporter turns Blender's z-up into y-up."""
    return (v[0], -v[2], v[1])


def piece(kind, at, size, mat, rot=(0, 0, 0), segments=12):
    """One primitive in game units: a box of `size`, a sphere or a cylinder (along y) fitting `size`."""
    if kind == "box":
        bpy.ops.mesh.primitive_cube_add(size=1)
    elif kind == "sphere":
        bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=max(6, segments // 2), radius=0.5)
    elif kind == "cylinder":
        bpy.ops.mesh.primitive_cylinder_add(vertices=segments, radius=0.5, depth=1)
        # Blender's cylinder stands along its z, which is the game's y: as wanted.
    o = bpy.context.active_object
    o.scale = (size[0], size[2], size[1])
    o.rotation_euler = (math.radians(rot[0]), -math.radians(rot[2]), math.radians(rot[1]))
    o.location = to_blender(at)
    o.data.materials.append(mat)
    if kind != "box":
        bpy.ops.object.shade_smooth()
    return o


def part(name, pieces, scale):
    """Joins the pieces into one object named `name`, divided by the template's scale of the part."""
    bpy.ops.object.select_all(action="DESELECT")
    for p in pieces:
        p.select_set(True)
    bpy.context.view_layer.objects.active = pieces[0]
    if len(pieces) > 1:
        bpy.ops.object.join()
    o = bpy.context.active_object
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    o.name = name
    o.data.name = name
    inv = (1 / scale[0], 1 / scale[2], 1 / scale[1])
    for v in o.data.vertices:
        v.co = (v.co[0] * inv[0], v.co[1] * inv[1], v.co[2] * inv[2])
    return o


def export(name, texcoords=True):
    """Writes every object as OUT/NAME.glb; `texcoords` false leaves out the texture coordinates of a
    model that wears no pictures."""
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.export_scene.gltf(filepath=f"{OUT}/{name}.glb", export_format="GLB", export_apply=True,
                              export_yup=True, export_normals=True, export_texcoords=texcoords,
                              export_materials="EXPORT", export_animations=False, export_cameras=False,
                              export_lights=False)


# ---- the player ---------------------------------------------------------------------------------

def player():
    clear()
    MATERIALS.clear()
    skin = material("Skin", (0.80, 0.58, 0.44))
    shirt = material("Jacket", (0.16, 0.28, 0.48))
    tee = material("Shirt", (0.75, 0.74, 0.70))
    jeans = material("Jeans", (0.16, 0.19, 0.30))
    belt = material("Belt", (0.12, 0.08, 0.05))
    hair = material("Hair", (0.16, 0.10, 0.06))
    shoe = material("Shoe", (0.09, 0.08, 0.08))
    sole = material("Sole", (0.75, 0.72, 0.68))
    eye = material("Eye", (0.95, 0.95, 0.95))
    pupil = material("Pupil", (0.05, 0.12, 0.20))
    lips = material("Lips", (0.62, 0.36, 0.32))

    # Head: centred at the part's origin, 0.26 wide, 0.3 tall, facing +z.
    part("Head", [
        piece("sphere", (0, 0, 0), (0.24, 0.29, 0.26), skin, segments=16),
        piece("sphere", (0, 0.06, -0.015), (0.26, 0.2, 0.27), hair, segments=16),
        piece("box", (0, 0.105, 0.07), (0.22, 0.05, 0.12), hair),
        piece("sphere", (-0.05, 0.02, 0.115), (0.05, 0.035, 0.03), eye),
        piece("sphere", (0.05, 0.02, 0.115), (0.05, 0.035, 0.03), eye),
        piece("sphere", (-0.05, 0.02, 0.128), (0.022, 0.022, 0.012), pupil),
        piece("sphere", (0.05, 0.02, 0.128), (0.022, 0.022, 0.012), pupil),
        piece("box", (-0.05, 0.055, 0.118), (0.06, 0.012, 0.02), hair),
        piece("box", (0.05, 0.055, 0.118), (0.06, 0.012, 0.02), hair),
        piece("box", (0, -0.005, 0.13), (0.03, 0.06, 0.03), skin),
        piece("box", (0, -0.065, 0.115), (0.07, 0.016, 0.02), lips),
        piece("sphere", (-0.122, 0.0, 0.0), (0.03, 0.06, 0.04), skin),
        piece("sphere", (0.122, 0.0, 0.0), (0.03, 0.06, 0.04), skin),
    ], (0.26, 0.3, 0.26))
    # Torso: a jacket over a shirt, 0.48 x 0.62 x 0.26 around its middle.
    part("Torso", [
        piece("box", (0, 0, 0), (0.44, 0.6, 0.24), shirt),
        piece("box", (0, 0.04, 0.115), (0.14, 0.5, 0.02), tee),
        piece("box", (-0.12, 0.2, 0.122), (0.1, 0.08, 0.01), belt),
        piece("box", (0, -0.29, 0), (0.46, 0.04, 0.25), belt),
    ], (0.48, 0.62, 0.26))
    part("Neck", [piece("cylinder", (0, 0, 0), (0.11, 0.12, 0.11), skin)], (0.12, 0.1, 0.12))
    part("Hips", [
        piece("box", (0, 0.02, 0), (0.42, 0.2, 0.25), jeans),
        piece("box", (0, 0.1, 0), (0.44, 0.05, 0.26), belt),
        piece("box", (0, 0.1, 0.13), (0.06, 0.04, 0.01), sole),
    ], (0.44, 0.24, 0.26))
    for side, name in ((-1, "LegL"), (1, "LegR")):
        # From the hip (y +0.45) to the sole (y -0.45); the shoe points forward.
        part(name, [
            piece("box", (0, 0.02, 0), (0.15, 0.84, 0.16), jeans),
            piece("box", (0, -0.39, 0.05), (0.14, 0.1, 0.27), shoe),
            piece("box", (0, -0.44, 0.05), (0.15, 0.03, 0.28), sole),
        ], (0.15, 0.9, 0.17))
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        # From the shoulder (y +0.3) down to the hand (y -0.3).
        part(name, [
            piece("box", (0, 0.06, 0), (0.12, 0.5, 0.12), shirt),
            piece("box", (0, -0.19, 0), (0.125, 0.04, 0.125), tee),
            piece("sphere", (0, -0.26, 0.01), (0.1, 0.12, 0.09), skin),
        ], (0.11, 0.6, 0.11))
    export("Player")


# ---- Monster4 -----------------------------------------------------------------------------------

def monster4():
    clear()
    MATERIALS.clear()
    skin = material("RotSkin", (0.42, 0.52, 0.33))
    dark = material("Bruise", (0.26, 0.30, 0.20))
    rag = material("Rags", (0.27, 0.33, 0.22))
    trousers = material("Trousers", (0.20, 0.18, 0.16))
    blood = material("Blood", (0.45, 0.03, 0.02))
    eye = material("GlowEye", (1.0, 0.85, 0.25))
    mouth = material("Mouth", (0.12, 0.02, 0.02))
    teeth = material("Teeth", (0.80, 0.76, 0.58))
    bone = material("Bone", (0.78, 0.74, 0.62))

    spots = []
    for _ in range(5):
        x, y = RNG.uniform(-0.18, 0.18), RNG.uniform(-0.25, 0.25)
        spots.append(piece("box", (x, y, 0.151), (RNG.uniform(0.05, 0.12), RNG.uniform(0.04, 0.1), 0.01), blood))
    part("Torso", [
        piece("box", (0, 0, 0), (0.5, 0.7, 0.3), rag),
        piece("box", (0, 0.08, 0.152), (0.2, 0.3, 0.01), skin),
        piece("box", (0, 0.02, 0.158), (0.16, 0.02, 0.01), bone),
        piece("box", (0, 0.09, 0.158), (0.18, 0.02, 0.01), bone),
        piece("box", (0, 0.16, 0.158), (0.16, 0.02, 0.01), bone),
        piece("box", (0, -0.33, 0), (0.52, 0.06, 0.32), trousers),
    ] + spots, (0.5, 0.7, 0.3))
    part("Head", [
        piece("sphere", (0, 0, 0), (0.34, 0.36, 0.34), skin, segments=14),
        piece("sphere", (0.06, 0.1, -0.02), (0.22, 0.16, 0.26), dark, segments=10),
        piece("sphere", (-0.07, 0.03, 0.15), (0.07, 0.055, 0.04), eye),
        piece("sphere", (0.07, 0.03, 0.15), (0.07, 0.055, 0.04), eye),
        piece("box", (0, 0.075, 0.15), (0.2, 0.03, 0.05), dark),
        piece("box", (0, -0.09, 0.145), (0.15, 0.07, 0.05), mouth),
        piece("box", (0, -0.065, 0.168), (0.13, 0.02, 0.01), teeth),
        piece("box", (0, -0.115, 0.168), (0.12, 0.02, 0.01), teeth),
        piece("box", (0.1, -0.12, 0.12), (0.05, 0.08, 0.02), blood),
    ], (0.36, 0.36, 0.36))
    for name in ("ArmL", "ArmR"):
        part(name, [
            piece("cylinder", (0, 0.1, 0), (0.15, 0.5, 0.15), rag),
            piece("cylinder", (0, -0.18, 0), (0.12, 0.2, 0.12), skin),
            piece("sphere", (0, -0.31, 0.0), (0.13, 0.12, 0.1), dark),
            piece("box", (0.02, -0.38, 0.03), (0.03, 0.08, 0.03), skin),
            piece("box", (-0.03, -0.38, 0.03), (0.03, 0.09, 0.03), skin),
        ], (0.16, 0.35, 0.16))
    for name in ("LegL", "LegR"):
        part(name, [
            piece("cylinder", (0, 0.05, 0), (0.19, 0.8, 0.19), trousers),
            piece("box", (0, -0.12, 0.096), (0.08, 0.12, 0.01), blood),
            piece("box", (0, -0.41, 0.05), (0.17, 0.08, 0.26), dark),
        ], (0.2, 0.45, 0.2))
    export("Monster4")


if __name__ == "__main__":
    player()
    monster4()
