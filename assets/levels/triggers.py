"""The level triggers a map places: huts whose door slides open for the player, ledges
climbed again and again (each with the volume that re-arms it where the player comes
back), the checkpoint gate whose trigger logs a patrolling target, and time bombs that
count down on the HUD and throw the props around them.

A hut has one way in, so its door never closes a path the enemies need: nobody stands
inside it until the player has opened it, and the door stays open. The leaf is on the
"Ignore Raycast" layer, which the navigation leaves out, so enemies may follow the
player in once it is open."""
import math

from common import sounds
from common.scene import box_collider, mesh, obj, place, ref
from common.ui import label

DOOR_WIDTH, DOOR_HEIGHT = 1.6, 2.4
WALL = 0.4
# The door opens before a runner reaches it: the volume reaches this far out.
DOOR_REACH = 4.5


def _turn(yaw, x, z):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def _part(id_, name, center, size, color, layer=None, texture="planks"):
    return obj(id_, name, [{"type": "BoxCollider"}, mesh("Box", color, texture=texture, tiling=2)], layer=layer,
               transform=place(center, scale=size))


def hut(world, id_, x, z, yaw, color, width=6.0, depth=5.0, height=3.2):
    """A hut at (x, z) whose doorway faces yaw (0: towards -z); returns the ground spot
    inside it, by its back wall, where a pickup rewards the player for going in."""
    half_w, half_d = width / 2, depth / 2
    side = (half_w - DOOR_WIDTH / 2)
    front = -half_d + WALL / 2
    roof = [c * 0.75 for c in color[:3]] + [1]
    leaf_color = [0.42, 0.36, 0.26, 1]
    n = iter(range(1, 100))

    def part(name, center, size, c=color, layer=None, texture="planks"):
        return _part(f"{id_}_{next(n)}", name, center, size, c, layer, texture)

    door = obj(f"{id_}Door", "Door", [
        box_collider([DOOR_WIDTH + 2, DOOR_HEIGHT, DOOR_REACH + 1], [0, DOOR_HEIGHT / 2, -DOOR_REACH / 2 + 0.5],
                     trigger=True),
        {"type": "Animator", "fields": {"states": [{"name": "Closed", "length": 1, "loop": True},
                                                   {"name": "Door_open", "length": 0.5, "loop": False}],
                                        "defaultState": "Closed"}},
        {"type": "Doors"}], layer="Ignore Raycast", transform=place([0, 0, front]), children=[
        # The leaf slides sideways into the wall beside the doorway, thinner than the wall,
        # so open it stands inside the wall and out of everyone's way.
        obj(f"{id_}Leaf", "Leaf", [{"type": "BoxCollider"}, mesh("Box", leaf_color, texture="metal", tiling=1),
                                   {"type": "StatePose", "fields": {"animator": ref(f"{id_}Door", "Animator"),
                                                                     "state": "Door_open",
                                                                     "moveBy": [DOOR_WIDTH + 0.1, 0, 0]}}],
            layer="Ignore Raycast",
            transform=place([0, DOOR_HEIGHT / 2 + 0.01, 0], scale=[DOOR_WIDTH, DOOR_HEIGHT, WALL / 2]))])
    children = [
        part("BackWall", [0, height / 2, half_d - WALL / 2], [width, height, WALL]),
        part("SideWall", [-half_w + WALL / 2, height / 2, 0], [WALL, height, depth]),
        part("SideWall", [half_w - WALL / 2, height / 2, 0], [WALL, height, depth]),
        part("FrontWall", [-(half_w + DOOR_WIDTH / 2) / 2, height / 2, front], [side, height, WALL]),
        part("FrontWall", [(half_w + DOOR_WIDTH / 2) / 2, height / 2, front], [side, height, WALL]),
        part("Lintel", [0, (DOOR_HEIGHT + height) / 2, front], [DOOR_WIDTH, height - DOOR_HEIGHT, WALL]),
        part("Roof", [0, height + 0.1, 0], [width + 0.3, 0.2, depth + 0.3], roof, texture="corrugated"),
        door,
    ]
    world.objects.append(obj(id_, "Hut", children=children, transform=place([x, 0, z], [0, yaw, 0])))
    # Inside counts as taken too, so that no spot of a plan lands in the hut.
    world.note([x, height / 2, z], [width, height, depth], yaw)
    dx, dz = _turn(yaw, 0, half_d - 1.2)
    return (round(x + dx, 2), round(z + dz, 2))


