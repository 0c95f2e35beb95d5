"""Builds the props of both maps and the tutorial as .glb models on the shared props atlas:

    blender -b --factory-startup -P assets/art/blender/make_props.py -- OUT_DIR [NAME ...]

Each prop stands on the ground at its origin with its front along -Y (glTF's +Z), is
sized in metres as the maps place it (a crate is the maps' 1.2 m cube, a container
6 x 2.6 x 2.4), keeps under 500 triangles and has its ambient occlusion (the ground
included) baked into its vertex colours. The wrecks are their vehicles burnt out.
"""
import os
import random
import sys

from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402


# Paint colours that multiply the white paint (metal_white) of a prop.
KHAKI = (0.86, 0.76, 0.54, 1.0)


def materials():
    return {
        "main": common.atlas_material("Props", "props", roughness=0.85),
        "khaki": common.atlas_material("PropsKhaki", "props", roughness=0.85, tint=KHAKI),
        "lit": common.atlas_material("WindowsLit", "windows_lit", roughness=0.3, emission=(1.0, 0.85, 0.6),
                                     emissive_map="windows_lit"),
        "lamp": common.atlas_material("Lamp", "windows_lit", roughness=0.3, emission=(3.0, 2.6, 1.9),
                                      emissive_map="windows_lit"),
    }


# --- Props ------------------------------------------------------------------------------------
def crate(m):
    m.box((0, 0, 0.6), (1.2, 1.2, 1.2), "crate", bevel=0.02)
    for z in (0.03, 1.17):  # metal corner bands
        m.box((0, 0, z), (1.23, 1.23, 0.06), "dark_metal")


def ammo_crate(m):
    m.box((0, 0, 0.27), (0.7, 0.5, 0.54), "metal_olive", bevel=0.015)
    m.box((0, 0, 0.56), (0.72, 0.52, 0.06), "metal_olive", bevel=0.01)
    m.box((0, -0.255, 0.35), (0.5, 0.02, 0.08), "metal_white", material="khaki")
    for x in (-0.37, 0.37):
        m.box((x, 0, 0.42), (0.03, 0.16, 0.03), "dark_metal")
    for x in (-0.2, 0.2):
        m.box((x, -0.265, 0.53), (0.05, 0.02, 0.05), "dark_metal")


def barrel(cell):
    def build(m):
        m.cylinder((0, 0, 0.45), 0.3, 0.9, cell, segments=12, cap_cell="dark_metal")
        for z in (0.3, 0.6):
            m.cylinder((0, 0, z), 0.31, 0.04, cell, segments=12, caps=False)
        m.cylinder((0.12, 0.05, 0.905), 0.04, 0.02, "dark_metal", segments=6)
    return build


def container(cell, coat="main"):
    """A shipping container: ribbed sides, doors with their locking bars at the back,
    corner castings; `coat` is the material of its paint."""
    def build(m):
        L, W, H = 6.0, 2.4, 2.6
        m.panels((0, 0, H / 2), (W, L, H), cell, 3, material=coat)
        ribs = 8
        for i in range(ribs):
            y = -L / 2 + (i + 0.5) * L / ribs
            for x in (-W / 2 - 0.02, W / 2 + 0.02):
                m.box((x, y, H / 2), (0.04, 0.18, H - 0.2), cell, material=coat)
        for x in (-0.6, -0.3, 0.3, 0.6):  # the doors' bars
            m.box((x, L / 2 + 0.03, H / 2), (0.05, 0.04, H - 0.15), "dark_metal")
        m.box((0, L / 2 + 0.02, H / 2), (0.04, 0.03, H - 0.1), "dark_metal")
        for x in (-1, 1):
            for y in (-1, 1):
                for z in (0.08, H - 0.08):
                    m.box((x * (W / 2 - 0.08), y * (L / 2 - 0.08), z), (0.18, 0.18, 0.18), "dark_metal")
        for z in (0.06, H - 0.06):
            for x in (-1, 1):
                m.panels((x * (W / 2 - 0.02), 0, z), (0.08, L, 0.12), "dark_metal", 2)
    return build


