"""Level1: the outpost, by day. 140 x 140 m of sand inside walls: headquarters and a
watchtower climbed by ramps, barracks, a garage, fuel tanks, containers, crates and
sandbags."""
import math
import random

from common.scene import instance, obj
from levels.level import Plan, level_scene, look, note_vehicles
from levels.pickups import pickups
from levels.triggers import checkpoint, hut, ledge
from levels.world import World, flier, lamp_post, orb, sun


def outpost():
    w = World(70, 70)
    concrete, plank, roof = [1, 0.97, 0.9, 1], [1, 1, 1, 1], [0.62, 0.6, 0.56, 1]
    w.solid("Ground", [0, -0.5, 0], [142, 1, 142], [1, 1, 1, 1], "Ground", footprint=False, shadows=False,
            texture="sand", tiling=5, roughness=0.95)
    w.walls(5, [0.96, 0.88, 0.74, 1], texture="concrete", tiling=3)
    # Buildings: solid blocks; the headquarters and the watchtower can be climbed by ramps.
    w.solid("Headquarters", [0, 2.5, 8], [16, 5, 12], concrete, texture="concrete", tiling=3)
    w.solid("HeadquartersRoof", [0, 5.05, 8], [16.4, 0.1, 12.4], roof, blocks=False, texture="metal", tiling=3)
    w.ramp("HeadquartersRamp", [9.2, 0, -6], [9.2, 5, 10], 2.4, plank)
    w.solid("HeadquartersLanding", [9.2, 4.85, 12], [2.4, 0.3, 4], plank, "Ground", texture="planks")
    w.solid("HeadquartersParapet", [0, 5.4, 14.1], [16, 0.8, 0.2], concrete, texture="concrete", tiling=3)
    w.dress([0, 2.5, 8], [16, 5, 12], "Window_A", faces=("south", "north", "west"), door=("south", -4.5))
    w.solid("BarracksWest", [-40, 2, 20], [10, 4, 24], [0.9, 0.8, 0.62, 1], texture="corrugated", tiling=3)
    w.solid("BarracksEast", [40, 2, 20], [10, 4, 24], [0.9, 0.8, 0.62, 1], texture="corrugated", tiling=3)
    w.dress([-40, 2, 20], [10, 4, 24], "Window_A", spacing=4, height=1.5, faces=("east",), door=("east", 0))
    w.dress([40, 2, 20], [10, 4, 24], "Window_A", spacing=4, height=1.5, faces=("west",), door=("west", 0))
    w.solid("Garage", [0, 3, 58], [28, 6, 10], [0.82, 0.84, 0.8, 1], texture="corrugated", tiling=3)
    w.solid("GarageDoor", [0, 2, 52.95], [8, 4, 0.1], [0.74, 0.7, 0.6, 1], yaw=180, blocks=False, model="GarageDoor")
    w.solid("Storage", [-46, 2, -38], [14, 4, 9], [0.9, 0.78, 0.6, 1], texture="planks", tiling=2.5)
    w.dress([-46, 2, -38], [14, 4, 9], "Window_A", spacing=4.5, height=1.6, door=("north", 0))
    w.solid("Office", [46, 2.5, -12], [10, 5, 10], concrete, texture="concrete", tiling=3)
    w.dress([46, 2.5, -12], [10, 5, 10], "Window_A", faces=("west", "north", "south"), door=("west", 0))
    for x, z in [(-2, 11), (5, 6), (46, -12)]:
        w.detail("AirCon", [x, 5.0, z], 90)
    # The watchtower: a platform on legs, reached by a ramp from the south.
    for dx in (-1.9, 1.9):
        for dz in (-1.9, 1.9):
            w.solid("TowerLeg", [52 + dx, 4.2, -48 + dz], [0.35, 8.4, 0.35], plank, texture="planks", tiling=1)
    w.solid("TowerPlatform", [52, 5, -48], [4.5, 0.3, 4.5], plank, "Ground", texture="planks")
    w.solid("TowerRailNorth", [52, 5.5, -45.85], [4.5, 0.7, 0.15], plank, texture="planks", tiling=1)
    w.solid("TowerRailEast", [54.2, 5.5, -48], [0.15, 0.7, 4.5], plank, texture="planks", tiling=1)
    w.solid("TowerRailWest", [49.8, 5.5, -48], [0.15, 0.7, 4.5], plank, texture="planks", tiling=1)
    w.solid("TowerRoof", [52, 8.5, -48], [5, 0.2, 5], roof, blocks=False, texture="metal", tiling=2)
    w.ramp("TowerRamp", [52, 0, -61], [52, 5.15, -50.25], 2.4, plank)
    w.solid("FuelTank", [-28, 2.5, 46], [5, 5, 5], [1, 1, 1, 1], shape="Cylinder", model="FuelTank")
    w.solid("FuelTank", [-20, 2.5, 46], [5, 5, 5], [0.95, 0.42, 0.3, 1], shape="Cylinder", model="FuelTank")
    # Cover: containers, crates and sandbags.
    w.container(-20, -22, 0, [0.7, 0.2, 0.15, 1], stacked=1)
    w.container(-20, -19.5, 0, [0.2, 0.35, 0.6, 1])
    w.container(24, -30, 90, [0.25, 0.5, 0.3, 1])
    w.container(27, -30, 90, [0.85, 0.7, 0.2, 1], stacked=1)
    w.container(-58, 0, 90, [0.85, 0.45, 0.15, 1])
    w.container(58, 38, 0, [0.2, 0.35, 0.6, 1])
    w.container(18, -52, 0, [0.7, 0.2, 0.15, 1])
    w.container(-30, 62, 0, [0.5, 0.5, 0.52, 1])
    w.container(30, 62, 0, [0.25, 0.5, 0.3, 1], stacked=1)
    for x, z, levels in [(-8, -18, 2), (-6.6, -18.4, 1), (10, -20, 1), (15, 5, 2), (-15, 5, 1), (-32, 38, 2),
                         (32, 40, 1), (-55, 25, 1), (55, 15, 2), (-12, 30, 1), (12, 30, 1), (-40, -20, 1),
                         (38, -48, 2), (-25, -52, 1), (62, -2, 1)]:
        w.crate_stack(x, z, levels)
    for x, z, yaw in [(-8, -50, 0), (8, -50, 0), (-5, -4, 0), (5, -4, 0), (-50, 40, 90), (48, 46, 0),
                      (-48, -12, 0), (30, 18, 90), (0, 26, 0), (-26, 20, 90), (20, -42, 0)]:
        w.sandbags(x, z, yaw)
    scenery(w)
    return w


