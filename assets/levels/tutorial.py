"""The tutorial: a small walled field where the coach teaches the ten controls one by one,
then sends the player against one enemy and onto a flag (level index 0)."""
from common.palette import GOLD, HUD_WINDOW
from common.scene import call, instance, obj, place, ref
from common.ui import button, image, label, rect
from levels.level import controller, level_sound, look, navigation
from levels.hud import level_canvas
from levels.pickups import pickups
from levels.drones import drones_of, speed_controls, speed_slider
from levels.minimap import map_camera
from levels.player import player_instance
from levels.triggers import hut
from levels.world import DRONE_SPEED, World, flier, lamp_post, orb, sun

# The tutorial's own briefing and hints, shown once its enemy is down.
TUTORIAL_BRIEF = "Enemy down! Now capture the flag shown on the map: stand in its ring until the bar fills."
TUTORIAL_HINTS = "Press CONTINUE ({Continue}) after each message, then try the control it names."

# What each step reveals, by step: the control (or play element) and where its hint points.
TUTORIAL_STEPS = ["tutorialLookHint", "touchMove", "touchRun", "touchCrouch", "touchJump", "touchFire",
                  "touchZoom", "touchReload", "autoFire", "touchNextWeapon"]
# The line under each step's message: the control to try, named for the device in use.
TUTORIAL_PROMPTS = ["LOOK AROUND: {Look}", "WALK: {Move}", "RUN: HOLD {Run} WHILE WALKING", "CROUCH: {Crouch}",
                    "JUMP: {Jump}", "SHOOT: {Fire}", "AIM: {Aim}", "RELOAD: {Reload}", "AUTO FIRE: {AutoFire}",
                    "SWITCH GUNS: {NextWeapon}"]


def scene():
    w = World(22, 32)
    w.solid("Ground", [0, -0.5, 0], [46, 1, 66], [1, 1, 1, 1], "Ground", footprint=False, shadows=False,
            texture="grass", tiling=5, roughness=0.95)
    w.walls(4, [1, 1, 1, 1], texture="planks", tiling=3)
    w.solid("Bunker", [12, 2, 0], [8, 4, 10], [0.95, 0.92, 0.85, 1], texture="concrete", tiling=3)
    w.dress([12, 2, 0], [8, 4, 10], "Window_A", spacing=4, height=2.4, faces=("west", "south", "north"), door=("west", -2))
    # The range: targets along the north wall, beyond the enemy's post and the flag.
    for x in (-16, -10, 2, 8, 14):
        w.detail("Target", [x, 0, 31], 180)
    for x, z in [(-20, -30), (20, -30), (-20, 30), (20, 30)]:
        w.detail("Bush_A", [x, 0, z], 40 * x)
    for k, (x, z) in enumerate([(-30, 10), (-32, -14), (30, 18), (31, -8), (-6, 40), (10, -40), (-26, 36), (28, -38)]):
        w.detail("Tree_A", [x, 0, z], 70 * k, scale=[1.3] * 3)
    for x, z, yaw in [(-34, -30, 20), (34, 30, 200)]:
        w.detail("Tent", [x, 0, z], yaw, scale=[1.4] * 3)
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
    # A hut by the east wall whose door opens as the player walks up to it.
    inside = hut(w, "hut", 16, -20, 90, [0.6, 0.58, 0.52, 1])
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
    look_hint = label("tutorialLookHint", "LookHint", "LOOK AROUND: {Look}", (480, 0), (760, 80), 34, color=GOLD,
                      active=False, extra=[{"type": "ControlPrompt"}])
    # CONTINUE starts the step's check and puts the message away.
    panel = obj("tutorialPanel", "TutorialPanel", [rect((-520, 150), (760, 250)), image(HUD_WINDOW),
                                                    {"type": "PointerPanel", "fields": {
                                                        "MainButton": ref("tutorialContinue", "Button")}}], [
        label("tutorialText", "Text", "", (0, 60), (720, 100), 32),
        label("tutorialControl", "Control", "", (0, -5), (720, 50), 30, color=GOLD, extra=[
            {"type": "TutorialPrompt", "fields": {"Tutorial": ref("tutorial", "TutorialManager"),
                                                  "Prompts": TUTORIAL_PROMPTS}},
            {"type": "ControlPrompt"}]),
        button("tutorialContinue", "Continue", "CONTINUE", (0, -85), (300, 70),
               [call("tutorial", "TutorialManager", "EnableCount"), call("tutorialPanel", "PointerPanel", "Dismiss")],
               font=32),
    ], active=False)
    manager = obj("tutorial", "Tutorial", [{"type": "TutorialManager", "fields": {
        "GamePlayElement": [ref(target) for target in TUTORIAL_STEPS],
        "InstructionsHand": [ref(f"hand{step}") for step in range(len(TUTORIAL_STEPS))],
        "MessagePanel": ref("tutorialPanel"), "MessageText": ref("tutorialText", "Text"),
        "Player": ref("player", "Player"), "MainCamera": ref("player", "Transform", "Head/CameraRig"),
        "EnemyToActivate": ref("tutorialEnemy")}}])

    # The weapon of the last step has an id of its own, for the bot and the tests.
    tutorial_pickups = pickups([(-4, -20), (8, 10), inside], [(6, -18, 3, "Rifle", 0)])
    tutorial_pickups["children"][-1]["id"] = "tutorialWeapon"
    scene = {"objects": [
        controller([0]),
        navigation(w, 6),
        look([0.26, 0.48, 0.82, 1], [0.75, 0.84, 0.9, 1], [0.35, 0.38, 0.3, 1], [0.75, 0.84, 0.9, 1], 0.008, 1.0,
             clouds=0.45),
        obj("map", "Map", [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "level/MapIcon"}}}],
            [map_camera()]),
        player_instance([0, 0, -24], 0),
        level_sound(),
        manager,
        obj("world", "World", children=w.objects),
        tutorial_pickups,
        obj("starts", "PlayerStarts", children=[start]),
        obj("objectives", "Objectives", children=[obj("objectives0", "Objectives0", children=[flag])]),
        group,
        speed_controls(drones_of(w)),
        level_canvas([look_hint, panel], hands, speed_slider(drones_of(w), DRONE_SPEED)),
    ]}
    return scene
