"""The vehicles a planted bomb sets off, and the burning wreck each leaves."""
from common.scene import box_collider, model, obj, place
from levels.effects import particles, sprites


# Length, width and height in metres, and the paint.
VEHICLES = {"Truck": (6.0, 2.4, 2.8, [0.35, 0.4, 0.28, 1]), "Jeep": (4.0, 1.9, 1.9, [0.42, 0.38, 0.26, 1])}


def vehicle_prefab(name):
    """A vehicle that a bomb can set off ("Explode" swaps it for its wreck): the collider
    of its size, and its model."""
    length, width, height, color = VEHICLES[name]
    return {"root": obj(1, name, layer="Props", components=[
        box_collider([width, height, length], [0, height / 2, 0]),
        {"type": "ExplodingVehicles", "fields": {"ExplodedObject": {"prefab": f"level/{name}Wreck"
                                                                    if name != "Truck" else "level/Wreck"}}},
    ], children=[obj(2, "Model", [model(name)])])}


def wreck_prefab(vehicle="Truck"):
    """What a vehicle leaves: its burnt-out hulk, thrown up by the blast, with flames licking
    out of it, a column of smoke and embers drifting up (the same collider for both
    vehicles, so a blast throws either the same way)."""
    return {"root": obj(1, "Wreck" if vehicle == "Truck" else f"{vehicle}Wreck", layer="Props", components=[
        box_collider([2.4, 1.6, 5.2], [0, 0.8, 0]),
        {"type": "Rigidbody", "fields": {"mass": 600}},
        {"type": "ExplodedVehicle"},
        {"type": "NavMeshObstacle"},
    ], children=[
        obj(2, "Hulk", [model(f"{vehicle}_Wreck")]),
        obj(4, "Fire", [
            particles(lifetime=0.9, speed=1.2, size=1.1, color=[1, 0.55, 0.15, 1], rate=26, radius=0.9,
                      gravity=-0.5, grow=0.3, shape="Hemisphere", fade=[[1, 0.9, 0.5], [1, 0.45, 0.1], [0.5, 0.1, 0]]),
            sprites("fx_fire", [1, 0.6, 0.25, 1], additive=True),
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.5, 0.15, 1], "intensity": 3, "range": 12}}],
            transform=place([0, 1.4, 0])),
        obj(5, "Smoke", [
            particles(lifetime=7, speed=1.4, size=1.6, color=[0.16, 0.15, 0.14, 0.7], rate=5, radius=0.8,
                      gravity=-0.18, grow=3.5, drag=0.25, shape="Hemisphere", fade_alpha=True),
            sprites("fx_smoke", [0.2, 0.19, 0.18, 0.75])], transform=place([0, 2.0, 0])),
        obj(6, "Embers", [
            particles(lifetime=2.2, speed=1.8, size=0.06, color=[1, 0.6, 0.2, 1], rate=8, radius=1.0,
                      gravity=-0.25, grow=0.5, shape="Hemisphere", fade_alpha=True),
            sprites("fx_spark", [1, 0.6, 0.2, 1], additive=True, stretched=True)], transform=place([0, 1.6, 0])),
    ])}
