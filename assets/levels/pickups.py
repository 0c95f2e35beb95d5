"""The pickups: the kit's ammunition and weapon pickups dressed as a crate and a glowing
stand, and a level's group of them."""
from common import sources
from common.scene import instance, model, obj, place, point_light, visual


def ammo_pickup_prefab():
    """The kit's ammunition pickup with a crate to see it by."""
    prefab = sources.kit_prefab("AmmoPickup")
    prefab["root"]["name"] = "AmmoCrate"
    prefab["root"]["children"] = [
        obj(100, "Crate", [model("AmmoCrate")]),
        point_light(102, "Glow", [0, 1, 0], [1, 0.85, 0.3, 1], 0.8, 3),
    ]
    return prefab


def weapon_pickup_prefab():
    """The kit's weapon pickup on a glowing stand; the scene sets which weapon it gives and
    puts that weapon's model over the stand (see pickups)."""
    prefab = sources.kit_prefab("WeaponPickup")
    prefab["root"]["children"] = [
        visual(100, "Stand", "Cylinder", [0, 0.05, 0], [1.2, 0.05, 1.2], [0.3, 0.8, 1, 0.5], [0.2, 0.6, 1.0, 1],
               shadows=False),
        point_light(103, "Glow", [0, 1.2, 0], [0.4, 0.8, 1, 1], 0.9, 3.5),
    ]
    return prefab


def pickups(ammo_spots, weapon_spots):
    children = [instance(f"ammo{k}", "level/AmmoPickup", f"AmmoCrate{k}", [x, 0, z]) for k, (x, z) in enumerate(ammo_spots)]
    for k, (x, z, weapon_index, name, y) in enumerate(weapon_spots):
        gun = obj(f"weapon{k}Model", f"{name}Model", [model(f"{name}_World")],
                  transform=place([0, 0.75, 0], [-10, 30, 0], [1.3, 1.3, 1.3]))
        children.append(instance(f"weapon{k}", "level/WeaponPickup", f"{name}Pickup", [x, y, z], overrides=[
            {"component": "WeaponPickup", "fields": {"displayName": name, "weaponIndex": weapon_index}}],
            children=[gun]))
    return obj("pickups", "Pickups", children=children)