def sandbags(m):
    """A wall of sandbags, 3 m long and 0.9 m high, in staggered rows of bags."""
    rng = random.Random(7)
    rows = 4
    for r in range(rows):
        count = 5 if r % 2 == 0 else 4
        z = 0.12 + r * 0.22
        depth = 0.8 - r * 0.08
        for i in range(count):
            x = -1.5 + (i + 0.5 + (0 if r % 2 == 0 else 0.5)) * (3.0 / 5)
            m.box((x + rng.uniform(-0.03, 0.03), rng.uniform(-0.03, 0.03), z), (0.58, depth, 0.24), "sandbags",
                  taper=(0.92, 0.85), rotation=(0, rng.uniform(-3, 3), rng.uniform(-4, 4)))


def fence_wood(m):
    """A 3 m section of post-and-rail fence."""
    for x in (-1.5, 0.0, 1.5):
        m.box((x, 0, 0.65), (0.12, 0.12, 1.3), "planks", taper=(0.85, 0.85))
    for z in (0.45, 0.95):
        m.box((0, 0, z), (3.1, 0.06, 0.14), "planks", rotation=(0, 0, 0))
    m.box((0, 0.04, 0.7), (3.2, 0.05, 0.12), "planks", rotation=(0, 22, 0))


def fence_mesh(m):
    """A 3 m section of steel mesh fence, 2.2 m high, on a concrete footing."""
    m.box((0, 0, 0.1), (3.0, 0.25, 0.2), "concrete")
    for x in (-1.45, 1.45):
        m.cylinder((x, 0, 1.2), 0.04, 2.0, "dark_metal", segments=6)
    for z in (0.3, 1.2, 2.15):
        m.box((0, 0, z), (2.9, 0.03, 0.04), "dark_metal")
    for i in range(14):
        x = -1.35 + i * (2.7 / 13)
        m.box((x, 0, 1.22), (0.015, 0.015, 1.85), "dark_metal")
    for i in range(6):  # barbed wire on top
        m.box((-1.45 + i * 0.58 + 0.29, 0, 2.25), (0.58, 0.02, 0.02), "rust", rotation=(0, 15 * (1 if i % 2 else -1), 0))


def barrier(m):
    """A concrete road barrier, 2 m long."""
    m.box((0, 0, 0.2), (2.0, 0.6, 0.4), "concrete")
    m.box((0, 0, 0.6), (2.0, 0.6, 0.4), "concrete", taper=(1.0, 0.35))
    m.box((0, 0, 0.84), (2.0, 0.21, 0.08), "concrete")


def tree(m):
    """A flat-crowned savannah tree: a leaning trunk, two limbs, a wide canopy."""
    m.cylinder((0, 0, 1.3), 0.2, 2.6, "bark", segments=7, radius_top=0.13, rotation=(4, -5, 0))
    for rot in ((0, 38, 0), (0, -35, 40)):
        m.cylinder((0, 0, 2.9), 0.09, 1.6, "bark", segments=5, radius_top=0.05, rotation=rot)
    for c, r, s in (((0, 0, 3.9), 1.9, (1.25, 1.1, 0.6)), ((1.0, 0.4, 3.6), 1.3, (1.1, 1.0, 0.65)),
                    ((-1.1, -0.3, 3.7), 1.3, (1.0, 1.1, 0.6)), ((0.2, -0.9, 4.3), 1.0, (1.0, 1.0, 0.7))):
        m.ball(c, r, "foliage", scale=s, subdivisions=2)


def bush(m):
    for c, r in (((0, 0, 0.45), 0.7), ((0.5, 0.2, 0.35), 0.5), ((-0.45, -0.1, 0.3), 0.45)):
        m.ball(c, r, "foliage", scale=(1.0, 1.0, 0.75), subdivisions=2)


def rock(m):
    rng = random.Random(3)
    faces = m.ball((0, 0, 0.35), 0.6, "concrete", scale=(1.2, 0.9, 0.65), subdivisions=2)
    verts = {v for f in faces for v in f.verts}
    for v in sorted(verts, key=lambda v: tuple(v.co)):
        v.co += Vector((rng.uniform(-0.08, 0.08), rng.uniform(-0.08, 0.08), rng.uniform(-0.06, 0.06)))
        v.co.z = max(v.co.z, 0.0)


