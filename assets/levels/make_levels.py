#!/usr/bin/env python3
"""Writes the level scenes and the prefabs they copy:

    python3 assets/levels/make_levels.py            (from the repository root)
    python3 assets/levels/make_levels.py ASSETS_DIR

It writes scenes/Level1.json (the outpost, by day), scenes/Level2.json (the harbour, by
night), scenes/Tutorial.json and prefabs/level/*.json. The files are what the game
loads; this script is how they were made, so edit it and run it again rather than
editing them. The menu's script reads MISSIONS below for its descriptions and awards.

Ids that the bot, the QA scripts and the tests rely on (ids are unique in a file; paths
are names below the object with the given id):

    game                 the GameManager (object name "GameManager")
    player               the kit player; its camera is "Head/CameraRig"
    level0 .. level28    the enemy group with the LevelManager of each level index, a scene
                         root named Level<i>; its direct children are the enemies, ids
                         enemy<i>_<k>
    start<i>             where level i places the player (on the ground)
    objectives           the parent of every zone; below it, per level i that uses them:
      flag<i>            the capture zone (FlagManager, isFlag)
      bomb<i>            the dispose zone, which is also the bomb (FlagManager, BombManager)
      plantZone<i>       the planting zone; its child "PlantedBomb" is the bomb it arms
      defendFlag<i>      the flag to defend (no trigger: staying alive is the defence)
      nextFlag<i>        the capture zone a defend-then-capture level opens next
    vehicles             the parent of the vehicles (ExplodingVehicles), ids truck<k>, jeep<k>
    pickups              ammunition (ammo<k>) and weapon pickups (weapon<k>)
    canvas               the HUD canvas; below it, by id:
      hud                counters (kills, headShots), clock, bombTimer, health, ammo,
                         messages (the pop-up spawner; pop-ups appear beside it)
      playPanel          MenuPanels[0]: pauseButton, hintsButton, autoFire (toggle) and
                         the touch controls touchFire, touchJump, touchCrouch, touchRun,
                         touchZoom, touchReload, touchNextWeapon, touchMove, touchLook
      pausePanel         MenuPanels[1]: resume, pauseRestart, pauseHome, pauseCash
      completePanel      MenuPanels[2]: next, completeRestart, completeHome, doubleCoins, compCash
      failedPanel        MenuPanels[3]: failedRestart, failedHome, failCash
      briefing           the briefing panel (text briefingText)
      hints              the hints panel (text hintsText, button hintsClose)
      bar                the fill bar (FlagFiller)
    Tutorial only:
      tutorial           the TutorialManager; its panel tutorialPanel, text tutorialText,
                         continue button tutorialContinue (EnableCount)
      tutorialEnemy      the enemy of step 8 (a child of level0, inactive until then)
      tutorialWeapon     the weapon pickup of the last step
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(HERE)

LEVEL_COUNT = 29

# --- The mission table (level index = mission - 1) ---------------------------------------------
KILL, HEADSHOT, TIMED, DISPOSE, PLANT, DEFEND, DEFEND_CAPTURE, TWO_STAGE, TUTORIAL = (
    "kill", "headshot", "timed", "dispose", "plant", "defend", "defend-capture", "two-stage", "tutorial")

OBJECTIVES = {}
for missions, kind in [((2, 3, 10, 18), KILL), ((4, 12, 19, 26), HEADSHOT), ((5, 13, 20, 27), TIMED),
                       ((6, 14, 21, 28), DISPOSE), ((8, 16, 24, 29), PLANT), ((7, 15, 23), DEFEND),
                       ((9, 17, 25), DEFEND_CAPTURE), ((11, 22), TWO_STAGE)]:
    for m in missions:
        OBJECTIVES[m] = kind
# Mission 1 is the tutorial; played on a map (an environment button), it is a short warm-up.
OBJECTIVES[1] = KILL
assert sorted(OBJECTIVES) == list(range(1, LEVEL_COUNT + 1))

HEAD_SHOTS = {4: 2, 12: 4, 19: 6, 26: 8}


def clock_text(seconds):
    return f"{int(seconds) // 60}:{int(seconds) % 60:02d}"


# A line of scene-setting before each mission's orders (the maps differ, so it names no place).
LEADS = {
    1: "Warm-up.", 2: "A raiding party has moved in.", 3: "Their scouts are still about.",
    4: "Snipers are coming in to support them.", 5: "Their convoy is on its way: be done before it comes.",
    6: "They brought explosives.", 7: "Our flag is up and they want it down.",
    8: "Their supply truck must not leave.", 9: "Reinforcements are on the way to you.",
    10: "A fresh squad has landed.", 11: "They have dug in around their flag.",
    12: "Their marksmen wear armour: aim high.", 13: "A second convoy is due.",
    14: "Another bomb has been set.", 15: "Hold on: they are coming in strength.",
    16: "Their heavy gunners travel by truck.", 17: "Hold our flag, then take theirs.",
    18: "Knife fighters have joined them.", 19: "Only clean shots will do.",
    20: "Speed is everything now.", 21: "They will not leave a bomb unguarded this time.",
    22: "Their best men guard the flag.", 23: "The big push is coming.",
    24: "Destroy their last transport.", 25: "Hold firm, then strike back.",
    26: "Their elite squad is here.", 27: "Clear them out before they regroup.",
    28: "A last bomb ticks somewhere.", 29: "The final strike: end it.",
}


def make_mission(m):
    """One row of the table: the numbers and the texts of mission m."""
    kind = OBJECTIVES[m]
    enemies = 2 if m == 1 else round(3 + (m - 2) / 3)  # 3 at mission 2, 12 at mission 29
    # Later missions mix in heavies (slow, tough) and knife runners (fast, close in).
    heavies = max(0, (m - 3) // 7)
    knives = max(0, (m - 5) // 6)
    row = {"mission": m, "kind": kind, "enemies": enemies, "heavies": heavies, "knives": knives,
           "headShots": 0, "time": 0, "bombSeconds": 0, "firstKills": 0}
    if kind == KILL:
        brief = (f"Eliminate all {enemies} enemies, then capture the flag shown on the map: stand in "
                 "its ring until the bar fills.")
        hints = "Enemies show as red dots on the map. Crouch behind cover to reload; pick up ammo crates."
    elif kind == HEADSHOT:
        row["headShots"] = HEAD_SHOTS[m]
        brief = (f"Marksman work: take down all {enemies} enemies with at least {HEAD_SHOTS[m]} head shots, "
                 "then capture the flag. Run out of enemies first and the mission fails.")
        hints = ("Hold ZOOM to steady your aim and go for the head: a head shot also deals triple "
                 "damage. Each enemy's head scores once.")
    elif kind == TIMED:
        # A minute for the walk to the flag, and 40 s an enemy at first, 27 s by the last.
        row["time"] = int(round((60 + enemies * (40 - (m - 5) * 0.6)) / 10.0) * 10)
        brief = (f"Against the clock: eliminate all {enemies} enemies and capture the flag within "
                 f"{clock_text(row['time'])}.")
        hints = "Run between fights (RUN), let auto fire shoot for you and head for the flag at once."
    elif kind == DISPOSE:
        row["bombSeconds"] = {6: 120, 14: 105, 21: 95, 28: 85}[m]
        brief = (f"Eliminate all {enemies} enemies. Their bomb then starts ticking: reach it and dispose "
                 f"of it within {row['bombSeconds']} seconds. If it goes off, the mission fails.")
        hints = "The bomb shows on the map once armed. Stay inside its ring until the bar fills."
    elif kind == PLANT:
        brief = (f"Eliminate all {enemies} enemies, then plant the bomb at the vehicle shown on the map and "
                 "get clear: it blows 10 seconds after it is planted.")
        hints = "After planting, run at least 10 metres from the bomb. The blast kills anyone nearby."
    elif kind == DEFEND:
        row["time"] = {7: 100, 15: 130, 23: 160}[m]
        brief = (f"Hold the flag: survive for {clock_text(row['time'])} until the clock runs out. "
                 f"{enemies} enemies are coming for it.")
        hints = "Stay near the blue flag and use the cover around it. Ammo crates lie close by."
    elif kind == DEFEND_CAPTURE:
        row["firstKills"] = enemies - 2
        row["time"] = {9: 270, 17: 300, 25: 330}[m]
        brief = (f"Defend the flag and take down {row['firstKills']} enemies, then capture the next flag "
                 f"before the clock ({clock_text(row['time'])}) runs out.")
        hints = "The clock keeps running after the defence: head for the next flag as soon as it shows."
    elif kind == TWO_STAGE:
        row["firstKills"] = enemies - 2
        brief = (f"Break through: take down {row['firstKills']} of the {enemies} enemies, then capture the "
                 "flag they guard.")
        hints = "Two guards stay by the flag. Clear them from cover before you stand in the ring."
    row["brief"] = LEADS[m] + " " + brief
    row["hints"] = hints
    return row


MISSIONS = [make_mission(m) for m in range(1, LEVEL_COUNT + 1)]

# The tutorial's own texts (its mission 1 row is the menu's description).
TUTORIAL_BRIEF = "Enemy down! Now capture the flag shown on the map: stand in its ring until the bar fills."
TUTORIAL_HINTS = "Press CONTINUE after each message, then try the control it shows you."
MISSIONS[0]["menuBrief"] = ("Boot camp: learn to look, move, run, crouch, jump, shoot, aim, reload and use auto "
                            "fire, take down your first enemy and capture the flag.")
for row in MISSIONS[1:]:
    row["menuBrief"] = row["brief"]

# Awards rise from 100 coins (mission 1) to 2000 (mission 29), a little faster later on.
AWARDS = [int(round((100 + 1900 * (i / (LEVEL_COUNT - 1)) ** 1.3) / 10.0) * 10) for i in range(LEVEL_COUNT)]
assert AWARDS[0] == 100 and AWARDS[-1] == 2000
for row, award in zip(MISSIONS, AWARDS):
    row["award"] = award


# --- JSON building blocks --------------------------------------------------------------------
def ref(id_, component=None, path=None):
    r = {"ref": id_}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


def call(target, component, method, argument=None):
    c = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def obj(id_, name, components=None, children=None, active=True, layer=None, tag=None, transform=None):
    o = {"id": id_, "name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def instance(id_, prefab, name=None, position=None, rotation=None, overrides=None, active=True, children=None):
    o = {"id": id_, "prefab": prefab}
    if name:
        o["name"] = name
    if not active:
        o["active"] = False
    t = place(position, rotation)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def r3(v):
    return [round(float(x), 3) for x in v]


def place(position=None, rotation=None, scale=None):
    t = {}
    if position is not None and any(position):
        t["position"] = r3(position)
    if rotation is not None and any(rotation):
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale)
    return t


def material(color, emission=None):
    m = {"color": [round(c, 3) for c in color]}
    if emission is not None:
        m["emissionColor"] = [round(c, 3) for c in emission]
    return m


def mesh(shape, color, emission=None, shadows=True):
    fields = {"mesh": shape, "material": material(color, emission)}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def glow(color, strength=1.5):
    """An emission colour. The renderer draws a halo four times a mesh's size round one
    brighter than white (peak above 1): right for a bulb, blinding for a beam or a ring."""
    return [c * strength for c in color[:3]] + [1]


def visual(id_, name, shape, position, scale, color, emission=None, rotation=None, shadows=True):
    """A drawn shape with no collider."""
    return obj(id_, name, [mesh(shape, color, emission, shadows)], transform=place(position, rotation, scale))


def point_light(id_, name, position, color, intensity=1.5, range_=10):
    return obj(id_, name, [{"type": "Light", "fields": {"type": "Point", "color": color, "intensity": intensity,
                                                         "range": range_}}], transform=place(position))


def box_collider(size=None, center=None, trigger=False):
    fields = {}
    if trigger:
        fields["isTrigger"] = True
    if size is not None:
        fields["size"] = r3(size)
    if center is not None:
        fields["center"] = r3(center)
    return {"type": "BoxCollider", "fields": fields} if fields else {"type": "BoxCollider"}


def clip(name, length):
    return {"name": name, "length": length}


# --- Colours ---------------------------------------------------------------------------------
WHITE = [0.95, 0.95, 0.95, 1]
TEXT = [0.95, 0.95, 0.95, 1]
DIM = [0.75, 0.78, 0.84, 1]
GOLD = [1, 0.82, 0.2, 1]
RED_TEXT = [1, 0.35, 0.3, 1]
PANEL = [0.05, 0.07, 0.1, 0.82]
PANEL_SOLID = [0.07, 0.09, 0.12, 0.94]
BUTTON = [0.85, 0.55, 0.1, 1]
BUTTON_DARK = [0.22, 0.27, 0.34, 1]
TOUCH = [0.08, 0.1, 0.13, 0.45]  # dark and see-through: readable on sand by day and on the quay by night
FLAG_GREEN = [0.2, 1, 0.35, 1]
DEFEND_BLUE = [0.25, 0.55, 1, 1]
BOMB_RED = [1, 0.18, 0.12, 1]
PLANT_ORANGE = [1, 0.55, 0.1, 1]


# --- Prefabs ----------------------------------------------------------------------------------
def enemy_prefab(kind):
    """An enemy: a slim root collider for explosions, three body parts on "NPCs" (the head
    scores head shots), bright clothes so it stands out at a distance, a map icon. Each
    part's scale is its size, so its unit collider and its own mesh fit it and the enemy
    needs few objects (a level scene holds two hundred of them)."""
    k = ENEMY_KINDS[kind]
    s = k["size"]
    head_y, body_y, legs_y = 1.62 * s, 1.1 * s, 0.36 * s
    head = [0.28 * s] * 3
    body = [0.55 * s * k["bulk"], 0.76 * s, 0.32 * s * k["bulk"]]
    legs = [0.45 * s * k["bulk"], 0.72 * s, 0.28 * s * k["bulk"]]
    uniform, trim, skin, dark = k["uniform"], k["trim"], [0.85, 0.66, 0.5, 1], [0.12, 0.12, 0.13, 1]

    def inside(parent, id_, name, position, size, color, emission=None):
        """A shape below a scaled part, given in metres about the part's centre."""
        return visual(id_, name, "Box" if name != "Helmet" else "Sphere", [p / q for p, q in zip(position, parent)],
                      [a / b for a, b in zip(size, parent)], color, emission)

    if k["gun"]:
        held = inside(body, 9, "Gun", [0.22 * s, 0.05, 0.3], [0.08, 0.11, 0.62 if kind != "Heavy" else 0.8], dark)
    else:
        held = inside(body, 9, "Knife", [0.24 * s, -0.1, 0.28], [0.04, 0.06, 0.4], [0.8, 0.82, 0.85, 1],
                      glow([0.6, 0.6, 0.7], 0.4))
    arm = [0.12, 0.62 * s, 0.14]
    root = obj(1, kind, tag="Enemy", layer="Characters", components=[
        {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 1.4 * s, "center": [0, 0.7 * s, 0]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "Enemy", "fields": {"hitPoints": k["hitPoints"], "slowMotionChance": 0.1,
                                     "deathSound": clip("EnemyDeath", 1)}},
        {"type": "EnemyAI", "fields": dict(k["ai"], fireSound=clip("EnemyShot", 0.3))},
        {"type": "CreateMyIconOnMap"},
        {"type": "Marker", "fields": {"color": [1, 0.2, 0.15, 1], "size": 12 if kind != "Heavy" else 16}},
    ], children=[
        obj(2, "Head", layer="NPCs", transform=place([0, head_y, 0], scale=head), components=[
            {"type": "SphereCollider"}, mesh("Sphere", skin),
            {"type": "BodyPart", "fields": {"damageMultiplier": 3, "headShotSound": clip("HeadShot", 0.6)}}],
            children=[inside(head, 5, "Helmet", [0, 0.05 * s, 0], [0.315 * s, 0.2 * s, 0.315 * s], trim,
                             glow(trim, 0.3 * k["glow"]))]),
        obj(3, "Body", layer="NPCs", transform=place([0, body_y, 0], scale=body), components=[
            {"type": "BoxCollider"}, mesh("Box", uniform), {"type": "BodyPart"}],
            children=[
                inside(body, 6, "Band", [0, 0.12 * s, 0], [body[0] + 0.02, 0.1, body[2] + 0.02], trim,
                       glow(trim, 0.6 * k["glow"])),
                inside(body, 7, "LeftArm", [-(body[0] / 2 + 0.07), -0.04, 0], arm, uniform),
                inside(body, 8, "RightArm", [body[0] / 2 + 0.07, -0.04, 0], arm, uniform),
                held,
            ]),
        obj(4, "Legs", layer="NPCs", transform=place([0, legs_y, 0], scale=legs), components=[
            {"type": "BoxCollider"}, mesh("Box", dark), {"type": "BodyPart", "fields": {"damageMultiplier": 0.7}}]),
    ])
    return {"root": root}


