"""How the maps look: which texture a solid wears, which model stands in for a prop, and the
soldiers' animation states. The models and textures are the art pipeline's (assets/art);
here they are only named and placed, so the maps' gameplay shapes (colliders, footprints)
stay exactly as the map modules give them."""
import json
import os
import struct

from common.scene import model, obj, place
from common.sources import ASSETS

# Containers come in the paints of their own models, or in white paint that a tint colours.
CONTAINER_PAINTS = {"Container_Red": [0.7, 0.2, 0.15], "Container_Blue": [0.18, 0.35, 0.6],
                    "Container_Olive": [0.23, 0.5, 0.3]}


def container_model(color):
    """The container model for a map's colour: its own paint when one is close, else the
    white one tinted (the tint brightened, since white paint is a little grey)."""
    def distance(paint):
        return sum((a - b) ** 2 for a, b in zip(paint, color[:3]))

    best = min(CONTAINER_PAINTS, key=lambda name: distance(CONTAINER_PAINTS[name]))
    if distance(CONTAINER_PAINTS[best]) < 0.01:
        return best, None
    return "Container", [min(1.0, round(c * 1.25, 3)) for c in color[:3]] + [1]


def model_child(id_, name, object_scale, unit_height=1.0, model_scale=(1, 1, 1), tint=None, offset=(0, 0, 0),
                shadows=True, turned=False):
    """A model standing at the bottom of a solid whose scale is its size: the child undoes
    the solid's scale (a model is modelled at its size in metres), so collider and model
    keep their own shapes. `unit_height` is the unit mesh's height (a cylinder's is 2).
    `turned` turns the model a quarter round (a model lying along z in a box along x); its
    scale is then undone across the swapped axes, so nothing shears."""
    sx, sy, sz = object_scale
    if turned:
        scale = [model_scale[0] / sz, model_scale[1] / sy, model_scale[2] / sx]
    else:
        scale = [model_scale[0] / sx, model_scale[1] / sy, model_scale[2] / sz]
    position = [offset[0] / sx, -unit_height / 2 + offset[1] / sy, offset[2] / sz]
    return obj(id_, "Model", [model(name, tint, shadows=shadows)],
               transform=place(position, [0, 90, 0] if turned else None, scale))


# --- Soldiers ---------------------------------------------------------------------------------
def gltf(model_name):
    """The JSON part of assets/models/<model_name>.glb."""
    with open(os.path.join(ASSETS, "models", model_name + ".glb"), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def _rotate(q, v):
    x, y, z, w = q
    # v + 2w(u x v) + 2u x (u x v), u the quaternion's vector part
    cx, cy, cz = y * v[2] - z * v[1], z * v[0] - x * v[2], x * v[1] - y * v[0]
    dx, dy, dz = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return [v[0] + 2 * (w * cx + dx), v[1] + 2 * (w * cy + dy), v[2] + 2 * (w * cz + dz)]


def node_positions(model_name):
    """Where each named node of a model stands at rest, in the engine's axes (the importer
    mirrors the file's x), rounded to a millimetre."""
    doc = gltf(model_name)
    nodes = doc.get("nodes", [])
    found = {}

    def walk(index, parent):
        node = nodes[index]
        t = node.get("translation", [0, 0, 0])
        r = node.get("rotation", [0, 0, 0, 1])
        s = node.get("scale", [1, 1, 1])
        pt, pr, ps = parent
        # Compose parent * local for translation, rotation and (axis-aligned) scale.
        scaled = [t[i] * ps[i] for i in range(3)]
        position = [a + b for a, b in zip(pt, _rotate(pr, scaled))]
        x1, y1, z1, w1 = pr
        x2, y2, z2, w2 = r
        rotation = (w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2, w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2,
                    w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2, w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2)
        found[node.get("name", "")] = [round(-position[0], 3), round(position[1], 3), round(position[2], 3)]
        for child in node.get("children", []):
            walk(child, (position, rotation, [ps[i] * s[i] for i in range(3)]))

    for root in doc.get("scenes", [{}])[doc.get("scene", 0)].get("nodes", []):
        walk(root, ([0, 0, 0], (0, 0, 0, 1), [1, 1, 1]))
    return found


def clip_lengths(model_name):
    """Seconds of each clip of a model, read from its .glb (an animation lasts as long as
    its longest sampler's input)."""
    doc = gltf(model_name)
    clips = {}
    for animation in doc.get("animations", []):
        inputs = [doc["accessors"][s["input"]]["max"][0] for s in animation["samplers"]]
        clips[animation["name"]] = round(max(inputs) - min(doc["accessors"][s["input"]]["min"][0]
                                                           for s in animation["samplers"]), 3)
    return clips


def view_model_animator(model_name):
    """The clips a view model plays when the game starts them (Draw, Fire, Reload), each
    back to the model's rest (Idle, which has no clip) as it ends."""
    lengths = clip_lengths(model_name)
    played = [name for name in ("Draw", "Fire", "Reload") if name in lengths]
    states = [{"name": "Idle", "length": 1, "loop": True}] + [
        {"name": name, "length": lengths[name], "loop": False} for name in played]
    transitions = [{"from": name, "to": "Idle", "duration": 0} for name in played]
    return {"type": "Animator", "fields": {"defaultState": "Idle", "states": states, "transitions": transitions}}


# The kit's enemy sets Speed (metres a second) and Shooting on its Animator, and plays the
# death state itself; crouching enemies do not exist, so Crouch, Reload, Fire and Hit are
# there for other uses.
WALK_ABOVE = 0.3
RUN_ABOVE = 2.4


def soldier_animator(model_name):
    lengths = clip_lengths(model_name)
    once = {"Fire", "Reload", "Hit", "Death"}
    states = [{"name": name, "length": lengths[name], "loop": name not in once}
              for name in ["Idle", "Walk", "Run", "Aim", "Crouch", "Fire", "Reload", "Hit", "Death"]]

    def when(from_, to, duration=0.25, **condition):
        t = {"from": from_, "to": to, "duration": duration}
        t.update(condition)
        return t

    transitions = [
        when("Idle", "Walk", float="Speed", above=WALK_ABOVE),
        when("Walk", "Idle", float="Speed", below=WALK_ABOVE),
        when("Walk", "Run", float="Speed", above=RUN_ABOVE),
        when("Run", "Walk", float="Speed", below=RUN_ABOVE),
        when("Idle", "Aim", 0.2, bool="Shooting", value=True),
        when("Walk", "Aim", 0.2, bool="Shooting", value=True),
        when("Run", "Aim", 0.2, bool="Shooting", value=True),
        when("Aim", "Idle", 0.3, bool="Shooting", value=False),
        when("Fire", "Aim", 0.1),
        when("Reload", "Idle", 0.2),
        when("Hit", "Idle", 0.2),
    ]
    return {"type": "Animator", "fields": {"defaultState": "Idle", "states": states, "transitions": transitions}}