def scenery(w):
    """Beyond the walls, where nobody walks: rocky ridges, thorn trees and a camp, so the
    skyline over the wall is the desert's and not the sky's edge."""
    rng = random.Random(11)
    for k in range(28):
        a = 2 * math.pi * k / 28 + rng.uniform(-0.05, 0.05)
        r = rng.uniform(88, 110)
        size = rng.uniform(6, 12)
        w.detail("Rock_A", [r * math.cos(a), -0.5, r * math.sin(a)], rng.uniform(0, 360),
                 scale=[size, size * rng.uniform(0.6, 1.2), size])
    for k in range(18):
        a = 2 * math.pi * (k + 0.5) / 18 + rng.uniform(-0.08, 0.08)
        r = rng.uniform(76, 86)
        w.detail("Tree_A", [r * math.cos(a), 0, r * math.sin(a)], rng.uniform(0, 360), scale=[1.3] * 3)
    for x, z, yaw in [(-20, 80, 10), (-12, 82, -5), (-4, 80, 15), (30, -80, 170), (38, -82, 185)]:
        w.detail("Tent", [x, 0, z], yaw, scale=[1.4] * 3)
    # Inside, a few bushes and stones along the walls, out of every lane.
    for x, z in [(-66, 66), (66, 66), (-66, -66), (66, -66), (-67, 30), (67, -40), (20, 67), (-40, -67)]:
        w.detail("Bush_A", [x, 0, z], rng.uniform(0, 360))


def outpost_triggers(w):
    """Huts with doors, the climbs onto the watchtower and the container stack, and the
    checkpoint on the patrol south of the headquarters; the spots inside the huts."""
    inside = [hut(w, "hutWest", -63, 16, -90, [0.6, 0.56, 0.46, 1]),
              hut(w, "hutSouth", -12, -56, 180, [0.62, 0.5, 0.38, 1])]
    # The tower's north face: up past the rail onto the platform.
    ledge(w, "towerClimb", (52, 0, -44.9), (52, 5.15, -47.2))
    # The stack west of the centre: onto the low container, then onto the stacked one.
    ledge(w, "stackClimbLow", (-20, 0, -17.5), (-20, 2.6, -19.4))
    ledge(w, "stackClimbHigh", (-20, 2.6, -19.9), (-20, 5.2, -22), rearm_size=(7, 2.4, 4))
    checkpoint(w, "checkpoint", -6, -24, 90, [0.5, 0.47, 0.42, 1])
    return inside