ENEMY_KINDS = {
    # A soldier with a rifle: keeps its distance and fires short, inaccurate bursts.
    "Rifleman": {"size": 1.0, "bulk": 1.0, "hitPoints": 100, "gun": True, "glow": 1.2,
                 "uniform": [0.55, 0.16, 0.12, 1], "trim": [1, 0.45, 0.1, 1],
                 "ai": {"accuracy": 0.6, "accuracyLossPerMetre": 0.012, "shotDamage": 5, "burstShots": 3,
                        "burstPause": 2.0, "reactionSeconds": 0.9, "attackRange": 24, "keepDistance": 10,
                        "coverChance": 0.35, "minimumAccuracy": 0.04}},
    # Armoured and slow, with a machine gun: long bursts, hard to bring down.
    "Heavy": {"size": 1.1, "bulk": 1.25, "hitPoints": 220, "gun": True, "glow": 1.4,
              "uniform": [0.25, 0.28, 0.16, 1], "trim": [1, 0.85, 0.1, 1],
              "ai": {"accuracy": 0.5, "accuracyLossPerMetre": 0.012, "shotDamage": 5, "burstShots": 5,
                     "burstShotInterval": 0.14, "burstPause": 2.4, "reactionSeconds": 1.1, "attackRange": 22,
                     "keepDistance": 12, "patrolSpeed": 1.2, "chaseSpeed": 2.6, "coverChance": 0.1,
                     "minimumAccuracy": 0.04}},
    # No gun: sprints at the player and strikes with a knife.
    "KnifeRunner": {"size": 0.95, "bulk": 0.9, "hitPoints": 70, "gun": False, "glow": 1.6,
                    "uniform": [0.32, 0.1, 0.4, 1], "trim": [1, 0.2, 0.85, 1],
                    "ai": {"burstShots": 0, "attackRange": 3, "keepDistance": 0.8, "meleeRange": 1.7,
                           "meleeDamage": 10, "meleeInterval": 1.0, "patrolSpeed": 3.0, "chaseSpeed": 5.0,
                           "sightRange": 30, "hearingRange": 35, "reactionSeconds": 0.6, "coverChance": 0}},
}


