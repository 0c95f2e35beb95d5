"""Level2: the harbour, by night. 150 x 120 m of quay: warehouses, an office with a roof
ramp, a container yard with a climbable stack, gantry cranes, a moored ship and many
lamps under the stars."""
import random

from common.scene import instance, mesh, obj, place
from levels.level import Plan, level_scene, look, note_vehicles
from levels.pickups import pickups
from levels.triggers import hut, ledge
from levels.world import World, flier, lamp_post, orb, sun


def harbour():
    w = World(75, 60)
    w.solid("Quay", [0, -0.5, 0], [152, 1, 122], [1, 1, 1, 1], "Ground", footprint=False, shadows=False,
            texture="asphalt", tiling=7)
    for x in range(-70, 71, 20):
        w.solid("LaneMark", [x, 0.005, 0], [8, 0.01, 0.3], [1, 0.88, 0.4, 1], blocks=False, texture="concrete",
                tiling=2)
    hx, hz = w.half_x, w.half_z
    fence = [0.62, 0.68, 0.72, 1]
    w.solid("SouthFence", [0, 2, -hz - 0.5], [2 * hx + 2, 4, 1], fence, texture="corrugated", tiling=3)
    w.solid("EastFence", [hx + 0.5, 2, 0], [1, 4, 2 * hz + 2], fence, texture="corrugated", tiling=3)
    w.solid("WestFence", [-hx - 0.5, 2, 0], [1, 4, 2 * hz + 2], fence, texture="corrugated", tiling=3)
    # The quay's edge: a railing too high to jump, the water and a moored ship beyond it.
    yellow = [1, 0.78, 0.2, 1]
    w.solid("QuayRailing", [0, 0.75, hz + 0.5], [2 * hx + 2, 1.5, 1], yellow, texture="metal", tiling=2)
    w.objects.append(obj("water", "Water", [mesh("Plane", [0.03, 0.08, 0.14, 1], [0.01, 0.03, 0.06, 1], shadows=False)],
                         transform=place([0, -1.5, hz + 40], scale=[30, 1, 8])))
    w.solid("ShipHull", [-10, 2.5, hz + 16], [90, 9, 14], [0.62, 0.2, 0.16, 1], blocks=False, texture="metal",
            tiling=4)
    w.solid("ShipDeck", [-10, 7.1, hz + 16], [88, 0.3, 13], [0.5, 0.5, 0.5, 1], blocks=False, texture="metal",
            tiling=3)
    w.solid("ShipBridge", [22, 11.5, hz + 16], [14, 9, 10], [1, 1, 0.98, 1], blocks=False, texture="metal", tiling=3)
    for k in range(8):  # the bridge's lit windows, facing the quay
        w.detail("Window_Lit", [22 - 5.25 + 1.5 * k, 14, hz + 10.9], 180, shadows=False)
    for x in range(-66, 67, 12):
        w.solid("Bollard", [x, 0.45, hz - 1.2], [0.5, 0.9, 0.5], None, shape="Cylinder", model="Bollard")
    # Warehouses along the south fence; an office whose roof a ramp reaches.
    w.solid("WarehouseWest", [-50, 4, -40], [24, 8, 16], [0.95, 0.7, 0.6, 1], texture="corrugated", tiling=3)
    w.solid("WarehouseMiddle", [-12, 3.5, -42], [18, 7, 14], [0.66, 0.8, 0.95, 1], texture="corrugated", tiling=3)
    w.solid("WarehouseEast", [45, 4, -38], [26, 8, 18], [0.95, 0.92, 0.78, 1], texture="corrugated", tiling=3)
    for x, z in [(-50, -31.95), (-12, -34.95), (45, -28.95)]:
        w.solid("WarehouseDoor", [x, 2.5, z], [8, 5, 0.1], [1, 0.8, 0.3, 1], blocks=False, model="GarageDoor",
                model_scale=(1, 1.25, 1))
    for center, size in [([-50, 4, -40], [24, 8, 16]), ([-12, 3.5, -42], [18, 7, 14]), ([45, 4, -38], [26, 8, 18])]:
        w.dress(center, size, "Window_Lit", spacing=5, height=6.1, faces=("north",), skip=(("north", 0),))
    w.solid("Office", [60, 2.5, 5], [12, 5, 12], [0.82, 0.86, 0.9, 1], texture="concrete", tiling=3)
    w.solid("OfficeWindows", [53.95, 2.8, 5], [0.1, 1.2, 10], [0.9, 0.85, 0.6, 1], [0.9, 0.8, 0.45, 1], blocks=False,
            texture="windows_lit", tiling=1.2)
    w.dress([60, 2.5, 5], [12, 5, 12], "Window_Lit", spacing=3, height=1.8, faces=("north", "south", "east"))
    w.ramp("OfficeRamp", [52.8, 0, -10], [52.8, 5, 7], 2.4, [0.8, 0.82, 0.85, 1], texture="concrete", tiling=2)
    w.solid("OfficeLanding", [52.8, 4.85, 9], [2.4, 0.3, 4], [0.8, 0.82, 0.85, 1], "Ground", texture="concrete",
            tiling=2)
    # The container yard: blocks of four, some stacked, with wide lanes between them.
    colours = [[0.7, 0.2, 0.15, 1], [0.15, 0.35, 0.6, 1], [0.2, 0.5, 0.3, 1], [0.85, 0.6, 0.15, 1],
               [0.55, 0.55, 0.58, 1], [0.5, 0.2, 0.45, 1]]
    n = 0
    for bx in (-38, -12, 14, 40):
        for bz in (-14, 12):
            for dx in (-3.25, 3.25):
                for dz in (-1.25, 1.25):
                    high = 1 if (bx, bz) == (14, 12) or (n % 3 == 0) else 0
                    w.container(bx + dx, bz + dz, 0, colours[n % len(colours)], stacked=high)
                    n += 1
    w.ramp("ContainerRamp", [14, 0, 25.5], [14, 5.2, 14.45], 2.4, [0.9, 0.9, 0.9, 1], texture="metal", tiling=2)
    # Gantry cranes on the quay.
    for cx in (-30, 25):
        for dx in (-6, 6):
            for dz in (-4.5, 4.5):
                w.solid("CraneLeg", [cx + dx, 9, 50.5 + dz], [1, 18, 1], yellow, texture="metal", tiling=2)
        w.solid("CraneBeam", [cx, 18.6, 50.5], [14, 1.2, 11], yellow, blocks=False, texture="metal", tiling=2)
        w.solid("CraneBoom", [cx, 17.5, 66], [2, 1, 26], yellow, blocks=False, texture="metal", tiling=2)
        w.solid("CraneCab", [cx, 16.5, 52], [3, 2.5, 3], [0.9, 0.9, 0.85, 1], [0.6, 0.6, 0.4, 1], blocks=False,
                texture="windows_lit", tiling=1.5)
    for x, z, levels in [(-60, 30, 2), (-22, 40, 1), (36, 40, 1), (62, 30, 1), (-66, -8, 2), (-1, -24, 1),
                         (26, -22, 2), (-30, 0, 1), (30, 2, 1), (-50, 20, 1), (66, -20, 1)]:
        w.crate_stack(x, z, levels, color=(0.45, 0.33, 0.2, 1))
    for x, z, yaw in [(-5, 10, 90), (5, 30, 0), (-45, 2, 0), (45, 24, 0), (-20, -28, 0), (20, -30, 0)]:
        w.sandbags(x, z, yaw)
    scenery(w)
    return w


