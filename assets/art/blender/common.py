"""What every Blender script of ours shares: building low-poly meshes from primitives with
their faces mapped into an atlas cell, the atlas materials, ambient occlusion baked into
vertex colours, and the export to a .glb whose images point at assets/textures.

Blender's axes: Z up, a model's front faces -Y and its right side is -X (the exporter
turns this into glTF's +Y up with the front along +Z). Units are metres.
"""
import json
import math
import os
import struct
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
ASSETS = os.path.dirname(ART)
sys.path.insert(0, ART)
import atlas_layout  # noqa: E402

TEXTURES = os.path.join(ASSETS, "textures")


# --- Scene and arguments ------------------------------------------------------------------
def arguments():
    """The script's own arguments: what follows `--` on Blender's command line."""
    argv = sys.argv
    return argv[argv.index("--") + 1:] if "--" in argv else []


def build_models(build, known):
    """Runs `build(name, out_dir)` for each model named on the command line after the
    output folder (assets/models without one), or for every name in `known`."""
    args = arguments()
    out_dir = args[0] if args else os.path.join(ASSETS, "models")
    reset()
    for name in args[1:] or list(known):
        build(name, out_dir)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    scene.unit_settings.system = "METRIC"


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


# --- Materials ----------------------------------------------------------------------------
_images = {}
# The factors each material's glTF entry must carry: this exporter reads a texture through
# a multiply node but not the multiply's constant, so the export writes them itself.
_factors = {}


def image(name, colour=True):
    """A texture of assets/textures by name; the export turns it into a uri."""
    if name not in _images:
        img = bpy.data.images.load(os.path.join(TEXTURES, name + ".png"), check_existing=True)
        img.name = name
        img.colorspace_settings.name = "sRGB" if colour else "Non-Color"
        _images[name] = img
    return _images[name]