def tent(m):
    """A canvas ridge tent, 4 m deep, 3 m wide."""
    m.box((0, 0, 0.9), (3.0, 4.0, 1.8), "canvas", taper=(0.05, 1.0))
    for y in (-2.0, 2.0):
        m.box((0, y, 1.0), (0.08, 0.08, 2.0), "planks")
    m.box((0, -2.02, 0.6), (0.8, 0.02, 1.1), "dark_metal", taper=(0.4, 1.0))


def fuel_tank(m):
    """A 5 m storage tank on a plinth, with bands and a ladder."""
    m.box((0, 0, 0.15), (5.2, 5.2, 0.3), "concrete")
    m.cylinder((0, 0, 2.6), 2.5, 4.6, "metal_white", segments=16, cap_cell="metal_white")
    m.cylinder((0, 0, 4.95), 2.5, 0.1, "dark_metal", segments=16, radius_top=1.2)
    for z in (1.2, 2.6, 4.0):
        m.cylinder((0, 0, z), 2.53, 0.08, "dark_metal", segments=16, caps=False)
    for x in (-0.2, 0.2):
        m.box((x, -2.6, 2.6), (0.04, 0.06, 4.8), "dark_metal")
    for i in range(8):
        m.box((0, -2.6, 0.6 + i * 0.55), (0.4, 0.04, 0.04), "dark_metal")


def lamp_post(m):
    """A 6 m street lamp: pole, arm and a glowing head (the maps add the light)."""
    m.box((0, 0, 0.15), (0.4, 0.4, 0.3), "concrete")
    m.cylinder((0, 0, 3.1), 0.08, 6.0, "dark_metal", segments=8, radius_top=0.06)
    m.box((0, -0.5, 6.05), (0.08, 1.0, 0.08), "dark_metal")
    m.box((0, -0.95, 5.98), (0.3, 0.45, 0.12), "dark_metal", taper=(0.8, 0.8))
    m.box((0, -0.95, 5.91), (0.24, 0.38, 0.03), "windows_lit:lit", material="lamp")


def bollard(m):
    m.cylinder((0, 0, 0.35), 0.22, 0.7, "dark_metal", segments=10, cap_cell="rust")
    m.cylinder((0, 0, 0.75), 0.3, 0.1, "dark_metal", segments=10)


def pallet(m):
    for x in (-0.5, 0.0, 0.5):
        m.box((x, 0, 0.05), (0.1, 1.2, 0.1), "planks")
    for y in (-0.5, -0.25, 0.0, 0.25, 0.5):
        m.box((0, y, 0.12), (1.1, 0.15, 0.03), "planks")
    m.box((0, 0, 0.55), (1.0, 1.1, 0.8), "canvas", bevel=0.04)


def spool(m):
    m.cylinder((0, 0, 0.6), 0.6, 0.1, "planks", segments=12, rotation=(0, 90, 0))
    for x in (-0.45, 0.45):
        m.cylinder((x, 0, 0.6), 0.6, 0.08, "planks", segments=12, rotation=(0, 90, 0))
    m.cylinder((0, 0, 0.6), 0.42, 0.84, "rust", segments=12, rotation=(0, 90, 0), caps=False)


def tyres(m):
    for i, (x, y, z) in enumerate(((0, 0, 0.12), (0.02, 0.01, 0.36), (-0.02, 0.0, 0.6), (0.9, 0.1, 0.12))):
        m.cylinder((x, y, z), 0.42, 0.24, "rubber", segments=10, cap_cell="rubber")


def target(m):
    """A shooting-range target board on two legs."""
    for x in (-0.35, 0.35):
        m.box((x, 0.05, 0.7), (0.06, 0.06, 1.4), "planks")
    m.box((0, 0, 1.3), (0.9, 0.04, 1.1), "crate")
    m.cylinder((0, -0.025, 1.35), 0.3, 0.01, "metal_red", segments=12, rotation=(90, 0, 0))
    m.cylinder((0, -0.03, 1.35), 0.12, 0.01, "canvas", segments=10, rotation=(90, 0, 0))