def scenery(w):
    """Beyond the fences: the town's lit blocks to the south and east, stacks of containers
    awaiting ships, and drums, pallets and reels about the quay's edge, out of every lane."""
    rng = random.Random(23)
    for k in range(9):
        x = -80 + k * 20 + rng.uniform(-3, 3)
        height = rng.uniform(10, 22)
        z = -82 - rng.uniform(0, 8)
        w.solid("Block", [x, height / 2, z], [14, height, 10], [0.42, 0.45, 0.52, 1], blocks=False,
                texture="concrete", tiling=4)
        # A lit band of windows on some floors, one model each, so the town costs a few draws.
        for row in range(int(height // 4)):
            if rng.random() < 0.6:
                w.detail("Window_Lit", [x + rng.choice((-2, 0, 2)), 2.5 + row * 4, z + 5], 0, scale=[4, 1.6, 1],
                         shadows=False)
    for k in range(6):
        name = ["Container_Red", "Container_Blue", "Container_Olive"][k % 3]
        for level in range(1 + k % 2):
            w.detail(name, [-70 + k * 28, 2.6 * level, -72], 90)
    for x, z in [(-72, 56), (-68, 57), (70, 56), (72, -56), (-72, -56)]:
        w.detail(rng.choice(["Barrel_Blue", "Barrel_Red", "Barrel_Rust"]), [x, 0, z], rng.uniform(0, 360))
    for x, z in [(-60, 57), (58, 57), (72, 0)]:
        w.detail("Pallet", [x, 0, z], rng.uniform(0, 90))
    w.detail("Spool", [-36, 0, 57], 90)
    w.detail("Tyres", [66, 0, -57], 30)


def harbour_triggers(w):
    """Huts with doors by the south fence and the climb onto the container stack; the
    spots inside the huts."""
    inside = [hut(w, "hutWest", -62, -54, 180, [0.55, 0.55, 0.58, 1]),
              hut(w, "hutEast", 42, -54, 180, [0.62, 0.45, 0.38, 1])]
    # The stack the ramp reaches from the north, climbed from the south.
    ledge(w, "stackClimb", (17.25, 0, 8.85), (17.25, 5.2, 10.8))
    return inside


def harbour_plan(w):
    starts = [(-28, -54, 0), (20, -54, 0), (68, -52, -30), (-68, -2, 90), (-4, -54, 35)]
    posts = [
        (-60, 44, (-48, 44)), (-45, 36, (-45, 24)), (-15, 50, (-15, 36)), (0, 52, (10, 52)), (15, 46, (15, 34)),
        (42, 44, (52, 44)), (62, 48, (66, 38)), (68, 20, (68, 8)), (-68, 20, (-60, 14)), (-52, 0, (-52, -12)),
        (-25, 2, (-25, 12)), (0, 0, (0, -10)), (25, -6, (28, 6)), (48, 20, (40, 28)), (-38, 25, (-26, 25)),
        (-12, 28, (-2, 22)), (40, -2, (40, -8)), (-5, -26, (-5, -18)), (26, -14, (34, -22)), (-40, -24, (-30, -24)),
        (60, -24, (66, -30)), (30, 26, (22, 22)), (-64, -24, (-56, -26)), (0, 40, (-4, 34)),
    ]
    flags = [(0, 22), (-55, 46), (48, 50), (-26, -21), (62, -4), (-62, -16), (28, 36)]
    bombs = [(-46, 28), (36, 32), (0, -18), (-64, 42), (62, 38)]
    defends = [(0, -6, (0, -4, 0)), (-56, 10, (4, -3, 45)), (46, -23, (-4, -3, -30))]
    trucks = [("truck0", (-10, 34.5)), ("truck1", (5, 34.5)), ("truck2", (-48.5, -20)), ("truck3", (54, -17))]
    return Plan(w, starts, posts, flags, bombs, defends, trucks)


def harbour_vehicles():
    return obj("vehicles", "Vehicles", children=[
        instance("truck0", "level/Truck", "Truck0", [-10, 0, 40], [0, 90, 0]),
        instance("truck1", "level/Truck", "Truck1", [5, 0, 40], [0, -90, 0]),
        instance("truck2", "level/Truck", "Truck2", [-55, 0, -20]),
        instance("truck3", "level/Truck", "Truck3", [61, 0, -17], [0, 180, 0]),
        instance("jeep0", "level/Jeep", "Jeep0", [-30, 0, 34], [0, 60, 0]),
        instance("jeep1", "level/Jeep", "Jeep1", [56, 0, 26], [0, -30, 0]),
    ])


def scene():
    w = harbour()
    inside = harbour_triggers(w)
    vehicles = harbour_vehicles()
    note_vehicles(w, vehicles)
    plan = harbour_plan(w)
    sun(w, [35, 150, 0], [0.5, 0.6, 0.85, 1], 0.7)  # moonlight
    for x, z in [(-60, 8), (-25, -5), (0, 8), (27, -8), (52, 14), (-55, 44), (-5, 44), (45, 44), (-40, -26),
                 (10, -26), (65, -8), (-65, 30), (-32, -48), (14, -52), (-66, -40), (66, -44)]:
        lamp_post(w, x, z, [1, 0.8, 0.45, 1], 7)
    for k, (x, z) in enumerate([(-40, 40), (10, 0), (50, -10), (-55, -10), (20, 45)]):
        orb(w, f"orb{k}", x, 11, z)
    for k, (x, y, z) in enumerate([(-30, 26, 10), (30, 30, 20), (0, 34, -20)]):
        flier(w, f"drone{k}", x, y, z, [0.2, 0.22, 0.25, 1], burst=(k == 1))
    extras = [look([0.02, 0.03, 0.08, 1], [0.1, 0.12, 0.2, 1], [0.07, 0.07, 0.09, 1], [0.07, 0.09, 0.15, 1], 0.011,
                   4.0, 0.8, clouds=0.2, moon=True, cloud_color=[0.3, 0.35, 0.45, 1]),
              vehicles,
              pickups([(-28, -48), (20, -48), (-60, 0), (0, 32), (55, 36), (-30, 46), (62, 10), (-8, -8),
                       *inside],
                      [(60, 5, 5, "SMG", 5.0), (-26, 12, 3, "Rifle", 0), (40, -22, 4, "Shotgun", 0)])]
    return level_scene(w, plan, extras)
