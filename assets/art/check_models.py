#!/usr/bin/env python3
"""Checks every model under assets/models against the asset pipeline's rules:

    python3 assets/art/check_models.py [MODELS_DIR]

Each .glb must parse (header, chunks, accessors inside their buffers), name only textures
that exist inside the assets folder as power-of-two RGBA8 PNGs, and keep to the look's
budgets for its kind (known by its name): a soldier (Rifleman, Heavy, KnifeRunner) at
most 2,000 triangles, one skin of at most 24 joints, a 512-pixel atlas, the nodes Head
and RightHand and every clip; a view model (<Weapon>_View) at most 3,000 triangles, a
512-pixel texture and the nodes Sight and Muzzle; a world model (<Weapon>_World) at most
1,000 triangles and a Muzzle; any other model is a prop: at most 500 triangles and a
1024-pixel atlas. Prints one line per fault naming the file; exit status 1 if any.
Needs nothing beyond Python's standard library (Blender makes the models; this only
reads them, so it runs in every test run).
"""
import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

SOLDIERS = {"Rifleman", "Heavy", "KnifeRunner"}
CLIPS = ["Idle", "Walk", "Run", "Crouch", "Aim", "Fire", "Reload", "Hit", "Death"]
WEAPONS = ["Hands", "Knife", "Pistol", "Rifle", "Shotgun", "SMG", "Sniper", "LMG"]

BUDGETS = {
    # kind: (triangles, largest texture side)
    "soldier": (2000, 512),
    "view": (3000, 512),
    "world": (1000, 512),
    "prop": (500, 1024),
}
MAX_JOINTS = 24

COMPONENTS = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Fault(Exception):
    pass


def kind_of(name):
    if name in SOLDIERS:
        return "soldier"
    if name.endswith("_View"):
        return "view"
    if name.endswith("_World"):
        return "world"
    return "prop"


def read_glb(path):
    """The JSON document and binary chunk of a .glb, checked for shape."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 20:
        raise Fault("too short for a .glb")
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise Fault("not a glTF 2.0 binary")
    if length != len(data):
        raise Fault(f"header says {length} bytes, file has {len(data)}")
    json_len, json_type = struct.unpack_from("<II", data, 12)
    if json_type != 0x4E4F534A or 20 + json_len > len(data):
        raise Fault("first chunk is not a whole JSON chunk")
    try:
        doc = json.loads(data[20:20 + json_len])
    except ValueError as e:
        raise Fault(f"JSON chunk does not parse: {e}")
    blob = b""
    offset = 20 + json_len
    if offset < len(data):
        bin_len, bin_type = struct.unpack_from("<II", data, offset)
        if bin_type != 0x004E4942 or offset + 8 + bin_len > len(data):
            raise Fault("second chunk is not a whole BIN chunk")
        blob = data[offset + 8:offset + 8 + bin_len]
    return doc, blob


def check_buffers(doc, blob):
    views = doc.get("bufferViews", [])
    for i, view in enumerate(views):
        if view.get("buffer", 0) != 0 or view.get("byteOffset", 0) + view["byteLength"] > len(blob):
            raise Fault(f"bufferViews[{i}] lies outside the binary chunk")
    for i, acc in enumerate(doc.get("accessors", [])):
        if "bufferView" not in acc:
            continue
        view = views[acc["bufferView"]]
        size = COMPONENTS[acc["componentType"]] * WIDTHS[acc["type"]]
        stride = view.get("byteStride", size)
        end = acc.get("byteOffset", 0) + stride * (acc["count"] - 1) + size
        if acc["count"] and end > view["byteLength"]:
            raise Fault(f"accessors[{i}] runs past its buffer view")


def triangles(doc):
    """Triangles drawn: each mesh's primitives once per node that instances it."""
    total = 0
    meshes = doc.get("meshes", [])
    for node in doc.get("nodes", []):
        if "mesh" not in node:
            continue
        for prim in meshes[node["mesh"]]["primitives"]:
            if prim.get("mode", 4) != 4:
                raise Fault(f"mesh {meshes[node['mesh']].get('name')}: primitives must be triangle lists")
            source = prim.get("indices", prim["attributes"]["POSITION"])
            total += doc["accessors"][source]["count"] // 3
    return total


def png_facts(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Fault(f"{path}: not a PNG")
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


def check_images(doc, path, limit):
    """Images are uris relative to the model, resolved inside the assets folder (the
    models folder's parent)."""
    folder = os.path.dirname(os.path.abspath(path))
    root = os.path.realpath(os.path.dirname(folder))
    for img in doc.get("images", []):
        uri = img.get("uri")
        if uri is None:
            raise Fault(f"image {img.get('name')} is embedded; models share the atlases by uri")
        target = os.path.realpath(os.path.join(folder, uri))
        if os.path.isabs(uri) or not target.startswith(root + os.sep):
            raise Fault(f"image uri {uri} leaves the assets folder")
        if not os.path.exists(target):
            raise Fault(f"image uri {uri} names a missing file")
        width, height, depth, colour = png_facts(target)
        if width != height or width & (width - 1) or depth != 8 or colour != 6:
            raise Fault(f"{uri} must be a square power-of-two RGBA8 PNG ({width}x{height}, depth {depth})")
        if width > limit:
            raise Fault(f"{uri} is {width} pixels, over this model's {limit}")


def check(path):
    name = os.path.splitext(os.path.basename(path))[0]
    kind = kind_of(name)
    doc, blob = read_glb(path)
    check_buffers(doc, blob)
    limit_tris, limit_tex = BUDGETS[kind]
    tris = triangles(doc)
    if tris > limit_tris:
        raise Fault(f"{tris} triangles, over the {kind} budget of {limit_tris}")
    check_images(doc, path, limit_tex)
    nodes = {n.get("name") for n in doc.get("nodes", [])}
    needs = {"soldier": ["Head", "RightHand"], "view": ["Sight", "Muzzle"], "world": ["Muzzle"]}.get(kind, [])
    missing = [n for n in needs if n not in nodes]
    if missing:
        raise Fault(f"no node named {', '.join(missing)}")
    skins = doc.get("skins", [])
    if kind == "soldier":
        if len(skins) != 1:
            raise Fault(f"{len(skins)} skins, expected one")
        if len(skins[0]["joints"]) > MAX_JOINTS:
            raise Fault(f"{len(skins[0]['joints'])} joints, over {MAX_JOINTS}")
        clips = {a.get("name") for a in doc.get("animations", [])}
        absent = [c for c in CLIPS if c not in clips]
        if absent:
            raise Fault(f"no clip {', '.join(absent)}")
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "JOINTS_1" in prim["attributes"]:
                raise Fault(f"mesh {mesh.get('name')}: more than four weights a vertex")
    return kind, tris


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ASSETS, "models")
    files = sorted(f for f in os.listdir(folder) if f.endswith(".glb"))
    faults = []
    seen = set()
    for f in files:
        path = os.path.join(folder, f)
        try:
            kind, tris = check(path)
            seen.add(os.path.splitext(f)[0])
            print(f"{f}: {kind}, {tris} triangles")
        except (Fault, KeyError, IndexError, struct.error) as e:
            faults.append(f"{path}: {e}")
    expected = sorted(SOLDIERS) + [w + "_View" for w in WEAPONS] + [w + "_World" for w in WEAPONS if w != "Hands"]
    faults += [f"{os.path.join(folder, n)}.glb: missing" for n in expected if n not in seen and n + ".glb" not in files]
    for line in faults:
        print(line, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