def ledge(world, id_, foot, top, rearm_size=(8, 2.4, 8)):
    """A climb from foot (x, y, z on the ground before the ledge) to top (where the feet
    end up), facing the ledge; and around the foot the volume that switches the climb on
    again whenever anything comes back to it. It stays below the top, so the climber is
    out of it once up."""
    fx, fy, fz = foot
    yaw = math.degrees(math.atan2(top[0] - fx, top[2] - fz))
    climb = obj(f"{id_}Climb", "ClimbVolume", [
        box_collider([2.6, 2, 1.4], [0, 1, 0], trigger=True),
        {"type": "EdgeClimb", "fields": {"climbTo": ref(f"{id_}Top", "Transform")}}],
        layer="Ignore Raycast", transform=place([fx, fy, fz], [0, round(yaw, 1), 0]))
    rearm = obj(f"{id_}ReArm", "ClimbReArm", [
        box_collider(list(rearm_size), [0, rearm_size[1] / 2, 0], trigger=True),
        {"type": "EdgeClimbTriggerActivate", "fields": {"triggerToActivate": ref(f"{id_}Climb", "BoxCollider")}}],
        layer="Ignore Raycast", transform=place([fx, fy, fz]))
    world.objects.append(obj(id_, "Ledge", children=[climb, rearm, obj(f"{id_}Top", "Top", transform=place(top))]))


def checkpoint(world, id_, x, z, yaw, color, gap=4.0):
    """Two gate posts with the trigger between them that logs the target walking through."""
    posts = []
    for k, (side, name) in enumerate([(-1, "LeftGate"), (1, "RightGate")]):
        px, pz = _turn(yaw, side * gap / 2, 0)
        posts.append(world.solid(name, [x + px, 1.4, z + pz], [0.4, 2.8, 0.4], color, yaw=yaw))
    world.objects.append(obj(id_, "Checkpoint", [
        box_collider([gap - 0.4, 2.4, 1.2], [0, 1.2, 0], trigger=True),
        {"type": "PlayerManager", "fields": {"LeftGate": ref(posts[0]["id"]), "RightGate": ref(posts[1]["id"])}}],
        layer="Ignore Raycast", transform=place([x, 0, z], [0, yaw, 0])))


# The booby trap by a flag held in a defence: it goes off well before the defence ends,
# throwing the crates stacked round it (offsets from the bomb, and their sizes).
TRAP_SECONDS = 45
TRAP_PROPS = [(-2.2, 0.6, 0.9), (2.0, 0.8, 0.8), (0.3, 1.6, 0.7), (-1.2, -1.2, 0.6), (1.4, -1.0, 0.6)]


def time_bomb(id_, x, z, seconds, props):
    """A bomb ticking from the start of its level; its countdown shows under the
    counters, and its blast throws the loose props laid round it (props: (x, z, size)
    from the bomb). Positions are in the parent's space."""
    crates = [obj(f"{id_}Prop{k}", "LooseCrate", [{"type": "BoxCollider"}, mesh("Box", [0.5, 0.36, 0.2, 1])],
                  layer="Props", transform=place([x + px, size / 2, z + pz], [0, 17 * k, 0], [size, size, size]))
              for k, (px, pz, size) in enumerate(props)]
    readout = obj(f"{id_}Readout", "BombReadout", [{"type": "Canvas", "fields": {
        "sortingOrder": 1, "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
        "matchWidthOrHeight": 0.5}}], [
        label(f"{id_}Caption", "Caption", "BOOBY TRAP", (-790, 392), (300, 44), 26, "MiddleLeft", [1, 0.6, 0.3, 1]),
        label(f"{id_}Countdown", "Countdown", "", (-640, 392), (200, 44), 32, "MiddleLeft", [1, 0.35, 0.25, 1],
              active=False)])
    bomb = obj(id_, "TimeBomb", [
        {"type": "TimeBomb", "fields": {"ExplosionEffect": {"prefab": "level/Explosion"}, "isPlayerBomb": True,
                                        "TimeToExplode": seconds, "Radius": 5, "ExplosionForce": 700,
                                        "Beep1": sounds.clip("BombBeep", 0.2), "BlastSound": sounds.EXPLOSION,
                                        "CountDownTimer": ref(f"{id_}Countdown", "Text")}}],
        transform=place([x, 0, z]), children=[
            obj(f"{id_}Case", "Case", [mesh("Box", [0.2, 0.2, 0.2, 1], [0.9, 0.1, 0.05, 1])],
                transform=place([0, 0.25, 0], scale=[0.6, 0.5, 0.4])),
            readout])
    return obj(f"{id_}Site", "BombSite", children=[bomb, *crates])
