"""The player: the kit's player prefab with a simple view model on each weapon, and its
instance in a level."""
from common import sources
from common.scene import instance, obj, place, ref, visual
from levels.effects import muzzle_flash


# View models, by weapon name: (length, height, colour) of a simple gun held at the right.
VIEW_MODELS = {"Knife": (0.32, 0.04, [0.75, 0.77, 0.8, 1]), "Pistol": (0.22, 0.12, [0.12, 0.12, 0.13, 1]),
               "Rifle": (0.62, 0.1, [0.22, 0.2, 0.15, 1]), "Shotgun": (0.58, 0.11, [0.35, 0.22, 0.12, 1]),
               "SMG": (0.38, 0.12, [0.15, 0.16, 0.2, 1]), "Sniper": (0.85, 0.09, [0.2, 0.24, 0.16, 1]),
               "LMG": (0.72, 0.16, [0.18, 0.18, 0.16, 1])}


def player_prefab():
    """The kit player with a view model on each weapon (drawn only while it is wielded,
    since the weapon set switches the weapons' objects)."""
    prefab = sources.kit_prefab("Player")
    weapons = find_local(prefab["root"], 4)
    next_id = 100
    skin = [0.8, 0.62, 0.48, 1]
    sleeve = [0.2, 0.25, 0.2, 1]
    for weapon in weapons["children"]:
        name = weapon["name"]
        # Low and to the right, well past the camera's near plane.
        hand = [visual(next_id, "Hand", "Box", [0.24, -0.3, 0.78], [0.08, 0.1, 0.12], skin, shadows=False),
                visual(next_id + 1, "Sleeve", "Box", [0.27, -0.34, 0.6], [0.1, 0.1, 0.28], sleeve, shadows=False)]
        model = []
        if name in VIEW_MODELS:
            length, height, color = VIEW_MODELS[name]
            model = [visual(next_id + 2, "Model", "Box", [0.24, -0.23, 0.78 + length / 2], [0.05, height * 0.8, length],
                            color, shadows=False)]
            if name != "Knife":
                model += gun_sights(next_id, length, height)
                weapon["components"][0]["fields"].update(
                    sight=ref(next_id + 3, "Transform"), muzzle=ref(next_id + 4, "Transform"), muzzleFlash=ref(next_id + 5))
        weapon["children"] = weapon.get("children", []) + hand + model
        next_id += 10
    return prefab


def gun_sights(first_id, length, height):
    """A view model's sights and muzzle: the rear notch is the point aiming brings to the
    middle of the view, the front post lines up over it; the flash sits at the muzzle."""
    top = -0.23 + height * 0.4
    front = 0.78 + length
    dark = [0.05, 0.05, 0.05, 1]
    return [
        obj(first_id + 3, "Sight", transform=place([0.24, top + 0.014, 0.8])),
        obj(first_id + 4, "Muzzle", transform=place([0.24, -0.23, front + 0.01]),
            children=[muzzle_flash(first_id + 5, 0.09)]),
        visual(first_id + 6, "FrontSight", "Box", [0.24, top + 0.007, front - 0.02], [0.008, 0.014, 0.01], dark,
               shadows=False),
        visual(first_id + 7, "RearSight", "Box", [0.24, top + 0.008, 0.8], [0.03, 0.016, 0.01], dark, shadows=False),
    ]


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
