"""The player: the kit's player prefab with its view models (each weapon's gun in the
player's hands, drawn by a camera of their own over the world), and its instance in a level."""
from common import sources
from common.scene import instance, model, obj, place, ref
from levels.effects import muzzle_flash
from levels.looks import node_positions, view_model_animator

VIEW_MODEL_LAYER = 9


def player_prefab():
    """The kit player with a view model on each weapon (drawn only while it is wielded,
    since the weapon set switches the weapons' objects). A second camera at the eye draws
    them alone, after the world and with the depth cleared, in a narrower field of view
    and a near plane close enough that a gun neither sinks into a wall nor stretches as
    the world's view widens or zooms."""
    prefab = sources.kit_prefab("Player")
    rig = find_local(prefab["root"], 3)
    camera = next(c for c in rig["components"] if c["type"] == "Camera")
    camera["fields"]["cullingMask"] = ~(1 << VIEW_MODEL_LAYER)
    rig.setdefault("children", []).append(obj(90, "ViewCamera", [{"type": "Camera", "fields": {
        "clearFlags": "DepthOnly", "depth": 1, "cullingMask": 1 << VIEW_MODEL_LAYER, "fieldOfView": 60,
        "nearClipPlane": 0.01, "farClipPlane": 5}}]))
    weapons = find_local(prefab["root"], 4)
    for k, weapon in enumerate(weapons["children"]):
        name = weapon["name"]
        first = 100 + 10 * k
        children = [obj(first, "View", [model(name + "_View", shadows=False), view_model_animator(name + "_View")],
                        layer="ViewModel")]
        if name not in ("Hands", "Knife"):
            children += gun_sights(first, name + "_View")
            weapon["components"][0]["fields"].update(
                sight=ref(first + 1, "Transform"), muzzle=ref(first + 2, "Transform"), muzzleFlash=ref(first + 3))
        weapon["children"] = weapon.get("children", []) + children
    return prefab


def gun_sights(first_id, view_model):
    """Where the view model's Sight and Muzzle nodes stand: the point aiming brings to the
    middle of the view, and the barrel's end with the flash."""
    nodes = node_positions(view_model)
    flash = muzzle_flash(first_id + 3, 0.09)
    flash["layer"] = "ViewModel"  # drawn with the gun, over the world
    return [obj(first_id + 1, "Sight", transform=place(nodes["Sight"])),
            obj(first_id + 2, "Muzzle", transform=place(nodes["Muzzle"]), children=[flash])]


def find_local(node, id_):
    if node.get("id") == id_:
        return node
    for child in node.get("children", []):
        found = find_local(child, id_)
        if found:
            return found
    return None


def player_instance(position, yaw):
    return instance("player", "level/Player", "Player", position, [0, yaw, 0])