def door(m):
    """A steel door in its frame, to set flush on a wall (its back at y = 0)."""
    m.box((0, -0.05, 1.1), (1.3, 0.1, 2.3), "dark_metal")
    m.box((0, -0.08, 1.05), (1.0, 0.06, 2.1), "metal_olive", bevel=0.01)
    m.box((-0.38, -0.13, 1.05), (0.12, 0.04, 0.04), "dark_metal")


def window(lit):
    def build(m):
        m.box((0, -0.04, 0), (1.3, 0.08, 1.1), "dark_metal")
        if lit:
            m.box((0, -0.085, 0), (1.1, 0.02, 0.9), "windows_lit:lit", material="lit")
        else:
            m.box((0, -0.085, 0), (1.1, 0.02, 0.9), "windows")
        m.box((0, -0.12, -0.58), (1.4, 0.16, 0.06), "concrete")
    return build


def garage_door(m):
    """A roller door, 8 m wide and 4 m high, set flush on a wall."""
    m.panels((0, -0.05, 2.0), (8.0, 0.1, 4.0), "metal_white", 2, axis=0)
    for i in range(10):
        m.box((0, -0.11, 0.2 + i * 0.4), (7.8, 0.04, 0.06), "dark_metal")
    m.box((0, -0.18, 4.1), (8.4, 0.3, 0.3), "dark_metal")


def air_con(m):
    m.box((0, 0, 0.4), (1.0, 0.6, 0.8), "metal_white", bevel=0.03)
    m.cylinder((0, -0.31, 0.45), 0.28, 0.02, "dark_metal", segments=12, rotation=(90, 0, 0))


# --- Vehicles ---------------------------------------------------------------------------------
def wheel(m, x, y, r, width, burnt=False):
    cell = "burnt" if burnt else "rubber"
    m.cylinder((x, y, r), r, width, cell, segments=10, rotation=(0, 90, 0), cap_cell="dark_metal" if not burnt else
               "burnt")


def truck(m, burnt=False):
    """An army truck, 6 m long: cab ahead, a canvas-covered bed behind."""
    paint = "burnt" if burnt else "metal_olive"
    cover = "burnt" if burnt else "canvas"
    m.panels((0, 0.1, 0.75), (2.2, 5.8, 0.3), "dark_metal" if not burnt else "burnt", 3)
    m.box((0, -2.25, 1.55), (2.3, 1.5, 1.5), paint, bevel=0.05)
    m.box((0, -2.9, 1.05), (2.2, 0.5, 0.6), paint, taper=(1.0, 0.6))
    m.box((0, -2.97, 1.85), (1.9, 0.04, 0.6), "windows" if not burnt else "burnt", rotation=(-8, 0, 0))
    m.box((0, -3.08, 0.75), (2.4, 0.16, 0.25), "dark_metal" if not burnt else "burnt")
    m.panels((0, 0.85, 1.2), (2.4, 3.9, 0.7), paint, 2)
    if not burnt:
        m.panels((0, 0.85, 2.2), (2.4, 3.9, 1.3), cover, 2, taper=(0.92, 1.0))
        for x in (-0.75, 0.75):
            m.box((x, -3.0, 1.0), (0.3, 0.06, 0.18), "windows_lit:lit", material="lamp")
    else:
        for y in (-0.4, 0.85, 2.1):  # the cover's bare hoops
            m.box((0, y, 2.2), (2.4, 0.06, 1.3), "burnt", taper=(0.92, 1.0))
    for y in (-2.0, 1.0, 2.1):
        for x in (-1.08, 1.08):
            wheel(m, x, y, 0.5, 0.35, burnt)


