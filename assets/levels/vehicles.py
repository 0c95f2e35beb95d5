"""The vehicles a planted bomb sets off, and the burning wreck each leaves."""
from common.scene import box_collider, material, obj, place, visual


# Length, width and height in metres, and the paint.
VEHICLES = {"Truck": (6.0, 2.4, 2.8, [0.35, 0.4, 0.28, 1]), "Jeep": (4.0, 1.9, 1.9, [0.42, 0.38, 0.26, 1])}


def vehicle_prefab(name):
    """A vehicle that a bomb can set off ("Explode" swaps it for a wreck)."""
    length, width, height, color = VEHICLES[name]
    tyre = [0.08, 0.08, 0.08, 1]
    wheels = []
    n = 10
    for side in (-1, 1):
        for z in (-length * 0.32, length * 0.3):
            wheels.append(visual(n, "Wheel", "Cylinder", [side * width * 0.5, 0.45, z], [0.9, 0.16, 0.9], tyre,
                                 rotation=[0, 0, 90]))
            n += 1
    cab_len = 1.4 if name == "Truck" else length * 0.45
    return {"root": obj(1, name, layer="Props", components=[
        box_collider([width, height, length], [0, height / 2, 0]),
        {"type": "ExplodingVehicles", "fields": {"ExplodedObject": {"prefab": "level/Wreck"}}},
        {"type": "NavMeshObstacle"},
    ], children=[
        visual(2, "Chassis", "Box", [0, 0.75, 0], [width * 0.95, 0.5, length], [0.15, 0.15, 0.15, 1]),
        visual(3, "Bed", "Box", [0, 0.75 + (height - 0.75) / 2, -cab_len / 2 - 0.05],
               [width, height - 0.75, length - cab_len - 0.1], color),
        visual(4, "Cab", "Box", [0, 0.75 + (height - 0.9) / 2, length / 2 - cab_len / 2],
               [width * 0.96, height - 0.9, cab_len], [c * 0.8 for c in color[:3]] + [1]),
        visual(5, "Windscreen", "Box", [0, height - 0.55, length / 2 + 0.01], [width * 0.8, 0.5, 0.04],
               [0.25, 0.35, 0.45, 1], [0.1, 0.15, 0.2, 1]),
        visual(6, "LampL", "Box", [-width * 0.35, 1.0, length / 2 + 0.02], [0.3, 0.18, 0.04], [1, 0.95, 0.7, 1],
               [2, 1.9, 1.4, 1], shadows=False),
        visual(7, "LampR", "Box", [width * 0.35, 1.0, length / 2 + 0.02], [0.3, 0.18, 0.04], [1, 0.95, 0.7, 1],
               [2, 1.9, 1.4, 1], shadows=False),
        *wheels,
    ])}


def wreck_prefab():
    """What a vehicle leaves: a charred hulk thrown up by the blast, burning."""
    char = [0.09, 0.08, 0.07, 1]
    return {"root": obj(1, "Wreck", layer="Props", components=[
        box_collider([2.4, 1.6, 5.2], [0, 0.8, 0]),
        {"type": "Rigidbody", "fields": {"mass": 600}},
        {"type": "ExplodedVehicle"},
        {"type": "NavMeshObstacle"},
    ], children=[
        visual(2, "Hulk", "Box", [0, 0.75, -0.4], [2.3, 1.3, 4.2], char),
        visual(3, "Cab", "Box", [0, 1.2, 1.9], [2.2, 1.4, 1.3], char, rotation=[12, 0, 4]),
        obj(4, "Fire", [
            {"type": "ParticleSystem", "fields": {
                "startLifetime": 0.8, "startSpeed": 2.5, "startSize": 0.9, "startColor": [1, 0.5, 0.1, 1],
                "emissionRate": 40, "shapeRadius": 1.2, "gravityModifier": -0.3}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 0.5, 0.1, 1], [2.5, 0.9, 0.2, 1])}},
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.5, 0.15, 1], "intensity": 3, "range": 12}}],
            transform=place([0, 1.6, 0])),
    ])}