def atlas_material(name, atlas, roughness=0.8, metallic=0.0, emission=None, tint=(1, 1, 1, 1), emissive_map=None):
    """A metallic-roughness material on an atlas and its normal map. `emission` is an RGB
    factor that multiplies `emissive_map` (the atlas itself unless given)."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = True
    _factors[name] = {"tint": list(tint), "emission": list(emission) if emission is not None else None}
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image(atlas)
    tex.interpolation = "Linear"
    links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    if tuple(tint) != (1, 1, 1, 1):
        # The exporter reads a multiply by a constant colour as the base colour factor.
        links.new(_multiply(nodes, links, tex.outputs["Color"], tint), bsdf.inputs["Base Color"])
    if os.path.exists(os.path.join(TEXTURES, atlas + "_n.png")):
        normal_tex = nodes.new("ShaderNodeTexImage")
        normal_tex.image = image(atlas + "_n", colour=False)
        normal_map = nodes.new("ShaderNodeNormalMap")
        links.new(normal_tex.outputs["Color"], normal_map.inputs["Color"])
        links.new(normal_map.outputs["Normal"], bsdf.inputs["Normal"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Specular"].default_value = 0.3
    if emission is not None:
        emit_tex = tex
        if emissive_map is not None:
            emit_tex = nodes.new("ShaderNodeTexImage")
            emit_tex.image = image(emissive_map)
        # Emission colour = map x factor: the exporter reads the factor from a multiply node.
        links.new(_multiply(nodes, links, emit_tex.outputs["Color"], (*emission, 1.0)), bsdf.inputs["Emission"])
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


def _multiply(nodes, links, socket, colour):
    mix = nodes.new("ShaderNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    mix.inputs["Fac"].default_value = 1.0
    links.new(socket, mix.inputs["Color1"])
    mix.inputs["Color2"].default_value = colour
    return mix.outputs["Color"]


# --- Mesh building ------------------------------------------------------------------------
class Mesh:
    """A mesh under construction: parts are added in model space, each face mapped into
    an atlas cell and each part bound rigidly to one bone (or none)."""

    def __init__(self, name, atlas):
        self.name = name
        self.atlas = atlas
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.deform = self.bm.verts.layers.deform.new()
        self.groups = []
        self.material_names = []

    # Faces ------------------------------------------------------------------------------
    def _bind(self, verts, bone, material):
        if bone is not None:
            if bone not in self.groups:
                self.groups.append(bone)
            g = self.groups.index(bone)
            for v in verts:
                v[self.deform][g] = 1.0
        if material not in self.material_names:
            self.material_names.append(material)
        return self.material_names.index(material)

    def _map_box(self, faces, cell, to_local, extent_min, extent_max, rotate=False):
        """Box projection: each face onto the part's plane it faces most, the part's
        extent on that plane filling the cell (so a face's edges meet the cell's border)."""
        u0, v0, u1, v1 = atlas_layout.cell_rect(self.atlas, cell)
        size = [max(extent_max[i] - extent_min[i], 1e-6) for i in range(3)]
        for f in faces:
            f.normal_update()
            n = (to_local.to_3x3() @ f.normal)
            axis = max(range(3), key=lambda i: abs(n[i]))
            a, b = {0: (1, 2), 1: (0, 2), 2: (0, 1)}[axis]
            flip = n[axis] < 0
            for loop in f.loops:
                p = to_local @ loop.vert.co
                s = (p[a] - extent_min[a]) / size[a]
                t = (p[b] - extent_min[b]) / size[b]
                if (axis == 1 and not flip) or (axis == 0 and flip):
                    s = 1.0 - s
                if rotate:
                    s, t = t, s
                # glTF's v runs down the image; Blender's up. Faces read upright.
                loop[self.uv].uv = (u0 + (u1 - u0) * s, 1.0 - (v0 + (v1 - v0) * (1.0 - t)))

    def box(self, center, size, cell, bone=None, rotation=(0, 0, 0), bevel=0.0, taper=(1.0, 1.0), material="main",
            rotate_uv=False, shear=(0.0, 0.0)):
        """A box of `size` about `center`, turned by `rotation` (XYZ Euler, degrees). `taper`
        scales the top face in x and y (a wedge or a trapezoid); `shear` shifts the top face
        by (x, y) metres; `bevel` rounds its edges by that many metres."""
        sx, sy, sz = (s / 2 for s in size)
        corners = []
        for z in (-sz, sz):
            tx, ty = (taper if z > 0 else (1.0, 1.0))
            ox, oy = (shear if z > 0 else (0.0, 0.0))
            for x, y in ((-sx, -sy), (sx, -sy), (sx, sy), (-sx, sy)):
                corners.append(Vector((x * tx + ox, y * ty + oy, z)))
        transform = Matrix.Translation(Vector(center)) @ _euler(rotation)
        verts = [self.bm.verts.new(transform @ c) for c in corners]
        quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        faces = [self.bm.faces.new([verts[i] for i in q]) for q in quads]
        if bevel > 0:
            edges = list({e for f in faces for e in f.edges})
            result = bmesh.ops.bevel(self.bm, geom=edges + verts, offset=bevel, segments=1, affect="EDGES",
                                     profile=0.5, clamp_overlap=True)
            faces = list({f for v in result["verts"] for f in v.link_faces} | set(f for f in faces if f.is_valid))
            verts = list({v for f in faces for v in f.verts})
        mat = self._bind(verts, bone, material)
        for f in faces:
            f.material_index = mat
            f.smooth = False
        to_local = transform.inverted()
        lo = Vector((-sx * max(1, taper[0]) + min(0, shear[0]), -sy * max(1, taper[1]) + min(0, shear[1]), -sz))
        hi = Vector((sx * max(1, taper[0]) + max(0, shear[0]), sy * max(1, taper[1]) + max(0, shear[1]), sz))
        self._map_box(faces, cell, to_local, lo, hi, rotate_uv)
        return faces

    def panels(self, center, size, cell, count, axis=1, **box):
        """A long box built of `count` boxes end to end along `axis`, so that each face
        maps the cell onto a square-ish panel rather than stretching it."""
        step = size[axis] / count
        for i in range(count):
            c = list(center)
            c[axis] = center[axis] - size[axis] / 2 + (i + 0.5) * step
            s = list(size)
            s[axis] = step
            self.box(c, s, cell, **box)

    def cylinder(self, center, radius, depth, cell, segments=8, bone=None, rotation=(0, 0, 0), radius_top=None,
                 caps=True, cap_cell=None, material="main", smooth=False, turns=1.0):
        """A prism of `segments` sides along local Z, its side wrapped `turns` times around
        the cell and its caps mapped flat into `cap_cell` (the same cell unless given)."""
        radius_top = radius if radius_top is None else radius_top
        transform = Matrix.Translation(Vector(center)) @ _euler(rotation)
        bottom, top = [], []
        for i in range(segments):
            a = 2.0 * math.pi * (i + 0.5) / segments
            c, s = math.cos(a), math.sin(a)
            bottom.append(self.bm.verts.new(transform @ Vector((radius * c, radius * s, -depth / 2))))
            top.append(self.bm.verts.new(transform @ Vector((radius_top * c, radius_top * s, depth / 2))))
        u0, v0, u1, v1 = atlas_layout.cell_rect(self.atlas, cell)
        faces = []
        verts = bottom + top
        for i in range(segments):
            j = (i + 1) % segments
            f = self.bm.faces.new([bottom[i], bottom[j], top[j], top[i]])
            s0, s1 = (i / segments) * turns, ((i + 1) / segments) * turns
            s0, s1 = s0 - math.floor(s0), s1 - math.floor(s0)
            s1 = min(s1, 1.0) if s1 - s0 > 0 else s1
            for loop, (s, t) in zip(f.loops, [(s0, 0.0), (s1, 0.0), (s1, 1.0), (s0, 1.0)]):
                loop[self.uv].uv = (u0 + (u1 - u0) * s, 1.0 - (v0 + (v1 - v0) * (1.0 - t)))
            f.smooth = smooth
            faces.append(f)
        if caps:
            cu0, cv0, cu1, cv1 = atlas_layout.cell_rect(self.atlas, cap_cell or cell)
            for ring, r, flip in ((bottom, radius, True), (top, radius_top, False)):
                f = self.bm.faces.new(list(reversed(ring)) if flip else ring)
                to_local = transform.inverted()
                for loop in f.loops:
                    p = to_local @ loop.vert.co
                    s = 0.5 + 0.5 * p.x / max(r, 1e-6)
                    t = 0.5 + 0.5 * p.y / max(r, 1e-6)
                    loop[self.uv].uv = (cu0 + (cu1 - cu0) * s, 1.0 - (cv0 + (cv1 - cv0) * (1.0 - t)))
                f.smooth = False
                faces.append(f)
        mat = self._bind(verts, bone, material)
        for f in faces:
            f.material_index = mat
        return faces

    def ball(self, center, radius, cell, bone=None, scale=(1, 1, 1), subdivisions=1, rotation=(0, 0, 0),
             material="main", cut_below=None):
        """A faceted ball (an icosphere), squashed by `scale`; `cut_below` (a local z in
        [-1, 1]) flattens it there, for domes and helmets."""
        result = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=1.0)
        verts = result["verts"]
        if cut_below is not None:
            for v in verts:
                v.co.z = max(v.co.z, cut_below)
        transform = Matrix.Translation(Vector(center)) @ _euler(rotation) @ Matrix.Diagonal((*[radius * s for s in scale], 1))
        for v in verts:
            v.co = transform @ v.co
        faces = list({f for v in verts for f in v.link_faces})
        mat = self._bind(verts, bone, material)
        for f in faces:
            f.material_index = mat
            f.smooth = False
        r = Vector((radius * scale[0], radius * scale[1], radius * scale[2]))
        self._map_box(faces, cell, Matrix.Translation(-Vector(center)), -r, r)
        bmesh.ops.remove_doubles(self.bm, verts=verts, dist=1e-5)
        return faces

    def extrusion(self, outline, depth, cell, center=(0, 0, 0), rotation=(0, 0, 0), bone=None, material="main"):
        """A flat outline [(x, z), ...] (counter-clockwise seen from -Y, the front) given
        thickness `depth` along Y: the profile of a gun part, a blade, a stock."""
        transform = Matrix.Translation(Vector(center)) @ _euler(rotation)
        faces = self._slab([transform @ Vector((x, -depth / 2, z)) for x, z in outline],
                           [transform @ Vector((x, depth / 2, z)) for x, z in outline], bone, material)
        xs, zs = [p[0] for p in outline], [p[1] for p in outline]
        lo, hi = Vector((min(xs), -depth / 2, min(zs))), Vector((max(xs), depth / 2, max(zs)))
        self._map_box(faces, cell, transform.inverted(), lo, hi)
        return faces

    def profile(self, points, thickness, cell, x=0.0, bone=None, material="main", matrix=None):
        """A side profile [(y, z), ...] given `thickness` across X about `x`: how guns,
        stocks, magazines and blades are drawn. The outline may be concave."""
        transform = matrix or Matrix.Identity(4)
        faces = self._slab([transform @ Vector((x - thickness / 2, y, z)) for y, z in points],
                           [transform @ Vector((x + thickness / 2, y, z)) for y, z in points], bone, material)
        ys, zs = [p[0] for p in points], [p[1] for p in points]
        lo = Vector((x - thickness / 2, min(ys), min(zs)))
        hi = Vector((x + thickness / 2, max(ys), max(zs)))
        self._map_box(faces, cell, transform.inverted(), lo, hi)
        return faces

    def _slab(self, near, far, bone, material):
        """The prism between an outline `near` and its copy `far`: both caps and a quad
        along each edge, bound and flat-shaded."""
        near = [self.bm.verts.new(p) for p in near]
        far = [self.bm.verts.new(p) for p in far]
        faces = [self.bm.faces.new(near), self.bm.faces.new(list(reversed(far)))]
        n = len(near)
        for i in range(n):
            j = (i + 1) % n
            faces.append(self.bm.faces.new([near[j], near[i], far[i], far[j]]))
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        mat = self._bind(near + far, bone, material)
        for f in faces:
            f.material_index = mat
            f.smooth = False
        return faces

    # Finishing ----------------------------------------------------------------------------
    def triangles(self):
        return sum(len(f.verts) - 2 for f in self.bm.faces)

    def finish(self, materials, parent=None):
        """The mesh as a Blender object with its vertex groups and material slots
        (`materials` maps the part material names to Blender materials)."""
        bmesh.ops.recalc_face_normals(self.bm, faces=list(self.bm.faces))
        me = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(me)
        self.bm.free()
        obj = link(bpy.data.objects.new(self.name, me))
        for g in self.groups:
            obj.vertex_groups.new(name=g)
        for name in self.material_names:
            me.materials.append(materials[name])
        if parent is not None:
            obj.parent = parent
        return obj


def _euler(rotation):
    from mathutils import Euler
    return Euler([math.radians(a) for a in rotation], "XYZ").to_matrix().to_4x4()


# --- Ambient occlusion --------------------------------------------------------------------
def _hemisphere(count):
    """Fixed cosine-weighted directions about +Z (a spiral), the same on every run."""
    dirs = []
    golden = math.pi * (3.0 - math.sqrt(5.0))
    for i in range(count):
        r = math.sqrt((i + 0.5) / count)
        a = golden * i
        dirs.append(Vector((r * math.cos(a), r * math.sin(a), math.sqrt(max(0.0, 1.0 - r * r)))))
    return dirs


def bake_ao(objects, distance=1.0, strength=0.85, ground=True, rays=48, floor=0.0):
    """Darkens each face corner by how much of its hemisphere other geometry (and the
    ground, at z = floor) hides within `distance`; stored as the vertex colour that glTF
    multiplies into the base colour."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    verts, polys = [], []
    for obj in objects:
        me = obj.evaluated_get(depsgraph).to_mesh()
        m = obj.matrix_world
        base = len(verts)
        verts += [m @ v.co for v in me.vertices]
        polys += [[base + i for i in p.vertices] for p in me.polygons]
        obj.evaluated_get(depsgraph).to_mesh_clear()
    if ground:
        g = 200.0
        base = len(verts)
        verts += [Vector((-g, -g, floor)), Vector((g, -g, floor)), Vector((g, g, floor)), Vector((-g, g, floor))]
        polys.append([base, base + 1, base + 2, base + 3])
    tree = BVHTree.FromPolygons(verts, polys)
    directions = _hemisphere(rays)
    for obj in objects:
        me = obj.data
        attr = me.color_attributes.get("AO") or me.color_attributes.new("AO", "BYTE_COLOR", "CORNER")
        me.color_attributes.active_color = attr
        m = obj.matrix_world
        normal_matrix = m.to_3x3().inverted().transposed()
        cache = {}
        for poly in me.polygons:
            n = (normal_matrix @ poly.normal).normalized()
            basis = n.to_track_quat("Z", "Y").to_matrix()
            for li in poly.loop_indices:
                vi = me.loops[li].vertex_index
                key = (vi, poly.index)
                p = m @ me.vertices[vi].co
                # Sample a little inside the face so corners are not all half-hidden by their neighbours.
                p = p.lerp(m @ poly.center, 0.15) + n * 0.002
                hidden = 0
                for d in directions:
                    hit = tree.ray_cast(p, basis @ d, distance)
                    if hit[0] is not None:
                        hidden += 1
                occlusion = hidden / len(directions)
                ao = 1.0 - strength * occlusion
                cache[key] = ao
                # Byte colours are sRGB in Blender and the exporter writes them linear.
                c = _srgb(ao)
                attr.data[li].color = (c, c, c, 1.0)
    return objects