def jeep(m, burnt=False):
    """A light utility vehicle, 4 m long, open at the back with a roll bar."""
    paint = "burnt" if burnt else "metal_white"
    coat = "main" if burnt else "khaki"
    m.panels((0, 0, 0.75), (1.8, 3.8, 0.6), paint, 2, bevel=0.04, material=coat)
    m.box((0, -1.2, 1.12), (1.7, 1.3, 0.2), paint, taper=(0.95, 0.9), material=coat)
    m.box((0, -0.45, 1.35), (1.7, 0.05, 0.55), "windows" if not burnt else "burnt", rotation=(-15, 0, 0))
    m.box((0, 0.3, 1.1), (1.6, 0.6, 0.12), "canvas" if not burnt else "burnt")
    for x in (-0.8, 0.8):
        m.box((x, 0.9, 1.5), (0.07, 0.07, 0.9), "dark_metal" if not burnt else "burnt")
    m.box((0, 0.9, 1.95), (1.67, 0.07, 0.07), "dark_metal" if not burnt else "burnt")
    m.box((0, -1.93, 0.7), (1.9, 0.12, 0.2), "dark_metal" if not burnt else "burnt")
    if not burnt:
        for x in (-0.6, 0.6):
            m.box((x, -1.9, 0.95), (0.22, 0.04, 0.14), "windows_lit:lit", material="lamp")
        m.cylinder((0, 1.98, 0.95), 0.38, 0.22, "rubber", segments=10, rotation=(90, 0, 0), cap_cell="dark_metal")
    for y in (-1.25, 1.2):
        for x in (-0.9, 0.9):
            wheel(m, x, y, 0.42, 0.3, burnt)


def wrecked(builder, seed):
    """A vehicle after its blast: the burnt version, sagging and crumpled."""
    def build(m):
        builder(m, burnt=True)
        rng = random.Random(seed)
        for v in sorted(m.bm.verts, key=lambda v: tuple(v.co)):
            sag = 0.12 * max(0.0, 1.0 - abs(v.co.y) / 3.0)
            v.co += Vector((rng.uniform(-0.04, 0.04), rng.uniform(-0.04, 0.04), rng.uniform(-0.05, 0.03) - sag))
            v.co.z = max(v.co.z, 0.0)
    return build


PROPS = {
    "Crate_A": crate,
    "AmmoCrate": ammo_crate,
    "Barrel_Red": barrel("metal_red"),
    "Barrel_Blue": barrel("metal_blue"),
    "Barrel_Rust": barrel("rust"),
    "Container_Red": container("metal_red"),
    "Container_Blue": container("metal_blue"),
    "Container_Olive": container("metal_olive"),
    "Container_Sand": container("metal_white", "khaki"),
    # White paint, for a map to tint any colour.
    "Container": container("metal_white"),
    "Sandbags": sandbags,
    "Fence_Wood": fence_wood,
    "Fence_Mesh": fence_mesh,
    "Barrier": barrier,
    "Tree_A": tree,
    "Bush_A": bush,
    "Rock_A": rock,
    "Tent": tent,
    "FuelTank": fuel_tank,
    "LampPost": lamp_post,
    "Bollard": bollard,
    "Pallet": pallet,
    "Spool": spool,
    "Tyres": tyres,
    "Target": target,
    "Door_Metal": door,
    "Window_A": window(False),
    "Window_Lit": window(True),
    "GarageDoor": garage_door,
    "AirCon": air_con,
    "Truck": truck,
    "Jeep": jeep,
    "Truck_Wreck": wrecked(truck, 11),
    "Jeep_Wreck": wrecked(jeep, 12),
}

# Props set flush on a wall rather than standing on the ground: no ground occlusion.
ON_WALLS = {"Door_Metal", "Window_A", "Window_Lit", "GarageDoor"}


def make(name, mats):
    """The prop as an object in the scene, its occlusion baked; returns (object, triangles)."""
    m = common.Mesh(name, "props")
    PROPS[name](m)
    triangles = m.triangles()
    obj = m.finish(mats)
    size = max(obj.dimensions)
    common.bake_ao([obj], distance=min(1.5, 0.35 * size + 0.2), strength=0.8, ground=name not in ON_WALLS)
    return obj, triangles


def build(name, out_dir):
    common.clear_scene()
    obj, triangles = make(name, materials())
    path = os.path.join(out_dir, name + ".glb")
    common.export(path)
    print(f"{name}: {triangles} triangles -> {path}")


def main():
    common.build_models(build, PROPS)


if __name__ == "__main__":
    main()