def popup_prefab():
    return {"root": obj(1, "Popup", [
        {"type": "RectTransform", "fields": {"sizeDelta": [1000, 90]}},
        {"type": "Text", "fields": {"fontSize": 58, "alignment": "MiddleCenter", "color": GOLD, "raycastTarget": False}},
        {"type": "Animation", "fields": {"clip": "Pop", "clips": [{"name": "Pop", "length": 0.5}],
                                         "playAutomatically": False}},
        {"type": "MessageChild", "fields": {"Anim": ref(1), "MessageText": ref(1)}}])}


def map_icon_prefab():
    """Floats above a marked enemy: a small red diamond, seen from afar."""
    return {"root": obj(1, "MapIcon", children=[
        visual(2, "Diamond", "Box", [0, 0, 0], [0.22, 0.22, 0.22], [1, 0.15, 0.1, 1], [2.2, 0.3, 0.2, 1],
               rotation=[45, 0, 45], shadows=False)])}


def explosion_prefab():
    return {"root": obj(1, "Explosion", [
        {"type": "AudioSource", "fields": {"clip": clip("Explosion", 2.5), "playOnAwake": True}},
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.2, 1], "intensity": 6, "range": 22}},
        {"type": "ParticleSystem", "fields": {
            "duration": 1, "looping": False, "startLifetime": 0.9, "startSpeed": 9, "startSize": 1.4,
            "startColor": [1, 0.6, 0.15, 1], "burstCount": 70, "emissionRate": 0, "shapeRadius": 0.8,
            "gravityModifier": 0.4, "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"colorKeys": [{"color": [1, 0.9, 0.4, 1], "time": 0}, {"color": [0.6, 0.1, 0, 1], "time": 1}],
                                  "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}},
        {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 0.6, 0.2, 1], [3, 1.2, 0.3, 1])}},
    ], children=[
        obj(2, "Smoke", [
            {"type": "ParticleSystem", "fields": {
                "duration": 2, "looping": False, "startLifetime": 2.5, "startSpeed": 2.5, "startSize": 2.6,
                "startColor": [0.2, 0.2, 0.2, 0.8], "burstCount": 25, "emissionRate": 6, "shapeRadius": 1.2,
                "gravityModifier": -0.15}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([0.2, 0.2, 0.2, 0.8])}}]),
    ])}


