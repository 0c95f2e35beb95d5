#!/usr/bin/env python3
"""The model check finds each kind of fault it exists for, and passes a sound model:
small .glb fixtures written here, each with one fault."""
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art"))
import check_models  # noqa: E402


def png(path, size, colour_type=6):
    raw = b"".join(b"\0" + b"\0" * size * (4 if colour_type == 6 else 3) for _ in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, colour_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def glb(path, triangles=1, nodes=(), uri=None, joints=0, clips=(), truncate=False):
    """A model of `triangles` triangles (one shared vertex buffer), extra named nodes, an
    optional texture uri, a skin of `joints` joints and named clips."""
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    indices = struct.pack(f"<{3 * triangles}H", *([0, 1, 2] * triangles))
    blob = positions + indices
    blob += b"\0" * ((4 - len(blob) % 4) % 4)
    doc = {
        "asset": {"version": "2.0"},
        "buffers": [{"byteLength": len(blob)}],
        "bufferViews": [{"buffer": 0, "byteLength": len(positions)},
                        {"buffer": 0, "byteOffset": len(positions), "byteLength": len(indices)}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5123, "count": 3 * triangles, "type": "SCALAR"}],
        "meshes": [{"name": "M", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "nodes": [{"name": "Root", "mesh": 0}] + [{"name": n} for n in nodes],
    }
    if uri:
        doc["images"] = [{"name": "t", "uri": uri}]
    if joints:
        first = len(doc["nodes"])
        doc["nodes"] += [{"name": f"J{k}"} for k in range(joints)]
        doc["skins"] = [{"joints": list(range(first, first + joints))}]
    if clips:
        doc["animations"] = [{"name": c, "channels": [], "samplers": []} for c in clips]
    text = json.dumps(doc).encode()
    text += b" " * ((4 - len(text) % 4) % 4)
    data = (struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + blob)
    data = struct.pack("<4sII", b"glTF", 2, 12 + len(data)) + data
    with open(path, "wb") as f:
        f.write(data[:-20] if truncate else data)


class ModelCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.models = os.path.join(self.dir.name, "assets", "models")
        self.textures = os.path.join(self.dir.name, "assets", "textures")
        os.makedirs(self.models)
        os.makedirs(self.textures)
        png(os.path.join(self.textures, "atlas.png"), 64)
        png(os.path.join(self.textures, "huge.png"), 2048)
        png(os.path.join(self.textures, "rgb.png"), 64, colour_type=2)

    def tearDown(self):
        self.dir.cleanup()

    def fault(self, name, **fixture):
        path = os.path.join(self.models, name + ".glb")
        glb(path, **fixture)
        try:
            check_models.check(path)
        except check_models.Fault as e:
            return str(e)
        return None

    def test_sound_models_pass(self):
        clips = check_models.CLIPS
        self.assertIsNone(self.fault("Crate_A", triangles=500, uri="../textures/atlas.png"))
        self.assertIsNone(self.fault("Rifleman", triangles=2000, nodes=("Head", "RightHand"), joints=24, clips=clips))
        self.assertIsNone(self.fault("Rifle_View", triangles=3000, nodes=("Sight", "Muzzle")))

    def test_each_fault_is_named(self):
        clips = check_models.CLIPS
        cases = [
            ("truncated", "Crate_A", {"truncate": True}, "bytes"),
            ("prop over budget", "Crate_A", {"triangles": 501}, "501 triangles, over the prop budget"),
            ("soldier over budget", "Heavy", {"triangles": 2001, "nodes": ("Head", "RightHand"), "joints": 17,
                                              "clips": clips}, "over the soldier budget"),
            ("too many joints", "Heavy", {"nodes": ("Head", "RightHand"), "joints": 25, "clips": clips}, "25 joints"),
            ("a clip missing", "Heavy", {"nodes": ("Head", "RightHand"), "joints": 17, "clips": clips[:-1]},
             "no clip Death"),
            ("no weapon node", "Heavy", {"nodes": ("Head",), "joints": 17, "clips": clips}, "RightHand"),
            ("no sight", "SMG_View", {"nodes": ("Muzzle",)}, "Sight"),
            ("uri climbs out", "Crate_A", {"uri": "../../outside.png"}, "leaves the assets folder"),
            ("uri to nothing", "Crate_A", {"uri": "../textures/gone.png"}, "missing file"),
            ("texture too big", "Crate_A", {"uri": "../textures/huge.png"}, "over this model's 1024"),
            ("not RGBA", "Crate_A", {"uri": "../textures/rgb.png"}, "RGBA8"),
        ]
        for label, name, fixture, expected in cases:
            with self.subTest(label):
                message = self.fault(name, **fixture)
                self.assertIsNotNone(message)
                self.assertIn(expected, message)


if __name__ == "__main__":
    unittest.main()
