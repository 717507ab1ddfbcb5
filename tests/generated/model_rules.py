#!/usr/bin/env python3
"""Checks every model the game ships (content/models/*.glb, or the files named) against the glTF 2.0
rules its loader and the GPU rely on: the container's chunks; each bufferView inside its buffer and
marked as vertices (34962) or indices (34963) for what uses it; each accessor's component type and type,
its elements (count, offset and stride) inside its bufferView and aligned; the bounds it declares equal
to those of its values; a primitive's attributes of one count, of the types their names call for, finite,
normals of unit length; indices of an unsigned type, whole triangles, each naming a vertex there is.

Prints one line for each rule broken (FILE: WHERE: WHAT) and exits 1 when any is.
"""
import glob
import json
import math
import os
import struct
import sys

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

VERTEX_BUFFER, INDEX_BUFFER = 34962, 34963
COMPONENTS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}
INDEX_TYPES = {5121, 5123, 5125}
FLOAT = 5126
# Attribute: the types it may have, and the component types.
ATTRIBUTES = {
    "POSITION": ({"VEC3"}, {FLOAT}),
    "NORMAL": ({"VEC3"}, {FLOAT}),
    "TANGENT": ({"VEC4"}, {FLOAT}),
    "TEXCOORD": ({"VEC2"}, {FLOAT, 5121, 5123}),
    "COLOR": ({"VEC3", "VEC4"}, {FLOAT, 5121, 5123}),
    "JOINTS": ({"VEC4"}, {5121, 5123}),
    "WEIGHTS": ({"VEC4"}, {FLOAT, 5121, 5123}),
}
UNIT_TOLERANCE = 0.0005  # how far from 1 a normal's length may be


