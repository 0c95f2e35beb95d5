"""Rendering our models inside Blender: the pictures the menu shows (guns for the shop,
the menu's backdrop) and contact sheets to look at while modelling. Cycles on the CPU,
so it runs on any machine without a display.
"""
import math

import bpy
from mathutils import Vector

import common


def show_vertex_colours():
    """Multiplies every material's base colour by the baked ambient occlusion, as the
    game does (the exporter reads glTF's COLOR_0 without this; a render needs it)."""
    materials = {slot.material for obj in bpy.data.objects if obj.type == "MESH" and obj.data.color_attributes
                 for slot in obj.material_slots if slot.material}
    for mat in materials:
        if not mat.use_nodes:
            continue
        nodes, links = mat.node_tree.nodes, mat.node_tree.links
        bsdf = nodes.get("Principled BSDF")
        if bsdf is None or not bsdf.inputs["Base Color"].is_linked:
            continue
        source = bsdf.inputs["Base Color"].links[0].from_socket
        attr = nodes.new("ShaderNodeVertexColor")
        attr.layer_name = ""  # the first colour attribute: "AO" as built, "Col" once imported
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        mix.inputs["Fac"].default_value = 1.0
        links.new(source, mix.inputs["Color1"])
        links.new(attr.outputs["Color"], mix.inputs["Color2"])
        links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])


def setup(width, height, samples=64, transparent=True, sky=(0.55, 0.62, 0.7), sun_angles=(50, 0, -35),
          sun_strength=3.5, sun_colour=(1.0, 0.95, 0.86), exposure=0.0):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.max_bounces = 4
    scene.cycles.seed = 1
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = transparent
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    scene.view_settings.exposure = exposure
    world = bpy.data.worlds.new("Studio")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (*sky, 1.0)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    scene.world = world
    sun = common.link(bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN")))
    sun.data.energy = sun_strength
    sun.data.color = sun_colour
    sun.data.angle = math.radians(3)
    sun.rotation_euler = [math.radians(a) for a in sun_angles]
    return scene


def camera(location, target, lens=50.0, ortho_scale=None):
    cam = common.link(bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera")))
    cam.location = location
    direction = Vector(target) - Vector(location)
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    if ortho_scale:
        cam.data.type = "ORTHO"
        cam.data.ortho_scale = ortho_scale
    else:
        cam.data.lens = lens
    cam.data.clip_start = 0.01
    bpy.context.scene.camera = cam
    return cam


def render(path):
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