def _srgb(x):
    return 12.92 * x if x <= 0.0031308 else 1.055 * (x ** (1.0 / 2.4)) - 0.055


# --- Export -------------------------------------------------------------------------------
def export(path, animations=False):
    """Writes the scene as a .glb whose images are uris into assets/textures."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False, export_colors=True,
        export_normals=True, export_texcoords=True, export_tangents=False, export_materials="EXPORT",
        export_animations=animations, export_nla_strips=True, export_skins=True, export_def_bones=False,
        export_force_sampling=True, export_optimize_animation_size=False, export_reset_pose_bones=True,
        export_current_frame=False, export_cameras=False, export_lights=False, export_extras=False,
        export_image_format="AUTO", export_anim_single_armature=True)
    finish_glb(path)


def finish_glb(path):
    """Replaces the images the exporter embedded with uris to the shared textures
    (`../textures/<name>.png`), drops their bytes from the binary chunk, and writes each
    material's factors (and nothing the engine does not read)."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, _ = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2, path
    json_len, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + json_len])
    bin_off = 20 + json_len
    bin_len, _ = struct.unpack_from("<II", data, bin_off)
    blob = data[bin_off + 8:bin_off + 8 + bin_len]
    dropped = set()
    for img in doc.get("images", []):
        if "bufferView" in img:
            dropped.add(img.pop("bufferView"))
            img.pop("mimeType", None)
            img["uri"] = f"../textures/{img['name']}.png"
    for mat in doc.get("materials", []):
        mat.pop("extensions", None)
        mat.pop("doubleSided", None)
        factors = _factors.get(mat.get("name"))
        if factors:
            if factors["tint"] != [1, 1, 1, 1]:
                mat.setdefault("pbrMetallicRoughness", {})["baseColorFactor"] = factors["tint"]
            if factors["emission"] is not None:
                mat["emissiveFactor"] = factors["emission"]
    doc.pop("extensionsUsed", None)
    views = doc.get("bufferViews", [])
    remap, kept, out = {}, [], bytearray()
    for i, view in enumerate(views):
        if i in dropped:
            continue
        start = view.get("byteOffset", 0)
        chunk = blob[start:start + view["byteLength"]]
        while len(out) % 4:
            out.append(0)
        view["byteOffset"] = len(out)
        out += chunk
        remap[i] = len(kept)
        kept.append(view)
    doc["bufferViews"] = kept
    for acc in doc.get("accessors", []):
        if "bufferView" in acc:
            acc["bufferView"] = remap[acc["bufferView"]]
        sparse = acc.get("sparse")
        if sparse:
            sparse["indices"]["bufferView"] = remap[sparse["indices"]["bufferView"]]
            sparse["values"]["bufferView"] = remap[sparse["values"]["bufferView"]]
    while len(out) % 4:
        out.append(0)
    doc["buffers"] = [{"byteLength": len(out)}]
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * ((4 - len(text) % 4) % 4)
    total = 12 + 8 + len(text) + 8 + len(out)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(text), b"JSON"))
        f.write(text)
        f.write(struct.pack("<I4s", len(out), b"BIN\0"))
        f.write(out)


def clear_scene():
    """Removes every object (between models built in one run)."""
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for me in list(bpy.data.meshes):
        bpy.data.meshes.remove(me)
    for arm in list(bpy.data.armatures):
        bpy.data.armatures.remove(arm)
    for act in list(bpy.data.actions):
        bpy.data.actions.remove(act)
    for mat in list(bpy.data.materials):
        bpy.data.materials.remove(mat)


def empty(name, location, parent=None):
    """A named node (Sight, Muzzle): an empty the exporter writes as a plain node."""
    obj = link(bpy.data.objects.new(name, None))
    obj.location = location
    obj.empty_display_size = 0.02
    if parent is not None:
        obj.parent = parent
    return obj
