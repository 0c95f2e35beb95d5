"""Renders the menu's pictures from our own models (assets/sprites):

    blender -b --factory-startup -P assets/art/blender/make_pictures.py -- [OUT_DIR] [NAME ...]

Gun_<Weapon>.png: each shop gun (and the knife) from its right side, on a clear
background, for the gun shop and the mission panel. MenuBackdrop.png: the outpost at
the end of the day, a squad of the enemy among its containers, behind the menu. Cycles on
the CPU with a fixed seed.
"""
import math
import os
import sys

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import make_guns  # noqa: E402
import make_props  # noqa: E402
import make_soldiers  # noqa: E402
import rig  # noqa: E402
import studio  # noqa: E402

GUN_PICTURES = ["Knife", "Pistol", "Rifle", "Shotgun", "SMG", "Sniper", "LMG"]


def gun_picture(name, out_dir):
    common.clear_scene()
    obj, _ = make_guns.world_object(make_guns.GUNS[name], make_guns.materials())
    studio.show_vertex_colours()
    scene = studio.setup(1024, 512, samples=96, transparent=True, sky=(0.62, 0.66, 0.72), sun_angles=(55, 0, -70),
                         sun_strength=4.0, exposure=0.3)
    rim = common.link(bpy.data.objects.new("Rim", bpy.data.lights.new("Rim", "SUN")))
    rim.data.energy = 2.5
    rim.data.color = (1.0, 0.75, 0.45)
    rim.rotation_euler = (math.radians(120), 0, math.radians(60))
    lo = Vector([min((obj.matrix_world @ Vector(c))[k] for c in obj.bound_box) for k in range(3)])
    hi = Vector([max((obj.matrix_world @ Vector(c))[k] for c in obj.bound_box) for k in range(3)])
    centre = (lo + hi) / 2
    # From the right (-X) and a little above: the muzzle points to the picture's right.
    span = max(hi.y - lo.y, (hi.z - lo.z) * 2.0) * 1.12
    studio.camera(centre + Vector((-3.0, 0.0, 0.35)), centre, ortho_scale=span)
    scene.render.film_transparent = True
    studio.render(os.path.join(out_dir, f"Gun_{name}.png"))


def textured_ground(size, texture, tile_metres):
    """A square of ground with a tiling texture (the maps tile theirs the same way)."""
    bpy.ops.mesh.primitive_plane_add(size=size)
    plane = bpy.context.active_object
    mat = bpy.data.materials.new("Ground")
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = common.image(texture)
    coords = nodes.new("ShaderNodeTexCoord")
    mapping = nodes.new("ShaderNodeMapping")
    mapping.inputs["Scale"].default_value = (size / tile_metres, size / tile_metres, 1)
    links.new(coords.outputs["UV"], mapping.inputs["Vector"])
    links.new(mapping.outputs["Vector"], tex.inputs["Vector"])
    bsdf = nodes["Principled BSDF"]
    links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.95
    plane.data.materials.append(mat)
    return plane


def place_prop(name, location, yaw, mats):
    obj, _ = make_props.make(name, mats)
    obj.location = location
    obj.rotation_euler = (0, 0, math.radians(yaw))
    return obj


def posed_soldier(kind, clip, t, location, yaw, gun):
    sk, mesh, _ = make_soldiers.body(kind)
    frames, loop, pose_at = make_soldiers.clips(sk, make_soldiers.KINDS[kind]["style"])[clip]
    sk.key(pose_at(t).solve(), 1, {})
    sk.obj.location = location
    sk.obj.rotation_euler = (0, 0, math.radians(yaw))
    weapon, _ = make_guns.world_object(make_guns.GUNS[gun], make_guns.materials())
    weapon.parent = sk.obj
    weapon.parent_type = "BONE"
    weapon.parent_bone = "RightHand"
    weapon.matrix_parent_inverse.identity()
    # A bone's child hangs from its tail, in the bone's axes (Y along the bone, Z the
    # barrel): back to the palm and turned from the gun's own axes.
    weapon.location = (0, -sk.obj.data.bones["RightHand"].length, 0)
    weapon.rotation_euler = (math.radians(-90), 0, 0)
    return sk.obj