def as_float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Model:
    def __init__(self, path):
        self.path = path
        self.problems = []
        self.doc, self.binary = self.chunks(open(path, "rb").read())

    def problem(self, where, what):
        self.problems.append(f"{os.path.relpath(self.path, REPO)}: {where}: {what}")

    def chunks(self, raw):
        if len(raw) < 20 or raw[:4] != b"glTF":
            self.problem("header", "not a binary glTF file")
            return None, b""
        version, length = struct.unpack_from("<II", raw, 4)
        if version != 2:
            self.problem("header", f"version {version}, not 2")
        if length != len(raw):
            self.problem("header", f"says {length} bytes, the file has {len(raw)}")
        doc, binary, at = None, b"", 12
        while at + 8 <= len(raw):
            size, kind = struct.unpack_from("<II", raw, at)
            if size % 4 or at + 8 + size > len(raw):
                self.problem(f"chunk at {at}", f"{size} bytes: not a multiple of 4 or past the end")
                break
            body = raw[at + 8:at + 8 + size]
            if kind == 0x4E4F534A and doc is None:
                doc = json.loads(body)
            elif kind == 0x004E4942:
                binary = body
            at += 8 + size
        if doc is None:
            self.problem("header", "no JSON chunk")
        return doc, binary

    def check(self):
        if self.doc is None:
            return self.problems
        buffers = self.doc.get("buffers", [])
        if len(buffers) != 1 or "uri" in buffers[0]:
            self.problem("buffers", "expected one buffer, the file's own binary chunk")
        elif not 0 <= len(self.binary) - buffers[0]["byteLength"] < 4:
            self.problem("buffers[0]", f"byteLength {buffers[0]['byteLength']}, the chunk has {len(self.binary)}")
        uses = self.uses()
        for i, view in enumerate(self.doc.get("bufferViews", [])):
            self.check_view(i, view, uses.get(i, set()))
        for i, a in enumerate(self.doc.get("accessors", [])):
            self.check_accessor(i, a)
        for m, mesh in enumerate(self.doc.get("meshes", [])):
            for p, prim in enumerate(mesh["primitives"]):
                self.check_primitive(f"meshes[{m}] \"{mesh.get('name', '')}\" primitives[{p}]", prim)
        for n, node in enumerate(self.doc.get("nodes", [])):
            if "mesh" in node and not 0 <= node["mesh"] < len(self.doc.get("meshes", [])):
                self.problem(f"nodes[{n}]", f"mesh {node['mesh']} does not exist")
        return self.problems

    def uses(self):
        """bufferView: the targets its accessors are used as (vertices, indices)."""
        out = {}
        accessors = self.doc.get("accessors", [])
        for mesh in self.doc.get("meshes", []):
            for prim in mesh["primitives"]:
                used = [(a, VERTEX_BUFFER) for a in prim["attributes"].values()]
                if "indices" in prim:
                    used.append((prim["indices"], INDEX_BUFFER))
                for a, target in used:
                    if 0 <= a < len(accessors) and "bufferView" in accessors[a]:
                        out.setdefault(accessors[a]["bufferView"], set()).add(target)
        return out

    def check_view(self, i, view, targets):
        where = f"bufferViews[{i}]"
        end = view.get("byteOffset", 0) + view["byteLength"]
        if view.get("buffer", -1) != 0 or end > len(self.binary):
            self.problem(where, f"bytes up to {end} of buffer {view.get('buffer')}: not inside the buffer")
        if len(targets) > 1:
            self.problem(where, "used for both vertices and indices")
        elif targets and view.get("target") != next(iter(targets)):
            self.problem(where, f"target {view.get('target')}, but it holds "
                                f"{'indices' if INDEX_BUFFER in targets else 'vertices'} ({next(iter(targets))})")
        if "byteStride" in view and (INDEX_BUFFER in targets or not 4 <= view["byteStride"] <= 252
                                     or view["byteStride"] % 4):
            self.problem(where, f"byteStride {view['byteStride']}: only vertices have one, 4 to 252 by 4")

    def layout(self, a):
        """(first byte in the binary, stride, element size) of accessor `a`."""
        view = self.doc["bufferViews"][a["bufferView"]]
        size = struct.calcsize("<" + COMPONENTS[a["componentType"]]) * WIDTHS[a["type"]]
        return view.get("byteOffset", 0) + a.get("byteOffset", 0), view.get("byteStride", size), size

    def values(self, a):
        start, stride, _ = self.layout(a)
        f = "<" + COMPONENTS[a["componentType"]] * WIDTHS[a["type"]]
        return [struct.unpack_from(f, self.binary, start + k * stride) for k in range(a["count"])]

    def check_accessor(self, i, a):
        where = f"accessors[{i}]"
        if a.get("componentType") not in COMPONENTS or a.get("type") not in WIDTHS:
            self.problem(where, f"component type {a.get('componentType')} or type {a.get('type')} is not glTF's")
            a["broken"] = True
            return
        views = self.doc.get("bufferViews", [])
        if not 0 <= a.get("bufferView", -1) < len(views) or a.get("count", 0) < 1:
            self.problem(where, f"bufferView {a.get('bufferView')}, count {a.get('count')}: none there or empty")
            a["broken"] = True
            return
        view = views[a["bufferView"]]
        start, stride, size = self.layout(a)
        component = struct.calcsize("<" + COMPONENTS[a["componentType"]])
        last = a.get("byteOffset", 0) + stride * (a["count"] - 1) + size
        if last > view["byteLength"]:
            self.problem(where, f"{a['count']} elements of {size} bytes every {stride} need {last} bytes; "
                                f"bufferView {a['bufferView']} has {view['byteLength']}")
            a["broken"] = True
            return
        if start % component or stride % component:
            self.problem(where, f"starts at byte {start}, every {stride}: not aligned to its {component}-byte components")
        if ("min" in a) != ("max" in a):
            self.problem(where, "has one bound without the other")
        elif "min" in a:
            values = self.values(a)
            for bound, pick in (("min", min), ("max", max)):
                actual = [pick(column) for column in zip(*values)]
                declared = [as_float32(x) if a["componentType"] == FLOAT else x for x in a[bound]]
                if declared != actual:
                    self.problem(where, f"{bound} {a[bound]}, but its values' {bound} is {actual}")

    def check_primitive(self, where, prim):
        accessors = self.doc.get("accessors", [])
        counts = set()
        for name, index in sorted(prim["attributes"].items()):
            if not 0 <= index < len(accessors):
                self.problem(where, f"{name}: accessor {index} does not exist")
                continue
            a = accessors[index]
            semantic = name.split("_")[0] if name[0] != "_" else None
            if semantic in ATTRIBUTES:
                types, components = ATTRIBUTES[semantic]
                if a.get("type") not in types or a.get("componentType") not in components:
                    self.problem(where, f"{name}: {a.get('type')} of {a.get('componentType')} is not allowed")
                    continue
            if a.get("broken"):
                continue
            counts.add(a["count"])
            if name == "POSITION" and "min" not in a:
                self.problem(where, "POSITION: no bounds (min and max are required)")
            if a["componentType"] == FLOAT:
                values = self.values(a)
                if not all(math.isfinite(x) for row in values for x in row):
                    self.problem(where, f"{name}: a value that is not a finite number")
                elif name == "NORMAL":
                    worst = max(abs(math.sqrt(sum(x * x for x in row)) - 1) for row in values)
                    if worst > UNIT_TOLERANCE:
                        self.problem(where, f"NORMAL: a normal {worst:.5f} off unit length")
        if "material" in prim and not 0 <= prim["material"] < len(self.doc.get("materials", [])):
            self.problem(where, f"material {prim['material']} does not exist")
        if "POSITION" not in prim["attributes"]:
            self.problem(where, "no POSITION")
        if len(counts) > 1:
            self.problem(where, f"attributes of different counts {sorted(counts)}")
        if "indices" not in prim or not counts:
            return
        index = prim["indices"]
        if not 0 <= index < len(accessors) or accessors[index].get("broken"):
            self.problem(where, f"indices: accessor {index} is not usable")
            return
        a = accessors[index]
        if a["type"] != "SCALAR" or a["componentType"] not in INDEX_TYPES:
            self.problem(where, f"indices: {a['type']} of {a['componentType']}, not unsigned scalars")
            return
        mode = prim.get("mode", 4)
        if mode == 4 and a["count"] % 3:
            self.problem(where, f"indices: {a['count']}, not whole triangles")
        vertices = min(counts)
        top = max(row[0] for row in self.values(a))
        if top >= vertices:
            self.problem(where, f"indices: index {top} of {vertices} vertices")


def main(paths):
    paths = paths or sorted(glob.glob(os.path.join(REPO, "content", "models", "*.glb")))
    if not paths:
        print("no models to check", file=sys.stderr)
        return 1
    problems = []
    for path in paths:
        problems += Model(os.path.abspath(path)).check()
    for line in problems:
        print(line)
    print(f"{len(paths)} models: " + (f"{len(problems)} problems" if problems else "every rule kept"),
          file=sys.stderr if problems else sys.stdout)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
