"""The pickups: the kit's ammunition and weapon pickups dressed as a crate and a glowing
stand, and a level's group of them."""
from common import sources
from common.scene import instance, obj, point_light, visual


def ammo_pickup_prefab():
    """The kit's ammunition pickup with a crate to see it by."""
    prefab = sources.kit_prefab("AmmoPickup")
    prefab["root"]["name"] = "AmmoCrate"
    prefab["root"]["children"] = [
        visual(100, "Crate", "Box", [0, 0.3, 0], [0.7, 0.6, 0.5], [0.25, 0.35, 0.15, 1]),
        visual(101, "Stripe", "Box", [0, 0.62, 0], [0.72, 0.05, 0.52], [1, 0.85, 0.1, 1], [0.95, 0.8, 0.1, 1],
               shadows=False),
        point_light(102, "Glow", [0, 1, 0], [1, 0.85, 0.3, 1], 0.8, 3),
    ]
    return prefab


def weapon_pickup_prefab():
    """The kit's weapon pickup on a glowing stand; the scene sets which weapon it gives."""
    prefab = sources.kit_prefab("WeaponPickup")
    prefab["root"]["children"] = [
        visual(100, "Stand", "Cylinder", [0, 0.05, 0], [1.2, 0.05, 1.2], [0.3, 0.8, 1, 0.5], [0.2, 0.6, 1.0, 1],
               shadows=False),
        visual(101, "Gun", "Box", [0, 0.7, 0], [0.12, 0.2, 0.9], [0.15, 0.15, 0.17, 1], rotation=[0, 30, 0]),
        visual(102, "Magazine", "Box", [0.05, 0.55, 0.09], [0.07, 0.22, 0.1], [0.15, 0.15, 0.17, 1], rotation=[0, 30, 0]),
        point_light(103, "Glow", [0, 1.2, 0], [0.4, 0.8, 1, 1], 0.9, 3.5),
    ]
    return prefab


def pickups(ammo_spots, weapon_spots):
    children = [instance(f"ammo{k}", "level/AmmoPickup", f"AmmoCrate{k}", [x, 0, z]) for k, (x, z) in enumerate(ammo_spots)]
    for k, (x, z, weapon_index, name, y) in enumerate(weapon_spots):
        children.append(instance(f"weapon{k}", "level/WeaponPickup", f"{name}Pickup", [x, y, z], overrides=[
            {"component": "WeaponPickup", "fields": {"displayName": name, "weaponIndex": weapon_index}}]))
    return obj("pickups", "Pickups", children=children)
