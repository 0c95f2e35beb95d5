"""The objective zones: the flag to capture, the flag to defend, the bomb to dispose of
and the place to plant one. Each is seen from afar by its ring, beam and lamp."""
from common import sounds
from common.palette import BOMB_RED, DEFEND_BLUE, FLAG_GREEN, PLANT_ORANGE
from common.scene import box_collider, glow, mesh, obj, place, point_light, ref, visual


ZONE_SIZE = 6  # metres across: room to stand in while enemies close in


def zone_visuals(first_id, color, ring, beacon_height=22, pole=True):
    """A zone seen from afar: a glowing ring on the ground, a tall beam of light and a lamp."""
    soft = color[:3] + [0.35]
    beam = color[:3] + [0.22]
    parts = [
        visual(first_id, "Ring", "Cylinder", [0, 0.03, 0], [ring, 0.02, ring], soft, glow(color, 0.9), shadows=False),
        visual(first_id + 1, "Beam", "Cylinder", [0, beacon_height / 2, 0], [0.6, beacon_height / 2, 0.6], beam,
               glow(color, 0.9), shadows=False),
        point_light(first_id + 2, "Lamp", [0, 2.5, 0], color, 1.6, 10),
    ]
    if pole:
        parts += [
            visual(first_id + 3, "Pole", "Cylinder", [0, 2, 0], [0.1, 2, 0.1], [0.75, 0.75, 0.78, 1]),
            visual(first_id + 4, "Cloth", "Box", [0.72, 3.45, 0], [1.35, 0.85, 0.05], color, glow(color, 0.8)),
        ]
    return parts


def beeper():
    """A bomb's ticking, from the bomb."""
    return [sounds.audio(near=4, far=90), {"type": "BombTicker", "fields": {"BeepSound": sounds.clip("BombBeep", 0.14)}}]


def flag_zone_prefab():
    return {"root": obj(1, "FlagZone", layer="Ignore Raycast", components=[
        box_collider([ZONE_SIZE, 4, ZONE_SIZE], [0, 2, 0], trigger=True),
        {"type": "FlagManager", "fields": {"isFlag": True, "Message": "Capturing Flag"}},
        {"type": "CaptureFlag"},
        {"type": "Marker", "fields": {"color": FLAG_GREEN, "size": 18}},
    ], children=zone_visuals(2, FLAG_GREEN, ZONE_SIZE))}


def defend_flag_prefab():
    return {"root": obj(1, "DefendFlag", layer="Ignore Raycast", components=[
        {"type": "Marker", "fields": {"color": DEFEND_BLUE, "size": 18}},
    ], children=zone_visuals(2, DEFEND_BLUE, 10))}


def dispose_zone_prefab():
    """The live bomb of a dispose mission and the ring where it is defused. The bomb's own
    mesh is the root's, which the explosion hides."""
    return {"root": obj(1, "BombSite", layer="Ignore Raycast", components=[
        box_collider([ZONE_SIZE, 4, ZONE_SIZE], [0, 1.7, 0], trigger=True),
        mesh("Box", [0.35, 0.05, 0.04, 1], [0.8, 0.05, 0.02, 1]),
        {"type": "FlagManager", "fields": {"isFlag": False, "isDisposingBomb": True, "Message": "Disposing Bomb"}},
        {"type": "BombManager", "fields": {"ExplosionEffect": {"prefab": "level/Explosion"}, "Radius": 6,
                                           "TimeToExplode": 120}},
        *beeper(),
        {"type": "Marker", "fields": {"color": BOMB_RED, "size": 18}},
    ], children=[
        visual(2, "Panel", "Box", [0, 0.52, 0.2], [0.5, 0.05, 0.3], [0.1, 1, 0.2, 1], [0.3, 2.5, 0.4, 1], shadows=False),
        *zone_visuals(3, BOMB_RED, ZONE_SIZE, pole=False),
    ])}


def plant_zone_prefab():
    """Where the player plants the bomb. Its first child (the marker) hides once planted;
    the planted bomb counts down and its blast completes the mission."""
    marker = obj(2, "Marker", children=zone_visuals(3, PLANT_ORANGE, ZONE_SIZE, pole=False))
    bomb = obj(10, "PlantedBomb", active=False, transform=place([0, 0.2, 0], scale=[0.7, 0.4, 0.5]), components=[
        mesh("Box", [0.25, 0.2, 0.1, 1], [0.4, 0.1, 0.02, 1]),
        {"type": "BombManager", "fields": {"ExplosionEffect": {"prefab": "level/Explosion"}, "Radius": 7,
                                           "TimeToExplode": 10, "isBeenPlantedByPlayer": True, "completeLevel": True}},
        *beeper(),
        {"type": "Marker", "fields": {"color": BOMB_RED, "size": 16}},
    ], children=[
        point_light(11, "Blink", [0, 1.5, 0], BOMB_RED, 3, 10),
        visual(12, "Beam", "Cylinder", [0, 15, 0], [0.8, 30, 1.1], BOMB_RED[:3] + [0.2], glow(BOMB_RED, 0.9),
               shadows=False),
    ])
    return {"root": obj(1, "PlantZone", layer="Ignore Raycast", components=[
        box_collider([ZONE_SIZE, 4, ZONE_SIZE], [0, 2, 0], trigger=True),
        {"type": "FlagManager", "fields": {"isFlag": False, "isPlantingBomb": True, "BombToActivate": ref(10),
                                           "Message": "Planting Bomb"}},
        {"type": "Marker", "fields": {"color": PLANT_ORANGE, "size": 18}},
    ], children=[marker, bomb])}
