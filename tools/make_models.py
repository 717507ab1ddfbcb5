#!/usr/bin/env python3
"""Makes content/models/*.glb: the characters' segmented models, built by a Blender script from a
fixed seed (tools/models/characters.py). Needs Blender (with Python's numpy for its glTF exporter)
only to regenerate them; the game reads the committed files. Run from anywhere:
python3 tools/make_models.py
"""
import glob
import json
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "models")


def main():
    blender = shutil.which("blender")
    if not blender:
        sys.exit("make_models: Blender is needed to regenerate the models (the committed ones are used meanwhile)")
    os.makedirs(OUT, exist_ok=True)
    # Blender runs the system's Python: this interpreter's settings (a version manager's included)
    # must not leak into it.
    env = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "PYENV", "_PYENV", "VIRTUAL_ENV"))}
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep) if "pyenv" not in p)
    for script in ("characters.py", "props.py"):
        subprocess.run([blender, "-b", "--factory-startup", "--python-exit-code", "1",
                        "--python", os.path.join(HERE, "models", script), "--", os.path.abspath(OUT)],
                       check=True, stdout=subprocess.DEVNULL, env=env)

    for path in sorted(glob.glob(os.path.join(OUT, "*.glb"))):
        settle(path)


def settle(path):
    """Puts the file into one canonical form: Blender's exporter orders vertices differently from run
    to run and varies the last bits of its floats, and the files must come out the same each time.
    Floats are rounded to 1/4096; each mesh's vertices are sorted and its triangles renumbered and
    sorted (each keeps its winding)."""
    data = bytearray(open(path, "rb").read())
    json_length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + json_length])
    binary = 20 + json_length + 8  # the binary chunk's data
    widths = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
    formats = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}

    def place(index):
        a = doc["accessors"][index]
        view = doc["bufferViews"][a["bufferView"]]
        size = struct.calcsize("<" + formats[a["componentType"]])
        width = widths[a["type"]]
        stride = view.get("byteStride", size * width)
        return a, binary + view.get("byteOffset", 0) + a.get("byteOffset", 0), stride, width

    def read(index):
        a, start, stride, width = place(index)
        f = "<" + formats[a["componentType"]] * width
        return [struct.unpack_from(f, data, start + i * stride) for i in range(a["count"])]

    def write(index, rows):
        a, start, stride, width = place(index)
        f = "<" + formats[a["componentType"]] * width
        for i, row in enumerate(rows):
            struct.pack_into(f, data, start + i * stride, *row)

    done = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            names = sorted(prim["attributes"])
            if "indices" not in prim or any(prim["attributes"][n] in done for n in names):
                continue
            columns = [[tuple(round(x * 4096) / 4096 for x in row) for row in read(prim["attributes"][n])]
                       for n in names]
            vertices = list(zip(*columns))
            order = sorted(range(len(vertices)), key=lambda i: vertices[i])
            new = {old: k for k, old in enumerate(order)}
            for n, column in zip(names, columns):
                write(prim["attributes"][n], [column[old] for old in order])
                done.add(prim["attributes"][n])
            flat = [row[0] for row in read(prim["indices"])]
            triangles = []
            for t in range(0, len(flat) - len(flat) % 3, 3):
                tri = [new[flat[t]], new[flat[t + 1]], new[flat[t + 2]]]
                k = tri.index(min(tri))
                triangles.append(tuple(tri[k:] + tri[:k]))
            triangles.sort()
            write(prim["indices"], [(i,) for tri in triangles for i in tri])
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    main()