def wreck_prefab():
    """What a vehicle leaves: a charred hulk thrown up by the blast, burning."""
    char = [0.09, 0.08, 0.07, 1]
    return {"root": obj(1, "Wreck", layer="Props", components=[
        box_collider([2.4, 1.6, 5.2], [0, 0.8, 0]),
        {"type": "Rigidbody", "fields": {"mass": 600}},
        {"type": "ExplodedVehicle"},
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


def vehicle_prefab(name, length, width, height, color):
    """A vehicle that a bomb can set off ("Explode" swaps it for a wreck)."""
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


ZONE_SIZE = 6  # metres across: room to stand in while enemies close in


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


def read_kit_prefab(name):
    with open(os.path.join(ASSETS, "prefabs", "kit", name + ".json")) as f:
        return json.load(f)


def find_local(node, id_):
    if node.get("id") == id_:
        return node
    for child in node.get("children", []):
        found = find_local(child, id_)
        if found:
            return found
    return None


def ammo_pickup_prefab():
    """The kit's ammunition pickup with a crate to see it by."""
    prefab = read_kit_prefab("AmmoPickup")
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
    prefab = read_kit_prefab("WeaponPickup")
    prefab["root"]["children"] = [
        visual(100, "Stand", "Cylinder", [0, 0.05, 0], [1.2, 0.05, 1.2], [0.3, 0.8, 1, 0.5], [0.2, 0.6, 1.0, 1],
               shadows=False),
        visual(101, "Gun", "Box", [0, 0.7, 0], [0.12, 0.2, 0.9], [0.15, 0.15, 0.17, 1], rotation=[0, 30, 0]),
        visual(102, "Magazine", "Box", [0.05, 0.55, 0.09], [0.07, 0.22, 0.1], [0.15, 0.15, 0.17, 1], rotation=[0, 30, 0]),
        point_light(103, "Glow", [0, 1.2, 0], [0.4, 0.8, 1, 1], 0.9, 3.5),
    ]
    return prefab


# View models, by weapon name: (length, height, colour) of a simple gun held at the right.
VIEW_MODELS = {"Knife": (0.32, 0.04, [0.75, 0.77, 0.8, 1]), "Pistol": (0.22, 0.12, [0.12, 0.12, 0.13, 1]),
               "Rifle": (0.62, 0.1, [0.22, 0.2, 0.15, 1]), "Shotgun": (0.58, 0.11, [0.35, 0.22, 0.12, 1]),
               "SMG": (0.38, 0.12, [0.15, 0.16, 0.2, 1]), "Sniper": (0.85, 0.09, [0.2, 0.24, 0.16, 1]),
               "LMG": (0.72, 0.16, [0.18, 0.18, 0.16, 1])}


def player_prefab():
    """The kit player with a view model on each weapon (drawn only while it is wielded,
    since the weapon set switches the weapons' objects)."""
    prefab = read_kit_prefab("Player")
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
        weapon["children"] = weapon.get("children", []) + hand + model
        next_id += 10
    return prefab


PREFABS = {
    "Rifleman": lambda: enemy_prefab("Rifleman"),
    "Heavy": lambda: enemy_prefab("Heavy"),
    "KnifeRunner": lambda: enemy_prefab("KnifeRunner"),
    "Popup": popup_prefab,
    "MapIcon": map_icon_prefab,
    "Explosion": explosion_prefab,
    "Wreck": wreck_prefab,
    "Truck": lambda: vehicle_prefab("Truck", 6.0, 2.4, 2.8, [0.35, 0.4, 0.28, 1]),
    "Jeep": lambda: vehicle_prefab("Jeep", 4.0, 1.9, 1.9, [0.42, 0.38, 0.26, 1]),
    "FlagZone": flag_zone_prefab,
    "DefendFlag": defend_flag_prefab,
    "DisposeZone": dispose_zone_prefab,
    "PlantZone": plant_zone_prefab,
    "AmmoPickup": ammo_pickup_prefab,
    "WeaponPickup": weapon_pickup_prefab,
    "Player": player_prefab,
}


# --- The HUD and panels (shared by every level scene) ------------------------------------------
def rect(pos=(0, 0), size=(100, 100), anchor_min=None, anchor_max=None, pivot=None):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor_min is not None:
        fields["anchorMin"] = list(anchor_min)
        fields["anchorMax"] = list(anchor_max if anchor_max is not None else anchor_min)
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch(margin=0):
    return rect((0, 0), (-2 * margin, -2 * margin), (0, 0), (1, 1))


def image(color, raycast=True, **extra):
    fields = {"color": color}
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text_component(content, size=32, align="MiddleCenter", color=TEXT):
    return {"type": "Text", "fields": {"text": content, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


def label(id_, name, content, pos, size, font=32, align="MiddleCenter", color=TEXT, active=True, extra=()):
    return obj(id_, name, [rect(pos, size), text_component(content, font, align, color), *extra], active=active)


def game_call(method):
    return call("game", "GameManager", method)


def button(id_, name, caption, pos, size, on_click, color=BUTTON, font=36, active=True, sprite=None):
    img = image(color, sprite=sprite) if sprite else image(color)
    return obj(id_, name, [rect(pos, size), img, {"type": "Button", "fields": {"onClick": on_click}}],
               [obj(id_ + "Label", "Label", [stretch(), text_component(caption, font)])], active)


def touch(id_, name, kind, caption, pos, diameter, active=True):
    return obj(id_, name, [rect(pos, (diameter, diameter)), image(TOUCH, sprite="Circle"),
                           {"type": "TouchControl", "fields": {"control": kind}}],
               [obj(id_ + "Label", "Label", [stretch(), text_component(caption, 26 if len(caption) > 4 else 30)])],
               active)


def hud():
    counters_bg = obj("countersBack", "CountersBack", [rect((-760, 475), (360, 110)), image(PANEL, raycast=False)])
    return obj("hud", "Hud", [stretch()], [
        counters_bg,
        obj("counters", "Counters", [rect((-760, 475), (360, 110)), {"type": "KillsScript", "fields": {
            "KillsText": ref("kills", "Text"), "HeadShots": ref("headShots", "Text")}}]),
        label("killsLabel", "KillsLabel", "KILLS", (-850, 500), (160, 44), 28, "MiddleLeft", DIM),
        label("kills", "Kills", "0 / 0", (-680, 500), (200, 44), 34, "MiddleLeft"),
        label("headShotsLabel", "HeadShotsLabel", "HEAD SHOTS", (-850, 450), (170, 44), 24, "MiddleLeft", DIM),
        label("headShots", "HeadShots", "00", (-680, 450), (200, 44), 34, "MiddleLeft"),
        obj("clockBack", "ClockBack", [rect((0, 500), (240, 64)), image(PANEL, raycast=False)]),
        label("clock", "Clock", "00 : 00", (0, 500), (240, 64), 44, extra=[{"type": "LevelTimer"}]),
        label("bombTimer", "BombTimer", "", (0, 436), (300, 56), 42, color=RED_TEXT, extra=[
            {"type": "Timer", "fields": {"TimerText": ref("bombTimer", "Text")}}]),
        obj("healthBack", "HealthBack", [rect((-680, -500), (560, 56)), image(PANEL, raycast=False)]),
        obj("ammoBack", "AmmoBack", [rect((240, -500), (460, 64)), image(PANEL, raycast=False)]),
        label("healthLabel", "HealthLabel", "HEALTH", (-860, -500), (140, 40), 26, "MiddleLeft", DIM),
        obj("health", "Health", [
            rect((-600, -500), (380, 28)), image([0.15, 0.05, 0.05, 0.8], raycast=False),
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100, "interactable": False,
                                          "fillRect": ref("healthFill", "RectTransform")}},
            {"type": "HealthManager"}], [
            obj("healthFillArea", "Fill Area", [stretch()], [
                obj("healthFill", "Fill", [rect((0, 0), (0, 0)), image([0.3, 0.9, 0.35, 1], raycast=False)])])]),
        label("ammo", "Ammo", "0 / 0", (330, -500), (260, 56), 40, "MiddleRight", extra=[{"type": "AmmoManager"}]),
        label("ammoLabel", "AmmoLabel", "AMMO", (130, -500), (120, 40), 26, "MiddleRight", DIM),
        obj("messages", "Messages", [rect((0, 220), (1000, 90)), {"type": "MessageManager", "fields": {
            "MessageChild": {"prefab": "level/Popup"}}}]),
    ])


def play_panel(tutorial=False):
    # The look pad lies under everything else of the panel, so the buttons take their own presses.
    controls = [
        obj("touchLook", "LookPad", [rect((480, -60), (960, 960)), image([1, 1, 1, 0]),
                                     {"type": "TouchControl", "fields": {"control": "LookPad"}}]),
        obj("touchMove", "MoveStick", [rect((-640, -250), (640, 500)), image([1, 1, 1, 0]),
                                       {"type": "TouchControl", "fields": {"control": "MoveStick", "stickRadius": 90}}],
            [obj("touchMoveBase", "Base", [rect((0, -30), (220, 220)), image(TOUCH, raycast=False, sprite="Ring")]),
             obj("touchMoveKnob", "Knob", [rect((0, -30), (90, 90)), image(TOUCH, raycast=False, sprite="Knob")])]),
        touch("touchRun", "Run", "Run", "RUN", (-840, -30), 110),
        touch("touchFire", "Fire", "Fire", "FIRE", (770, -330), 180),
        touch("touchZoom", "Zoom", "Zoom", "AIM", (570, -440), 120),
        touch("touchReload", "Reload", "Reload", "RELOAD", (560, -260), 120),
        touch("touchJump", "Jump", "Jump", "JUMP", (880, -160), 110),
        touch("touchCrouch", "Crouch", "Crouch", "CROUCH", (880, -480), 110),
        touch("touchNextWeapon", "NextWeapon", "NextWeapon", "SWAP", (740, -110), 100),
        obj("autoFire", "AutoFire", [
            rect((390, -330), (120, 120)), image(TOUCH, sprite="Circle"),
            {"type": "Toggle", "fields": {"isOn": False, "graphic": ref("autoFireOn", "Image"),
                                          "onValueChanged": [game_call("AutoFireToggle")]}}], [
            obj("autoFireOn", "On", [stretch(10), image([1, 0.35, 0.25, 0.7], raycast=False, sprite="Circle")]),
            obj("autoFireLabel", "Label", [stretch(), text_component("AUTO", 28)])]),
        button("pauseButton", "Pause", "II", (880, 490), (90, 76), [game_call("Pause")], BUTTON_DARK, 40),
        button("hintsButton", "Hints", "?", (770, 490), (90, 76), [game_call("Hints")], BUTTON_DARK, 44),
    ]
    return obj("playPanel", "Play", [stretch(), {"type": "TouchLayout", "fields": touch_layout_fields(controls)}],
               controls)


def touch_layout_fields(controls):
    """What the player's touch layout moves: every on-screen control but the look pad, which
    only changes sides with the rest, and the pause and hint buttons, which stay put."""
    editable, mirror_only = [], []
    for child in controls:
        kinds = [c["fields"].get("control") for c in child.get("components", []) if c["type"] == "TouchControl"]
        toggles = [c for c in child.get("components", []) if c["type"] == "Toggle"]
        if kinds == ["LookPad"]:
            mirror_only.append(ref(child["id"]))
        elif kinds or toggles:
            editable.append(ref(child["id"]))
    return {"Controls": editable, "MirrorOnly": mirror_only}


def result_panel(id_, name, title, title_color, cash_id, buttons, active=False):
    return obj(id_, name, [stretch(), image([0, 0, 0, 0.55])], [
        obj(id_ + "Window", "Window", [rect((0, 0), (900, 760)), image(PANEL_SOLID)], [
            label(id_ + "Title", "Title", title, (0, 290), (860, 110), 72, color=title_color),
            label(id_ + "CoinsLabel", "CoinsLabel", "COINS", (-120, 180), (200, 60), 32, "MiddleRight", DIM),
            label(cash_id, "Cash", "0", (90, 180), (260, 60), 44, "MiddleLeft", GOLD),
            *buttons,
        ])], active)


def panels():
    pause = result_panel("pausePanel", "Paused", "PAUSED", TEXT, "pauseCash", [
        button("resume", "Resume", "RESUME", (0, 70), (420, 96), [game_call("Resume")], font=42),
        button("pauseRestart", "Restart", "RESTART", (0, -40), (420, 90), [game_call("Restart")], BUTTON_DARK),
        button("pauseSettings", "Settings", "SETTINGS", (0, -145), (420, 90),
               [call("settings", "SettingsScreen", "Open")], BUTTON_DARK),
        button("pauseHome", "Home", "HOME", (0, -250), (420, 90), [game_call("Home")], BUTTON_DARK),
    ])
    complete = result_panel("completePanel", "Complete", "MISSION COMPLETE", GOLD, "compCash", [
        button("next", "Next", "NEXT", (0, 50), (420, 100), [game_call("Next")], font=42),
        button("doubleCoins", "DoubleCoins", "+500 COINS (VIDEO)", (0, -70), (420, 90), [game_call("DoubleCoins")],
               [0.2, 0.6, 0.3, 1], 30),
        button("completeRestart", "Restart", "RESTART", (-110, -200), (200, 90), [game_call("Restart")], BUTTON_DARK, 30),
        button("completeHome", "Home", "HOME", (110, -200), (200, 90), [game_call("Home")], BUTTON_DARK, 30),
    ])
    failed = result_panel("failedPanel", "Failed", "MISSION FAILED", RED_TEXT, "failCash", [
        button("failedRestart", "Restart", "RESTART", (0, 50), (420, 100), [game_call("Restart")], font=42),
        button("failedHome", "Home", "HOME", (0, -80), (420, 100), [game_call("Home")], BUTTON_DARK),
    ])
    briefing = obj("briefing", "Briefing", [rect((0, 372), (1100, 96)), image(PANEL, raycast=False)], [
        label("briefingText", "Text", "", (0, 0), (1060, 90), 28)], active=False)
    hints = obj("hints", "HintsPanel", [rect((0, -40), (1000, 300)), image(PANEL_SOLID)], [
        label("hintsTitle", "Title", "HINTS", (0, 105), (900, 60), 40, color=GOLD),
        label("hintsText", "Text", "", (0, -20), (920, 170), 30),
        button("hintsClose", "Close", "X", (450, 110), (80, 80), [game_call("Close")], BUTTON_DARK, 40),
    ], active=False)
    bar = obj("bar", "FlagFiller", [rect((0, -150), (660, 64)), image(PANEL, raycast=False),
                                    {"type": "FlagFiller", "fields": {
                                        "Filler": ref("barFill", "Image"), "Computer": ref("barComputer"),
                                        "Flag": ref("barFlag"), "MessageText": ref("barCaption", "Text")}}], [
        obj("barFill", "Fill", [stretch(6), image([0.25, 0.85, 0.35, 0.9], raycast=False, type="Filled",
                                                  fillMethod="Horizontal", fillAmount=0)]),
        obj("barComputer", "ComputerIcon", [rect((-370, 0), (56, 56)), image([0.4, 0.8, 1, 1], raycast=False)],
            active=False),
        obj("barFlag", "FlagIcon", [rect((-370, 0), (56, 56)), image(FLAG_GREEN, raycast=False)], active=False),
        label("barCaption", "Caption", "", (0, 0), (640, 60), 32),
    ], active=False)
    return [pause, complete, failed, briefing, hints, bar]


def canvas(extra=()):
    return obj("canvas", "Canvas", [{"type": "Canvas", "fields": {
        "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}}],
        [play_panel(), hud(), *panels(), *extra,
         # The menu's settings screen, over the pause panel; it closes itself.
         instance("settings", "menu/SettingsScreen", "Settings", active=False)])


def controller(levels):
    return obj("game", "GameManager", [{"type": "GameManager", "fields": {
        "Test": False,
        "PlayerObject": ref("player"),
        # Only a defend-alone level keeps this target (the others set their own), so only
        # its clock ends it.
        "NPCToKill": 9999,
        "LevelsEnemy": [ref(f"level{i}") for i in levels],
        "MenuPanels": [ref("playPanel"), ref("pausePanel"), ref("completePanel"), ref("failedPanel")],
        "AutoFireButton": ref("autoFire", "Toggle"),
        "FlagFiller": ref("bar"),
        "MessagePanel": ref("briefing"), "MessageToDisplay": ref("briefingText", "Text"),
        "HintsPanel": ref("hints"), "HintsText": ref("hintsText", "Text"),
        "CompCash": ref("compCash", "Text"), "PauseCash": ref("pauseCash", "Text"),
        "FailCash": ref("failCash", "Text")}}])


# --- World pieces -------------------------------------------------------------------------------
class World:
    """Collects a map's objects and remembers the footprints of everything solid, so the
    generator can check that spots (starts, enemies, zones) stand clear of it."""

    def __init__(self, half_x, half_z):
        self.half_x, self.half_z = half_x, half_z
        self.objects = []
        self.footprints = []  # (min x, max x, min z, max z, top y)
        self.count = 0

    def next_id(self, prefix):
        self.count += 1
        return f"{prefix}{self.count}"

    def solid(self, name, center, size, color, layer="Default", yaw=0, shape="Box", emission=None, blocks=True,
              footprint=True):
        """A solid of the given size: its scale is its size, so the unit collider and the
        unit mesh fit it (a cylinder's mesh is two units tall, so its box is too)."""
        scale = list(size)
        collider = {"type": "BoxCollider"}
        if shape == "Cylinder":
            scale[1] = size[1] / 2
            collider = box_collider([1, 2, 1])
        components = [mesh(shape, color, emission)]
        if blocks:
            components.insert(0, collider)
        o = obj(self.next_id("s"), name, components, layer=layer if blocks else None,
                transform=place(center, [0, yaw, 0], scale))
        self.objects.append(o)
        if blocks and footprint:
            self.note(center, size, yaw)
        return o

    def note(self, center, size, yaw=0):
        a = math.radians(yaw)
        hx = abs(math.cos(a)) * size[0] / 2 + abs(math.sin(a)) * size[2] / 2
        hz = abs(math.sin(a)) * size[0] / 2 + abs(math.cos(a)) * size[2] / 2
        self.footprints.append((center[0] - hx, center[0] + hx, center[2] - hz, center[2] + hz,
                                center[1] + size[1] / 2))

    def ramp(self, name, bottom, top, width, color, thickness=0.3):
        """A walkable slope from bottom (x, y, z) to top, along x or z."""
        dx, dy, dz = top[0] - bottom[0], top[1] - bottom[1], top[2] - bottom[2]
        run = math.hypot(dx, dz)
        length = math.hypot(run, dy)
        pitch = math.degrees(math.atan2(dy, run))
        yaw = math.degrees(math.atan2(dx, dz))
        assert pitch < 32, f"{name}: too steep to walk ({pitch:.0f} degrees)"
        # The top face runs from bottom to top; the box's centre lies half its thickness below.
        nx = -math.sin(math.radians(pitch)) * math.sin(math.radians(yaw))
        ny = math.cos(math.radians(pitch))
        nz = -math.sin(math.radians(pitch)) * math.cos(math.radians(yaw))
        centre = [(bottom[0] + top[0]) / 2 - nx * thickness / 2, (bottom[1] + top[1]) / 2 - ny * thickness / 2,
                  (bottom[2] + top[2]) / 2 - nz * thickness / 2]
        o = obj(self.next_id("r"), name, [{"type": "BoxCollider"}, mesh("Box", color)], layer="Ground",
                transform=place(centre, [-pitch, yaw, 0], [width, thickness, length]))
        self.objects.append(o)
        self.note([(bottom[0] + top[0]) / 2, top[1] / 2, (bottom[2] + top[2]) / 2],
                  [width, top[1], run], yaw)
        return o

    def crate_stack(self, x, z, levels=1, yaw=0, color=(0.55, 0.4, 0.22, 1)):
        for level in range(levels):
            self.solid("Crate", [x, 0.6 + 1.2 * level, z], [1.2, 1.2, 1.2], list(color), "Props", yaw + 12 * level)

    def container(self, x, z, yaw, color, stacked=0):
        for level in range(stacked + 1):
            self.solid("Container", [x, 1.3 + 2.6 * level, z], [6.0, 2.6, 2.4], color, "Props", yaw)
            self.solid("ContainerRib", [x, 1.3 + 2.6 * level, z], [6.1, 0.3, 2.5], [c * 0.7 for c in color[:3]] + [1],
                       yaw=yaw, blocks=False)

    def sandbags(self, x, z, yaw=0, length=3.0):
        self.solid("Sandbags", [x, 0.45, z], [length, 0.9, 0.8], [0.62, 0.55, 0.38, 1], "Props", yaw)

    def walls(self, height, color):
        hx, hz = self.half_x, self.half_z
        for name, center, size in [("NorthWall", [0, height / 2, hz + 0.5], [2 * hx + 2, height, 1]),
                                   ("SouthWall", [0, height / 2, -hz - 0.5], [2 * hx + 2, height, 1]),
                                   ("EastWall", [hx + 0.5, height / 2, 0], [1, height, 2 * hz + 2]),
                                   ("WestWall", [-hx - 0.5, height / 2, 0], [1, height, 2 * hz + 2])]:
            self.solid(name, center, size, color)

    def clear(self, x, z, radius):
        """No solid footprint within radius of (x, z), and inside the walls."""
        if abs(x) > self.half_x - radius or abs(z) > self.half_z - radius:
            return False
        for x0, x1, z0, z1, _ in self.footprints:
            if x0 - radius < x < x1 + radius and z0 - radius < z < z1 + radius:
                return False
        return True


def lamp_post(world, x, z, color, height=6.0):
    world.solid("LampPost", [x, height / 2, z], [0.25, height, 0.25], [0.3, 0.3, 0.32, 1], shape="Cylinder")
    lid = world.next_id("lamp")
    world.objects.append(obj(lid, "Lamp", [mesh("Sphere", color, glow(color, 3.0), shadows=False),
                                           {"type": "Light", "fields": {"type": "Point", "color": color,
                                                                        "intensity": 2.2, "range": 18}}],
                             transform=place([x, height + 0.2, z], scale=[0.6, 0.6, 0.6])))


def orb(world, id_, x, y, z):
    """A drifting lamp: RandomValues paints it one random bright colour and sets it wandering."""
    world.objects.append(obj(id_, "Orb", [
        {"type": "Light", "fields": {"type": "Point", "intensity": 2.5, "range": 16}},
        mesh("Sphere", [1, 1, 1, 1], [2, 2, 2, 1], shadows=False),
        {"type": "RandomValues", "fields": {"light": ref(id_, "Light"), "particle1": ref(id_ + "Sparks", "ParticleSystem"),
                                            "particle2": ref(id_ + "Halo", "ParticleSystem")}},
    ], transform=place([x, y, z], scale=[0.7, 0.7, 0.7]), children=[
        obj(id_ + "Sparks", "Sparks", [
            {"type": "ParticleSystem", "fields": {"startLifetime": 1.2, "startSpeed": 0.8, "startSize": 0.25,
                                                  "emissionRate": 12, "shapeRadius": 0.4}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 1, 1, 1], [2, 2, 2, 1])}}]),
        obj(id_ + "Halo", "Halo", [
            {"type": "ParticleSystem", "fields": {"startLifetime": 2, "startSpeed": 0.2, "startSize": 1.4,
                                                  "emissionRate": 4, "shapeRadius": 0.2}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 1, 1, 0.4])}}]),
    ]))