def outpost_plan(w):
    starts = [(0, -62, 0), (-56, -60, 35), (56, -62, -40), (-62, -18, 80), (62, -28, -80)]
    posts = [
        (-55, 58, (-45, 56)), (-20, 55, (-20, 40)), (20, 52, (22, 42)), (50, 58, (56, 50)), (-60, 35, (-60, 48)),
        (60, 28, (62, 14)), (-25, 30, (-25, 38)), (25, 30, (22, 20)), (-8, 36, (8, 36)), (-50, 5, (-52, -8)),
        (52, 5, (52, -4)), (-22, 8, (-22, -6)), (22, 8, (22, -8)), (-30, -30, (-34, -22)), (32, -20, (36, -32)),
        (0, -24, (-12, -24)), (-12, -36, (-2, -36)), (10, -34, (16, -40)), (-40, -54, (-30, -58)),
        (44, -56, (36, -58)), (-62, -42, (-58, -28)), (0, 44, (0, 30)), (40, 48, (30, 50)), (-42, 48, (-32, 54)),
        (60, -40, (62, -50)), (-30, -8, (-38, -2)),
    ]
    flags = [(0, -12), (-52, 46), (52, 52), (-56, -22), (22, 22), (0, 36), (-30, 52), (40, -2)]
    bombs = [(-50, 52), (44, 56), (-50, -16), (14, -38), (-36, 2)]
    defends = [(0, -32, (0, -4, 0)), (-30, -44, (4, -2, 30)), (40, -36, (-4, -2, -20))]
    trucks = [("truck0", (-8, 37.5)), ("truck1", (8, 37.5)), ("truck2", (22.5, 0)), ("truck3", (-22.5, -2))]
    plan = Plan(w, starts, posts, flags, bombs, defends, trucks)
    plan.checkpoint_post = (0, -24)
    return plan


def outpost_vehicles():
    return obj("vehicles", "Vehicles", children=[
        instance("truck0", "level/Truck", "Truck0", [-8, 0, 44], [0, 90, 0]),
        instance("truck1", "level/Truck", "Truck1", [8, 0, 44], [0, -90, 0]),
        instance("truck2", "level/Truck", "Truck2", [28, 0, 0]),
        instance("truck3", "level/Truck", "Truck3", [-28, 0, -2], [0, 180, 0]),
        instance("jeep0", "level/Jeep", "Jeep0", [-12, 0, -44], [0, 30, 0]),
        instance("jeep1", "level/Jeep", "Jeep1", [36, 0, 52], [0, -20, 0]),
    ])


def scene():
    w = outpost()
    inside = outpost_triggers(w)
    vehicles = outpost_vehicles()
    note_vehicles(w, vehicles)
    plan = outpost_plan(w)
    sun(w, [50, -35, 0], [1, 0.96, 0.88, 1], 1.25)
    for k, (x, z) in enumerate([(-30, 10), (30, -10), (0, 45), (-45, -40)]):
        orb(w, f"orb{k}", x, 12, z)
    for k, (x, y, z) in enumerate([(-20, 28, 20), (25, 32, -20), (0, 35, 40)]):
        flier(w, f"drone{k}", x, y, z, [0.3, 0.32, 0.35, 1], burst=(k == 2))
    for x, z in [(-10, -52), (10, -52), (-12, 0), (12, -2), (-35, 40), (35, 40)]:
        lamp_post(w, x, z, [1, 0.85, 0.55, 1], 5)
    extras = [look([0.24, 0.45, 0.8, 1], [0.82, 0.8, 0.72, 1], [0.45, 0.4, 0.32, 1], [0.8, 0.77, 0.68, 1], 0.006, 1.0,
                   clouds=0.35),
              vehicles,
              pickups([(-4, -56), (-45, -25), (45, -25), (0, 30), (-38, 42), (40, 44), (58, -8), (-60, 10),
                       *inside],
                      [(-3, 8, 3, "Rifle", 5), (20, -46, 4, "Shotgun", 0), (-48, 10, 5, "SMG", 0)])]
    return level_scene(w, plan, extras)