def sky_world(scene, horizon, zenith, strength=1.0):
    world = bpy.data.worlds.new("Dusk")
    world.use_nodes = True
    nodes, links = world.node_tree.nodes, world.node_tree.links
    coords = nodes.new("ShaderNodeTexCoord")
    sep = nodes.new("ShaderNodeSeparateXYZ")
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.0
    ramp.color_ramp.elements[0].color = (*horizon, 1)
    ramp.color_ramp.elements[1].position = 0.45
    ramp.color_ramp.elements[1].color = (*zenith, 1)
    links.new(coords.outputs["Generated"], sep.inputs["Vector"])
    links.new(sep.outputs["Z"], ramp.inputs["Fac"])
    background = nodes["Background"]
    links.new(ramp.outputs["Color"], background.inputs["Color"])
    background.inputs["Strength"].default_value = strength
    scene.world = world


def backdrop(out_dir):
    common.clear_scene()
    scene = studio.setup(2048, 1024, samples=64, transparent=False, sun_angles=(66, 0, 38), sun_strength=4.5,
                         sun_colour=(1.0, 0.74, 0.48), exposure=0.3)
    sky_world(scene, horizon=(0.98, 0.6, 0.34), zenith=(0.16, 0.26, 0.5), strength=1.0)
    scene.cycles.seed = 20
    textured_ground(160, "sand", 4.0)
    mats = make_props.materials()
    for name, loc, yaw in [
        ("Container_Red", (-9.5, 8.0, 0), 14), ("Container_Olive", (-9.3, 8.2, 2.6), 8),
        ("Container_Blue", (10.5, 12.0, 0), -70), ("Container_Sand", (14.0, 6.5, 0), -25),
        ("Crate_A", (-5.2, 3.2, 0), 20), ("Crate_A", (-5.0, 3.3, 1.2), 35), ("Crate_A", (-3.9, 3.6, 0), 5),
        ("Sandbags", (1.6, 3.2, 0), -5), ("Sandbags", (4.7, 3.9, 0), -25),
        ("Barrel_Red", (7.2, 4.6, 0), 0), ("Barrel_Blue", (7.8, 5.1, 0), 0), ("Barrel_Rust", (7.5, 4.0, 0), 0),
        ("Truck", (-15.0, 18.0, 0), 60), ("Tree_A", (18.0, 26.0, 0), 0), ("Tree_A", (-22.0, 30.0, 0), 40),
        ("Tent", (3.0, 26.0, 0), 10), ("Tent", (-3.5, 27.0, 0), -8), ("FuelTank", (9.0, 34.0, 0), 0),
        ("Barrier", (10.5, 1.0, 0), 75), ("LampPost", (-7.0, 1.0, 0), 90), ("Bush_A", (12.0, 16.0, 0), 0),
        ("Rock_A", (-11.0, 4.0, 0), 30), ("Jeep", (-1.0, 15.0, 0), -35), ("Fence_Wood", (16.0, 12.0, 0), 80),
    ]:
        place_prop(name, loc, yaw, mats)
    posed_soldier("Rifleman", "Aim", 0.1, (1.8, -3.4, 0), -40, "Rifle")
    posed_soldier("Heavy", "Aim", 0.2, (-3.6, -1.2, 0), 32, "LMG")
    posed_soldier("KnifeRunner", "Run", 0.3, (-0.9, 7.5, 0), 12, "Knife")
    posed_soldier("Rifleman", "Crouch", 0.2, (2.2, 4.3, 0), -8, "Rifle")
    studio.show_vertex_colours()
    cam = studio.camera((0.0, -7.5, 1.5), (0.0, 6.0, 2.2), lens=26)
    cam.data.sensor_fit = "HORIZONTAL"
    if DRAFT:
        scene.render.resolution_percentage = 25
        scene.cycles.samples = 16
    path = os.path.join(out_dir, "MenuBackdrop.png")
    studio.render(path)
    # Without a denoiser in this Blender, a median filter takes out the render's grain
    # (which would also double the file's size) and keeps the edges.
    from PIL import Image, ImageFilter
    with Image.open(path) as picture:
        cleaned = picture.convert("RGB").filter(ImageFilter.MedianFilter(3)).convert("RGBA")
    cleaned.save(path, optimize=True)


DRAFT = "--draft" in common.arguments()  # a quarter the size, few samples: for composing


def main():
    args = [a for a in common.arguments() if a != "--draft"]
    out_dir = args[0] if args else os.path.join(common.ASSETS, "sprites")
    names = args[1:] or GUN_PICTURES + ["MenuBackdrop"]
    common.reset()
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        if name == "MenuBackdrop":
            backdrop(out_dir)
        else:
            gun_picture(name, out_dir)
        print(f"{name} -> {out_dir}")


if __name__ == "__main__":
    main()
