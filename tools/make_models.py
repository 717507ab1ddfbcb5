#!/usr/bin/env python3
"""Makes content/models/*.glb: the characters' segmented models, built by a Blender script from a
fixed seed (tools/models/characters.py). Needs Blender (with Python's numpy for its glTF exporter)
only to regenerate them; the game reads the committed files. Run from anywhere:
python3 tools/make_models.py [--out DIR]
"""
import glob
import json
import os
import shutil
import struct
import subprocess
import sys

import common

HERE = os.path.dirname(os.path.abspath(__file__))
VERTEX_BUFFER, INDEX_BUFFER = 34962, 34963  # a bufferView's "target": what the GPU binds it as


def main(argv=None):
    common.command_line(__doc__, argv)
    blender = shutil.which("blender")
    if not blender:
        sys.exit("make_models: Blender is needed to regenerate the models (the committed ones are used meanwhile)")
    out = common.output_folder("content", "models")
    # Blender runs the system's Python: this interpreter's settings (a version manager's included)
    # must not leak into it.
    env = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "PYENV", "_PYENV", "VIRTUAL_ENV"))}
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep) if "pyenv" not in p)
    content = common.CONTENT
    for script in ("characters.py", "props.py", "weapons.py", "kinds.py"):
        subprocess.run([blender, "-b", "--factory-startup", "--python-exit-code", "1",
                        "--python", os.path.join(HERE, "models", script), "--", out, content],
                       check=True, stdout=subprocess.DEVNULL, env=env)

    for path in sorted(glob.glob(os.path.join(out, "*.glb"))):
        settle(path)


def settle(path):
    """Puts the file into one canonical form: Blender's exporter orders vertices and accessors differently
    from run to run and varies the last bits of its floats, and the files must come out the same each time.
    Floats are rounded to 1/4096 (and the bounds Blender wrote made those of the rounded values); each
    mesh's vertices are sorted and its triangles renumbered and sorted (each keeps its winding)."""
    raw = open(path, "rb").read()
    json_length = struct.unpack_from("<I", raw, 12)[0]
    doc = json.loads(raw[20:20 + json_length])
    binary = bytearray(raw[20 + json_length + 8:])
    widths = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
    formats = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}

    def place(index):
        a = doc["accessors"][index]
        view = doc["bufferViews"][a["bufferView"]]
        size = struct.calcsize("<" + formats[a["componentType"]])
        width = widths[a["type"]]
        stride = view.get("byteStride", size * width)
        return a, view.get("byteOffset", 0) + a.get("byteOffset", 0), stride, width

    def read(index):
        a, start, stride, width = place(index)
        f = "<" + formats[a["componentType"]] * width
        return [struct.unpack_from(f, binary, start + i * stride) for i in range(a["count"])]

    def write(index, rows):
        a, start, stride, width = place(index)
        f = "<" + formats[a["componentType"]] * width
        for i, row in enumerate(rows):
            struct.pack_into(f, binary, start + i * stride, *row)

    # The exporter shares one index list between equal primitives of different vertices (two boxes);
    # each such primitive gets a copy of its own first, so that each set of vertices can be sorted.
    owner = {}
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" not in prim:
                continue
            key = tuple(sorted(prim["attributes"].items()))
            if owner.setdefault(prim["indices"], key) != key:
                a, start, stride, width = place(prim["indices"])
                length = a["count"] * stride
                while len(binary) % 4:
                    binary.append(0)
                doc["bufferViews"].append({"buffer": 0, "byteOffset": len(binary), "byteLength": length})
                binary += binary[start:start + length]
                copy = dict(a, bufferView=len(doc["bufferViews"]) - 1)
                copy.pop("byteOffset", None)
                doc["accessors"].append(copy)
                prim["indices"] = len(doc["accessors"]) - 1
                owner[prim["indices"]] = key
    groups = {}
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" in prim:
                groups.setdefault(tuple(sorted(prim["attributes"].items())), []).append(prim["indices"])
    for key, index_lists in groups.items():
        columns = [[tuple(round(x * 4096) / 4096 for x in row) for row in read(a)] for _, a in key]
        vertices = list(zip(*columns))
        order = sorted(range(len(vertices)), key=lambda i: vertices[i])
        new = {old: k for k, old in enumerate(order)}
        for (_, accessor), column in zip(key, columns):
            write(accessor, [column[old] for old in order])
            a = doc["accessors"][accessor]
            if "min" in a:
                a["min"] = [min(values) for values in zip(*column)]
                a["max"] = [max(values) for values in zip(*column)]
        for indices in dict.fromkeys(index_lists):
            flat = [row[0] for row in read(indices)]
            triangles = []
            for t in range(0, len(flat) - len(flat) % 3, 3):
                tri = [new[flat[t]], new[flat[t + 1]], new[flat[t + 2]]]
                k = tri.index(min(tri))
                triangles.append(tuple(tri[k:] + tri[:k]))
            triangles.sort()
            write(indices, [(i,) for tri in triangles for i in tri])

    # The exporter's order of the accessors varies from run to run too: they are laid out again in the
    # order the meshes use them (each primitive's attributes, then its indices), each in a bufferView of
    # its own, tightly packed, marked as vertices or indices.
    uses = []
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            uses += [(prim["attributes"], name, VERTEX_BUFFER) for name in prim["attributes"]]
            if "indices" in prim:
                uses.append((prim, "indices", INDEX_BUFFER))
    accessors, views, packed, new = [], [], bytearray(), {}
    for holder, field, target in uses:
        old = holder[field]
        if old not in new:
            a, start, stride, width = place(old)
            size = struct.calcsize("<" + formats[a["componentType"]]) * width
            while len(packed) % 4:
                packed.append(0)
            views.append({"buffer": 0, "byteOffset": len(packed), "byteLength": size * a["count"], "target": target})
            for i in range(a["count"]):
                packed += binary[start + i * stride:start + i * stride + size]
            copy = dict(a, bufferView=len(views) - 1)
            copy.pop("byteOffset", None)
            accessors.append(copy)
            new[old] = len(accessors) - 1
        holder[field] = new[old]
    doc["accessors"], doc["bufferViews"], binary = accessors, views, packed
    while len(binary) % 4:
        binary.append(0)
    doc["buffers"][0]["byteLength"] = len(binary)
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(binary))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    open(path, "wb").write(out)


if __name__ == "__main__":
    main()
