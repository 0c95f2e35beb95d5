"""The player: the kit's player prefab with its view models (each weapon's gun in the
player's hands, drawn by a camera of their own over the world), and its instance in a level."""
from common import sources
from common.scene import instance, model, obj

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
        view = obj(100 + k, "View", [model(weapon["name"] + "_View", shadows=False)], layer="ViewModel")
        weapon["children"] = weapon.get("children", []) + [view]
    return prefab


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
