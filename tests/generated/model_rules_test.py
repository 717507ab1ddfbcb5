#!/usr/bin/env python3
"""model_rules.py on a shipped model broken one way at a time: each break is reported, with its place,
and the model as shipped is not."""
import json
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_rules  # noqa: E402

SOURCE = os.path.join(model_rules.REPO, "content", "models", "Monster9.glb")


def read(path):
    raw = open(path, "rb").read()
    n = struct.unpack_from("<I", raw, 12)[0]
    return json.loads(raw[20:20 + n]), bytearray(raw[20 + n + 8:])


def write(path, doc, binary):
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    head = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(binary))
    with open(path, "wb") as f:
        f.write(head + struct.pack("<II", len(text), 0x4E4F534A) + text
                + struct.pack("<II", len(binary), 0x004E4942) + bytes(binary))


def first_primitive(doc):
    prim = doc["meshes"][0]["primitives"][0]
    accessors = doc["accessors"]
    return prim, accessors[prim["indices"]], accessors[prim["attributes"]["POSITION"]], \
        accessors[prim["attributes"]["NORMAL"]]


def start_of(doc, accessor):
    return doc["bufferViews"][accessor["bufferView"]].get("byteOffset", 0) + accessor.get("byteOffset", 0)


def rounded_past_bounds(doc, binary):
    _, _, position, _ = first_primitive(doc)
    position["max"][0] -= 1.2e-4  # the bounds of the values before they were rounded


def index_past_the_vertices(doc, binary):
    _, indices, _, _ = first_primitive(doc)
    struct.pack_into("<H", binary, start_of(doc, indices), 60000)


def index_view_unmarked(doc, binary):
    _, indices, _, _ = first_primitive(doc)
    doc["bufferViews"][indices["bufferView"]].pop("target")


def vertex_view_marked_as_indices(doc, binary):
    _, _, position, _ = first_primitive(doc)
    doc["bufferViews"][position["bufferView"]]["target"] = 34963


def view_too_short(doc, binary):
    _, indices, _, _ = first_primitive(doc)
    doc["bufferViews"][indices["bufferView"]]["byteLength"] -= 2


def float_indices(doc, binary):
    _, indices, _, _ = first_primitive(doc)
    indices["componentType"] = 5126
    indices["count"] //= 2


def odd_stride(doc, binary):
    _, _, position, _ = first_primitive(doc)
    doc["bufferViews"][position["bufferView"]]["byteStride"] = 13


def one_vertex_short(doc, binary):
    _, _, position, _ = first_primitive(doc)
    position["count"] -= 1


def long_normal(doc, binary):
    _, _, _, normal = first_primitive(doc)
    struct.pack_into("<f", binary, start_of(doc, normal), 0.9)


def no_bounds(doc, binary):
    _, _, position, _ = first_primitive(doc)
    del position["min"], position["max"]


def broken_triangle(doc, binary):
    _, indices, _, _ = first_primitive(doc)
    indices["count"] -= 1


# Break: what the report says.
BREAKS = [
    (rounded_past_bounds, "max ["),
    (index_past_the_vertices, "indices: index 60000 of"),
    (index_view_unmarked, "target None, but it holds indices (34963)"),
    (vertex_view_marked_as_indices, "target 34963, but it holds vertices (34962)"),
    (view_too_short, "elements of 2 bytes every 2 need"),
    (float_indices, "indices: SCALAR of 5126, not unsigned scalars"),
    (odd_stride, "byteStride 13"),
    (one_vertex_short, "attributes of different counts"),
    (long_normal, "NORMAL: a normal 0.10000 off unit length"),
    (no_bounds, "POSITION: no bounds"),
    (broken_triangle, "not whole triangles"),
]


def main():
    failures = []
    shipped = model_rules.Model(SOURCE).check()
    if shipped:
        failures.append(f"the shipped model: {shipped[0]}")
    with tempfile.TemporaryDirectory(prefix="shamble-model-rules-") as folder:
        for brk, expected in BREAKS:
            doc, binary = read(SOURCE)
            brk(doc, binary)
            path = os.path.join(folder, brk.__name__ + ".glb")
            write(path, doc, binary)
            problems = model_rules.Model(path).check()
            if not any(expected in p for p in problems):
                failures.append(f"{brk.__name__}: no problem saying {expected!r} (got {problems[:2]})")
    for line in failures:
        print(line)
    print(f"{len(BREAKS)} breaks: " + (f"{len(failures)} missed" if failures else "each reported"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