def flier(world, id_, x, y, z, body_color, threshold=18, speed=0.35, burst=False):
    """A drone on random curves (BezierRandomSpline), or with a spark burst on sudden speed-ups."""
    mover = ({"type": "MotionControl", "fields": {"threshold": threshold, "speed": speed, "DrawCurveInEditor": False,
                                                  "burst": ref(id_ + "Burst", "ParticleSystem")}}
             if burst else
             {"type": "BezierRandomSpline", "fields": {"threshold": threshold, "speed": speed, "DrawCurveInEditor": False}})
    children = [
        visual(id_ + "Body", "Body", "Box", [0, 0, 0], [0.9, 0.25, 1.3], body_color),
        visual(id_ + "Rotor", "Rotor", "Cylinder", [0, 0.2, 0], [2.2, 0.02, 2.2], [0.2, 0.2, 0.2, 0.5], shadows=False),
        visual(id_ + "Eye", "Eye", "Sphere", [0, -0.05, 0.65], [0.2, 0.2, 0.2], [1, 0.2, 0.2, 1], [3, 0.4, 0.3, 1],
               shadows=False),
    ]
    if burst:
        children.append(obj(id_ + "Burst", "Burst", [
            {"type": "ParticleSystem", "fields": {"playOnAwake": False, "startLifetime": 0.6, "startSpeed": 4,
                                                  "startSize": 0.2, "startColor": [1, 0.8, 0.3, 1],
                                                  "emissionRate": 60, "shapeRadius": 0.3}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 0.8, 0.3, 1], [2, 1.5, 0.4, 1])}}]))
    world.objects.append(obj(id_, "Drone", [mover], transform=place([x, y, z]), children=children))


def sun(world, rotation, color, intensity):
    world.objects.append(obj("sun", "Sun", [{"type": "Light", "fields": {"type": "Directional", "color": color,
                                                                        "intensity": intensity}}],
                             transform=place(rotation=rotation)))


# --- Levels ------------------------------------------------------------------------------------
def enemy_kinds(row):
    """The kinds of a level's enemies, in the order they are placed: the tough ones mixed in."""
    n = row["enemies"]
    kinds = ["Rifleman"] * n
    slots = list(range(1, n, 2)) + list(range(0, n, 2))
    for _ in range(row["heavies"]):
        kinds[slots.pop(0)] = "Heavy"
    for _ in range(row["knives"]):
        kinds[slots.pop(0)] = "KnifeRunner"
    return kinds


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def level_group(world, plan, i, row, objectives):
    """The enemy group of level index i with its LevelManager, and its zones under objectives."""
    kind = row["kind"]
    start = plan.start_for(i, kind)
    fields = {"PlayerInitialPosition": ref(f"start{i}", "Transform"), "LevelDetails": row["brief"],
              "LevelHints": row["hints"]}
    zones = []
    defend_at = None
    if kind in (DEFEND, DEFEND_CAPTURE):
        defend_at = plan.defends[i % len(plan.defends)]
        zones.append(instance(f"defendFlag{i}", "level/DefendFlag", f"DefendFlag{i}", [defend_at[0], 0, defend_at[1]],
                              active=False))
        fields.update(DefendFlag=True, FlagToDefend=ref(f"defendFlag{i}"), TimeToDefend=row["time"],
                      CompleteOnTimeOver=(kind == DEFEND))
        if kind == DEFEND_CAPTURE:
            far = max(plan.flags, key=lambda f: distance(f, defend_at) - 0.01 * ((i * 7 + plan.flags.index(f)) % 5))
            zones.append(instance(f"nextFlag{i}", "level/FlagZone", f"NextFlag{i}", [far[0], 0, far[1]], active=False))
            fields.update(ActivateAnotherObjectAfterFirstFlag=True, FirstKills=row["firstKills"],
                          AdditionalObjectToActivate=[ref(f"nextFlag{i}")])
    if kind in (KILL, HEADSHOT, TIMED, TWO_STAGE):
        flag = plan.flag_for(i, start)
        zones.append(instance(f"flag{i}", "level/FlagZone", f"Flag{i}", [flag[0], 0, flag[1]], active=False))
        fields["Flag"] = ref(f"flag{i}")
    if kind == HEADSHOT:
        fields.update(HeadShotLevel=True, NumberOfHeadshots=row["headShots"])
    if kind == TIMED:
        fields.update(TimeLevel=True, TotalTime=row["time"])
    if kind == TWO_STAGE:
        fields.update(ActivateAnotherObjectAfterFirstFlag=True, FirstKills=row["firstKills"])
    if kind == DISPOSE:
        spot = plan.bombs[i % len(plan.bombs)]
        zones.append(instance(f"bomb{i}", "level/DisposeZone", f"Bomb{i}", [spot[0], 0.3, spot[1]], active=False,
                              overrides=[{"component": "BombManager", "fields": {"TimeToExplode": row["bombSeconds"]}}]))
        fields.update(DisposeBomb=True, Bomb=ref(f"bomb{i}"))
    if kind == PLANT:
        truck_id, spot = plan.plant_for(i)
        zones.append(instance(f"plantZone{i}", "level/PlantZone", f"PlantZone{i}", [spot[0], 0, spot[1]], active=False,
                              overrides=[{"id": 10, "component": "BombManager", "fields": {
                                  "ExplodeSpecificObject": True, "ObjectToExplode": ref(truck_id)}}]))
        fields.update(PlantBomb=True, BombToPlant=ref(f"plantZone{i}"))
    objectives.append(obj(f"objectives{i}", f"Objectives{i}", children=zones) if zones else None)

    # Enemies: in a defend level they start 30 m or more from the flag and patrol towards
    # it; elsewhere they are spread over the map away from the player's start, each
    # patrolling between its post and a point near it.
    # A two-stage level keeps its last two enemies by the flag, patrolling up to it.
    kinds = enemy_kinds(row)
    spots = plan.enemy_spots_for(i, start, defend_at, len(kinds))
    if kind == TWO_STAGE:
        guards = sorted((p for p in plan.enemy_posts if p not in spots and distance(p, start) > 28),
                        key=lambda p: distance(p, flag))[:2]
        spots = spots[:-2] + [(g[0], g[1], flag) for g in guards]
    enemies = []
    for k, (kind_name, spot) in enumerate(zip(kinds, spots)):
        target = spot[2] if len(spot) > 2 else None
        overrides = None
        if defend_at is not None:
            overrides = [{"component": "EnemyAI", "fields": {"waypoints": [ref(plan.patrol_id(defend_at)),
                                                                            ref(plan.patrol_id(spot))]}}]
        elif target is not None:
            overrides = [{"component": "EnemyAI", "fields": {"waypoints": [ref(plan.patrol_id(spot)),
                                                                            ref(plan.patrol_id(target))]}}]
        yaw = math.degrees(math.atan2(start[0] - spot[0], start[1] - spot[1]))
        enemies.append(instance(f"enemy{i}_{k}", f"level/{kind_name}", f"{kind_name}{k}", [spot[0], 0, spot[1]],
                                [0, round(yaw), 0], overrides))
    return obj(f"level{i}", f"Level{i}", [{"type": "LevelManager", "fields": fields}], enemies, active=False)


class Plan:
    """Where things go on a map: the player's starts, enemy posts (with the point each
    patrols to), capture, dispose and defend spots, and trucks with their plant spots."""

    def __init__(self, world, starts, enemy_posts, flags, bombs, defends, trucks):
        self.world = world
        self.starts = starts  # (x, z, yaw)
        self.enemy_posts = enemy_posts  # (x, z) or (x, z, (patrol x, patrol z))
        self.flags = flags
        self.bombs = bombs
        self.defends = defends
        self.trucks = trucks  # (id, plant spot)
        self.patrol_points = {}
        for s in starts:
            assert world.clear(s[0], s[1], 1.0), f"start {s} is not clear"
        for p in enemy_posts:
            assert world.clear(p[0], p[1], 0.8), f"enemy post {p} is not clear"
            if len(p) > 2:
                assert world.clear(p[2][0], p[2][1], 0.8), f"patrol point {p[2]} is not clear"
        for z in flags + bombs + [t[1] for t in trucks]:
            assert world.clear(z[0], z[1], ZONE_SIZE / 2), f"zone spot {z} is not clear"
        for d in defends:  # (x, z, (start offset x, z, yaw))
            assert world.clear(d[0], d[1], 3), f"defend spot {d} is not clear"
            assert world.clear(d[0] + d[2][0], d[1] + d[2][1], 1.0), f"the start beside {d} is not clear"

    def patrol_id(self, point):
        key = (round(point[0], 1), round(point[1], 1))
        if key not in self.patrol_points:
            self.patrol_points[key] = f"patrol{len(self.patrol_points)}"
        return self.patrol_points[key]

    def patrol_objects(self):
        return obj("patrols", "PatrolPoints", children=[
            obj(pid, pid.capitalize(), transform=place([x, 0, z])) for (x, z), pid in self.patrol_points.items()])

    def start_for(self, i, kind):
        """(x, z, yaw) where level i starts: beside the flag of a defend level."""
        if kind in (DEFEND, DEFEND_CAPTURE):
            d = self.defends[i % len(self.defends)]
            return (d[0] + d[2][0], d[1] + d[2][1], d[2][2])
        return self.starts[i % len(self.starts)]

    def flag_for(self, i, start):
        # Well away from the start, taking turns among the far ones.
        far = sorted(self.flags, key=lambda f: -distance(f, start))[:max(2, len(self.flags) // 2)]
        return far[i % len(far)]

    def plant_for(self, i):
        return self.trucks[(i // 8) % len(self.trucks)]

    def enemy_spots_for(self, i, start, defend_at, count):
        posts = list(self.enemy_posts)
        if defend_at is not None:
            # They come from far off, towards the flag.
            posts = [p for p in posts if distance(p, defend_at) > 30]
            posts.sort(key=lambda p: distance(p, defend_at))
        else:
            posts = [p for p in posts if distance(p, start) > 28]
        assert len(posts) >= count, f"level {i}: only {len(posts)} enemy posts for {count} enemies"
        offset = (i * 5) % len(posts) if defend_at is None else 0
        ordered = posts[offset:] + posts[:offset]
        return ordered[:count]

    def start_objects(self):
        objects = []
        for i in range(LEVEL_COUNT):
            s = self.start_for(i, MISSIONS[i]["kind"])
            objects.append(obj(f"start{i}", f"Start{i}", transform=place([s[0], 0, s[1]], [0, s[2], 0])))
        return obj("starts", "PlayerStarts", children=objects)


def player_instance(position, yaw):
    return instance("player", "level/Player", "Player", position, [0, yaw, 0])


def pickups(ammo_spots, weapon_spots):
    children = [instance(f"ammo{k}", "level/AmmoPickup", f"AmmoCrate{k}", [x, 0, z]) for k, (x, z) in enumerate(ammo_spots)]
    for k, (x, z, weapon_index, name, y) in enumerate(weapon_spots):
        children.append(instance(f"weapon{k}", "level/WeaponPickup", f"{name}Pickup", [x, y, z], overrides=[
            {"component": "WeaponPickup", "fields": {"displayName": name, "weaponIndex": weapon_index}}]))
    return obj("pickups", "Pickups", children=children)


# Half a metre a cell, as fine as the walkers' own radius: the bake, when the level's
# first frame starts, takes about 10 ms of the 50 ms a level may take to load.
CELL_SIZE = 0.5


def navigation(world, top=12):
    """The grid the bot and the enemies' chase walk on, baked from the static colliders
    over the whole map (roofs and platforms up to top metres included)."""
    return obj("navigation", "Navigation", [{"type": "NavigationGrid", "fields": {
        "boundsMin": [-world.half_x - 1, -1, -world.half_z - 1], "boundsMax": [world.half_x + 1, top, world.half_z + 1],
        "cellSize": CELL_SIZE, "agentRadius": 0.4, "agentHeight": 1.8, "maxStepHeight": 0.45}}])


def look(sky, horizon, ground, fog, density, ambient, stars=0):
    return obj("look", "RenderSettings", [{"type": "RenderSettings", "fields": {
        "skyColor": sky, "horizonColor": horizon, "groundColor": ground, "fogColor": fog, "fogDensity": density,
        "ambientIntensity": ambient, "starBrightness": stars}}])


def level_scene(world, plan, extras):
    objectives = []
    groups = [level_group(world, plan, i, MISSIONS[i], objectives) for i in range(LEVEL_COUNT)]
    first_start = plan.starts[0]
    return {"objects": [
        controller(range(LEVEL_COUNT)),
        navigation(world),
        obj("map", "Map", [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "level/MapIcon"}}}]),
        player_instance([first_start[0], 0, first_start[1]], first_start[2]),
        obj("world", "World", children=world.objects),
        *extras,
        plan.start_objects(),
        plan.patrol_objects(),
        obj("objectives", "Objectives", children=[o for o in objectives if o]),
        *groups,
        canvas(),
    ]}


# --- Level1: the outpost, by day ------------------------------------------------------------------
def outpost():
    w = World(70, 70)
    sand, concrete, roof = [0.74, 0.66, 0.48, 1], [0.66, 0.63, 0.57, 1], [0.45, 0.42, 0.38, 1]
    w.solid("Ground", [0, -0.5, 0], [142, 1, 142], sand, "Ground", footprint=False)
    w.walls(5, [0.58, 0.52, 0.42, 1])
    # Buildings: solid blocks; the headquarters and the watchtower can be climbed by ramps.
    w.solid("Headquarters", [0, 2.5, 8], [16, 5, 12], concrete)
    w.solid("HeadquartersRoof", [0, 5.05, 8], [16.4, 0.1, 12.4], roof, blocks=False)
    w.ramp("HeadquartersRamp", [9.2, 0, -6], [9.2, 5, 10], 2.4, [0.5, 0.47, 0.42, 1])
    w.solid("HeadquartersLanding", [9.2, 4.85, 12], [2.4, 0.3, 4], [0.5, 0.47, 0.42, 1], "Ground")
    w.solid("HeadquartersParapet", [0, 5.4, 14.1], [16, 0.8, 0.2], concrete)
    w.solid("BarracksWest", [-40, 2, 20], [10, 4, 24], [0.6, 0.56, 0.46, 1])
    w.solid("BarracksEast", [40, 2, 20], [10, 4, 24], [0.6, 0.56, 0.46, 1])
    w.solid("Garage", [0, 3, 58], [28, 6, 10], [0.5, 0.52, 0.5, 1])
    w.solid("GarageDoor", [0, 2, 52.95], [8, 4, 0.1], [0.3, 0.32, 0.3, 1], blocks=False)
    w.solid("Storage", [-46, 2, -38], [14, 4, 9], [0.62, 0.5, 0.38, 1])
    w.solid("Office", [46, 2.5, -12], [10, 5, 10], concrete)
    # The watchtower: a platform on legs, reached by a ramp from the south.
    for dx in (-1.9, 1.9):
        for dz in (-1.9, 1.9):
            w.solid("TowerLeg", [52 + dx, 4.2, -48 + dz], [0.35, 8.4, 0.35], [0.4, 0.3, 0.2, 1])
    w.solid("TowerPlatform", [52, 5, -48], [4.5, 0.3, 4.5], [0.45, 0.33, 0.22, 1], "Ground")
    w.solid("TowerRailNorth", [52, 5.5, -45.85], [4.5, 0.7, 0.15], [0.4, 0.3, 0.2, 1])
    w.solid("TowerRailEast", [54.2, 5.5, -48], [0.15, 0.7, 4.5], [0.4, 0.3, 0.2, 1])
    w.solid("TowerRailWest", [49.8, 5.5, -48], [0.15, 0.7, 4.5], [0.4, 0.3, 0.2, 1])
    w.solid("TowerRoof", [52, 8.5, -48], [5, 0.2, 5], [0.35, 0.25, 0.18, 1], blocks=False)
    w.ramp("TowerRamp", [52, 0, -61], [52, 5.15, -50.25], 2.4, [0.45, 0.33, 0.22, 1])
    w.solid("FuelTank", [-28, 2.5, 46], [5, 5, 5], [0.8, 0.8, 0.78, 1], shape="Cylinder")
    w.solid("FuelTank", [-20, 2.5, 46], [5, 5, 5], [0.78, 0.3, 0.2, 1], shape="Cylinder")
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
    return w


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
    return Plan(w, starts, posts, flags, bombs, defends, trucks)


def outpost_vehicles():
    return obj("vehicles", "Vehicles", children=[
        instance("truck0", "level/Truck", "Truck0", [-8, 0, 44], [0, 90, 0]),
        instance("truck1", "level/Truck", "Truck1", [8, 0, 44], [0, -90, 0]),
        instance("truck2", "level/Truck", "Truck2", [28, 0, 0]),
        instance("truck3", "level/Truck", "Truck3", [-28, 0, -2], [0, 180, 0]),
        instance("jeep0", "level/Jeep", "Jeep0", [-12, 0, -44], [0, 30, 0]),
        instance("jeep1", "level/Jeep", "Jeep1", [36, 0, 52], [0, -20, 0]),
    ])


def note_vehicles(world, vehicles):
    sizes = {"level/Truck": (2.4, 6.0), "level/Jeep": (1.9, 4.0)}
    for v in vehicles["children"]:
        width, length = sizes[v["prefab"]]
        yaw = v.get("transform", {}).get("rotation", [0, 0, 0])[1]
        p = v["transform"]["position"]
        world.note([p[0], 1.4, p[2]], [width, 2.8, length], yaw)


def level1():
    w = outpost()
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
    extras = [look([0.24, 0.45, 0.8, 1], [0.82, 0.8, 0.72, 1], [0.45, 0.4, 0.32, 1], [0.8, 0.77, 0.68, 1], 0.006, 1.0),
              vehicles,
              pickups([(-4, -56), (-45, -25), (45, -25), (0, 30), (-38, 42), (40, 44), (58, -8), (-60, 10)],
                      [(-3, 8, 3, "Rifle", 5), (20, -46, 4, "Shotgun", 0), (-48, 10, 5, "SMG", 0)])]
    return level_scene(w, plan, extras)


# --- Level2: the harbour, by night ---------------------------------------------------------------------
def harbour():
    w = World(75, 60)
    asphalt, steel = [0.2, 0.21, 0.23, 1], [0.36, 0.38, 0.42, 1]
    w.solid("Quay", [0, -0.5, 0], [152, 1, 122], asphalt, "Ground", footprint=False)
    for x in range(-70, 71, 20):
        w.solid("LaneMark", [x, 0.005, 0], [8, 0.01, 0.3], [0.85, 0.75, 0.2, 1], blocks=False)
    hx, hz = w.half_x, w.half_z
    fence = [0.3, 0.32, 0.35, 1]
    w.solid("SouthFence", [0, 2, -hz - 0.5], [2 * hx + 2, 4, 1], fence)
    w.solid("EastFence", [hx + 0.5, 2, 0], [1, 4, 2 * hz + 2], fence)
    w.solid("WestFence", [-hx - 0.5, 2, 0], [1, 4, 2 * hz + 2], fence)
    # The quay's edge: a railing too high to jump, the water and a moored ship beyond it.
    w.solid("QuayRailing", [0, 0.75, hz + 0.5], [2 * hx + 2, 1.5, 1], [0.75, 0.6, 0.15, 1])
    w.objects.append(obj("water", "Water", [mesh("Plane", [0.03, 0.08, 0.14, 1], [0.01, 0.03, 0.06, 1], shadows=False)],
                         transform=place([0, -1.5, hz + 40], scale=[30, 1, 8])))
    w.solid("ShipHull", [-10, 2.5, hz + 16], [90, 9, 14], [0.35, 0.12, 0.1, 1], blocks=False)
    w.solid("ShipDeck", [-10, 7.1, hz + 16], [88, 0.3, 13], [0.3, 0.3, 0.3, 1], blocks=False)
    w.solid("ShipBridge", [22, 11.5, hz + 16], [14, 9, 10], [0.85, 0.85, 0.82, 1], blocks=False)
    w.solid("ShipWindows", [22, 14, hz + 10.9], [12, 1.2, 0.1], [0.9, 0.85, 0.5, 1], [0.95, 0.85, 0.45, 1], blocks=False)
    for x in range(-66, 67, 12):
        w.solid("Bollard", [x, 0.45, hz - 1.2], [0.5, 0.9, 0.5], [0.15, 0.15, 0.15, 1], shape="Cylinder")
    # Warehouses along the south fence; an office whose roof a ramp reaches.
    w.solid("WarehouseWest", [-50, 4, -40], [24, 8, 16], [0.62, 0.45, 0.38, 1])
    w.solid("WarehouseMiddle", [-12, 3.5, -42], [18, 7, 14], [0.45, 0.55, 0.65, 1])
    w.solid("WarehouseEast", [45, 4, -38], [26, 8, 18], [0.62, 0.6, 0.5, 1])
    for x, z in [(-50, -31.95), (-12, -34.95), (45, -28.95)]:
        w.solid("WarehouseDoor", [x, 2.5, z], [8, 5, 0.1], [0.9, 0.7, 0.2, 1], [0.3, 0.22, 0.05, 1], blocks=False)
    w.solid("Office", [60, 2.5, 5], [12, 5, 12], [0.55, 0.55, 0.58, 1])
    w.solid("OfficeWindows", [53.95, 2.8, 5], [0.1, 1.2, 10], [0.9, 0.85, 0.6, 1], [0.9, 0.8, 0.45, 1], blocks=False)
    w.ramp("OfficeRamp", [52.8, 0, -10], [52.8, 5, 7], 2.4, [0.45, 0.45, 0.48, 1])
    w.solid("OfficeLanding", [52.8, 4.85, 9], [2.4, 0.3, 4], [0.45, 0.45, 0.48, 1], "Ground")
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
    w.ramp("ContainerRamp", [14, 0, 25.5], [14, 5.2, 14.45], 2.4, [0.5, 0.5, 0.52, 1])
    # Gantry cranes on the quay.
    yellow = [0.95, 0.7, 0.1, 1]
    for cx in (-30, 25):
        for dx in (-6, 6):
            for dz in (-4.5, 4.5):
                w.solid("CraneLeg", [cx + dx, 9, 50.5 + dz], [1, 18, 1], yellow)
        w.solid("CraneBeam", [cx, 18.6, 50.5], [14, 1.2, 11], yellow, blocks=False)
        w.solid("CraneBoom", [cx, 17.5, 66], [2, 1, 26], yellow, blocks=False)
        w.solid("CraneCab", [cx, 16.5, 52], [3, 2.5, 3], [0.9, 0.9, 0.85, 1], [0.6, 0.6, 0.4, 1], blocks=False)
    for x, z, levels in [(-60, 30, 2), (-22, 40, 1), (36, 40, 1), (62, 30, 1), (-66, -8, 2), (-1, -24, 1),
                         (26, -22, 2), (-30, 0, 1), (30, 2, 1), (-50, 20, 1), (66, -20, 1)]:
        w.crate_stack(x, z, levels, color=(0.45, 0.33, 0.2, 1))
    for x, z, yaw in [(-5, 10, 90), (5, 30, 0), (-45, 2, 0), (45, 24, 0), (-20, -28, 0), (20, -30, 0)]:
        w.sandbags(x, z, yaw)
    return w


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


def level2():
    w = harbour()
    vehicles = harbour_vehicles()
    note_vehicles(w, vehicles)
    plan = harbour_plan(w)
    sun(w, [35, 150, 0], [0.5, 0.6, 0.85, 1], 0.5)  # moonlight
    for x, z in [(-60, 8), (-25, -5), (0, 8), (27, -8), (52, 14), (-55, 44), (-5, 44), (45, 44), (-40, -26),
                 (10, -26), (65, -8), (-65, 30), (-32, -48), (14, -52), (-66, -40), (66, -44)]:
        lamp_post(w, x, z, [1, 0.8, 0.45, 1], 7)
    for k, (x, z) in enumerate([(-40, 40), (10, 0), (50, -10), (-55, -10), (20, 45)]):
        orb(w, f"orb{k}", x, 11, z)
    for k, (x, y, z) in enumerate([(-30, 26, 10), (30, 30, 20), (0, 34, -20)]):
        flier(w, f"drone{k}", x, y, z, [0.2, 0.22, 0.25, 1], burst=(k == 1))
    extras = [look([0.02, 0.03, 0.08, 1], [0.1, 0.12, 0.2, 1], [0.07, 0.07, 0.09, 1], [0.07, 0.09, 0.15, 1], 0.011,
                   4.0, 0.8),
              vehicles,
              pickups([(-28, -48), (20, -48), (-60, 0), (0, 32), (55, 36), (-30, 46), (62, 10), (-8, -8)],
                      [(60, 5, 5, "SMG", 5.0), (-26, 12, 3, "Rifle", 0), (40, -22, 4, "Shotgun", 0)])]
    return level_scene(w, plan, extras)


# --- The tutorial ------------------------------------------------------------------------------------------
# What each step reveals, by step: the control (or play element) and where its hint points.
TUTORIAL_STEPS = ["tutorialLookHint", "touchMove", "touchRun", "touchCrouch", "touchJump", "touchFire",
                  "touchZoom", "touchReload", "autoFire", "touchNextWeapon"]


def tutorial():
    w = World(22, 32)
    w.solid("Ground", [0, -0.5, 0], [46, 1, 66], [0.45, 0.55, 0.38, 1], "Ground", footprint=False)
    w.walls(4, [0.55, 0.5, 0.42, 1])
    w.solid("Bunker", [12, 2, 0], [8, 4, 10], [0.6, 0.58, 0.52, 1])
    w.container(-12, 6, 90, [0.2, 0.35, 0.6, 1])
    for x, z, levels in [(-6, -10, 1), (6, -6, 2), (-14, -20, 1), (10, 18, 1), (-14, 16, 2)]:
        w.crate_stack(x, z, levels)
    for x, z in [(-4, 8), (4, 8)]:
        w.sandbags(x, z)
    sun(w, [45, -30, 0], [1, 0.96, 0.9, 1], 1.2)
    orb(w, "orb0", -10, 12, -10)
    flier(w, "drone0", 0, 24, 0, [0.3, 0.32, 0.35, 1])
    for x, z in [(-16, -26), (16, -26)]:
        lamp_post(w, x, z, [1, 0.85, 0.55, 1], 4)
    assert w.clear(0, -24, 1) and w.clear(0, 16, 1) and w.clear(-8, 24, 3) and w.clear(6, -18, 1)

    start = obj("start0", "Start0", transform=place([0, 0, -24]))
    enemy = instance("tutorialEnemy", "level/Rifleman", "TutorialEnemy", [0, 0, 16], [0, 180, 0], active=False,
                     overrides=[{"component": "EnemyAI", "fields": {"startState": "Idle", "shotDamage": 2,
                                                                      "accuracy": 0.3}}])
    group = obj("level0", "Level0", [{"type": "LevelManager", "fields": {
        "TutorialLevel": True, "PlayerInitialPosition": ref("start0", "Transform"), "Flag": ref("flag0"),
        "LevelDetails": TUTORIAL_BRIEF, "LevelHints": TUTORIAL_HINTS}}], [enemy], active=False)
    flag = instance("flag0", "level/FlagZone", "Flag0", [-8, 0, 24], active=False)

    hands = []
    hand_at = {"tutorialLookHint": (330, 80), "touchMove": (-640, -80), "touchRun": (-840, 90),
               "touchCrouch": (880, -350), "touchJump": (880, -30), "touchFire": (770, -170),
               "touchZoom": (570, -310), "touchReload": (560, -130), "autoFire": (390, -200),
               "touchNextWeapon": (740, 10)}
    for step, target in enumerate(TUTORIAL_STEPS):
        x, y = hand_at[target]
        # The arrow sprite points up; turned over, it points down at the control below it.
        hands.append(obj(f"hand{step}", f"Hand{step}", [rect((x, y), (80, 80)),
                                                         image([1, 0.85, 0.2, 0.95], raycast=False, sprite="Arrow")],
                         active=False, transform=place(rotation=[0, 0, 180])))
    look_hint = label("tutorialLookHint", "LookHint", "DRAG HERE TO LOOK AROUND", (480, 0), (700, 80), 34, color=GOLD,
                      active=False)
    panel = obj("tutorialPanel", "TutorialPanel", [rect((-520, 230), (760, 200)), image(PANEL_SOLID)], [
        label("tutorialText", "Text", "", (0, 30), (720, 120), 32),
        button("tutorialContinue", "Continue", "CONTINUE", (0, -60), (300, 70),
               [call("tutorial", "TutorialManager", "EnableCount")], font=32),
    ], active=False)
    manager = obj("tutorial", "Tutorial", [{"type": "TutorialManager", "fields": {
        "GamePlayElement": [ref(target) for target in TUTORIAL_STEPS],
        "InstructionsHand": [ref(f"hand{step}") for step in range(len(TUTORIAL_STEPS))],
        "MessagePanel": ref("tutorialPanel"), "MessageText": ref("tutorialText", "Text"),
        "Player": ref("player", "Player"), "MainCamera": ref("player", "Transform", "Head/CameraRig"),
        "EnemyToActivate": ref("tutorialEnemy")}}])

    # The weapon of the last step has an id of its own, for the bot and the tests.
    tutorial_pickups = pickups([(-4, -20), (8, 10)], [(6, -18, 3, "Rifle", 0)])
    tutorial_pickups["children"][-1]["id"] = "tutorialWeapon"
    scene = {"objects": [
        controller([0]),
        navigation(w, 6),
        look([0.26, 0.48, 0.82, 1], [0.75, 0.84, 0.9, 1], [0.35, 0.38, 0.3, 1], [0.75, 0.84, 0.9, 1], 0.008, 1.0),
        obj("map", "Map", [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "level/MapIcon"}}}]),
        player_instance([0, 0, -24], 0),
        manager,
        obj("world", "World", children=w.objects),
        tutorial_pickups,
        obj("starts", "PlayerStarts", children=[start]),
        obj("objectives", "Objectives", children=[obj("objectives0", "Objectives0", children=[flag])]),
        group,
        canvas([look_hint, *hands, panel]),
    ]}
    return scene


# --- Writing -------------------------------------------------------------------------------------------------
def compact(value, indent=0, width=118):
    """JSON with every array or object that fits in width on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        parts = [compact(v, indent + 2, width) for v in value]
        if all("\n" not in p for p in parts):
            lines, line = [], ""
            for p in parts:
                if line and len(pad) + len(line) + len(p) + 2 > width:
                    lines.append(line)
                    line = ""
                line = p if not line else line + ", " + p
            lines.append(line)
            return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
        return "[\n" + ",\n".join(pad + p for p in parts) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact(value) + "\n")


def main():
    for name, make in PREFABS.items():
        write(os.path.join(ASSETS, "prefabs", "level", name + ".json"), make())
    write(os.path.join(ASSETS, "scenes", "Level1.json"), level1())
    write(os.path.join(ASSETS, "scenes", "Level2.json"), level2())
    write(os.path.join(ASSETS, "scenes", "Tutorial.json"), tutorial())


if __name__ == "__main__":
    main()
