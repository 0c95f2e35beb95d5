"""The HUD and panels every level scene shares: counters, clock, health and ammunition,
pop-ups, the touch controls (placed by the player's touch layout), the pause, result,
briefing and hints panels, and the settings screen the pause panel opens."""
from common.palette import (BUTTON_DARK, BUTTON_GREEN, FLAG_GREEN, GOLD, HUD_DIM, HUD_OVERLAY, HUD_PANEL,
                            HUD_WINDOW, RED_TEXT, TEXT, TOUCH, TOUCH_RIM)
from common import sounds
from common.scene import call, instance, obj, place, ref
from common.ui import button, canvas, image, label, rect, stretch, text_component
from levels.minimap import map_overlay

# The captions of the HUD's buttons are a size larger than the menu's.
FONT = 36

# Where the HUD's corner groups hold on: the canvas expands (the whole 1920 x 1080 area
# fits any window), so what is placed inside it is never cut off, and these groups follow
# their corner or edge outwards on a wider or taller window.
TOP_LEFT, TOP, TOP_RIGHT, BOTTOM_LEFT, BOTTOM = (0, 1), (0.5, 1), (1, 1), (0, 0), (0.5, 0)


def upright(obj_):
    """obj_, as large on a phone held upright as held sideways (grown about its anchor)."""
    obj_["components"].append({"type": "UprightScaler"})
    return obj_


def pinned(obj_, anchor):
    """obj_, laid out at its place on the 1920 x 1080 canvas, held by a corner or edge instead
    of the centre: the same place on a 16:9 window. Upright, it grows from there."""
    fields = obj_["components"][0]["fields"]
    x, y = fields["anchoredPosition"]
    fields["anchoredPosition"] = [x - (anchor[0] - 0.5) * 1920, y - (anchor[1] - 0.5) * 1080]
    fields["anchorMin"] = fields["anchorMax"] = list(anchor)
    return upright(obj_)


def at_height(obj_, fraction):
    """obj_ centred across, held at this fraction of the window's height: on a tall window
    held upright, clear of the corner groups (and of the map) above it."""
    fields = obj_["components"][0]["fields"]
    fields["anchoredPosition"] = [0, 0]
    fields["anchorMin"] = fields["anchorMax"] = [0.5, fraction]
    return upright(obj_)


def popup_prefab():
    """A pop-up text (a kill, a head shot) that the HUD's message spawner copies."""
    return {"root": obj(1, "Popup", [
        {"type": "RectTransform", "fields": {"sizeDelta": [1000, 90]}},
        {"type": "Text", "fields": {"fontSize": 58, "alignment": "MiddleCenter", "color": GOLD, "raycastTarget": False}},
        {"type": "Animation", "fields": {"clip": "Pop", "clips": [{"name": "Pop", "length": 0.5}],
                                         "playAutomatically": False}},
        {"type": "MessageChild", "fields": {"Anim": ref(1), "MessageText": ref(1)}}])}


def game_call(method):
    return call("game", "GameManager", method)


def rim(id_):
    return obj(id_ + "Rim", "Rim", [stretch(), image(TOUCH_RIM, raycast=False, sprite="Rim")])


def touch(id_, name, kind, caption, pos, diameter, active=True):
    return obj(id_, name, [rect(pos, (diameter, diameter)), image(TOUCH, sprite="Circle"),
                           {"type": "TouchControl", "fields": {"control": kind}}],
               [rim(id_), obj(id_ + "Label", "Label", [stretch(), text_component(caption, 26 if len(caption) > 4 else 30)])],
               active)


def hit_marker():
    """Four short strokes round the centre, turned to make a cross; hidden between hits."""
    strokes = [obj(f"hitStroke{k}", "Stroke", [rect((x * 22, y * 22), (26, 5)), image(TEXT, raycast=False)],
                   transform=place(rotation=[0, 0, 45 if x * y > 0 else -45]))
               for k, (x, y) in enumerate([(1, 1), (-1, 1), (-1, -1), (1, -1)])]
    return upright(obj("hitMarker", "HitMarker", [rect((0, 0), (80, 80)), sounds.audio(spatial=False), {"type": "HitMarker", "fields": {
        "Marker": ref("hitCross"), "HitSound": sounds.clip("HitTick", 0.05), "HeadShotSound": sounds.clip("HeadShot", 0.7),
        "KillSound": sounds.clip("KillCue", 0.32)}}], [obj("hitCross", "Cross", [rect((0, 0), (80, 80))], strokes)]))


def low_health():
    """Red edges and a heartbeat when the player is close to death."""
    return obj("lowHealth", "LowHealth", [
        stretch(), image([0.75, 0.02, 0.02, 0], raycast=False, sprite="Vignette"),
        sounds.audio(spatial=False, clip=sounds.clip("Heartbeat", 0.75), loop=True),
        {"type": "LowHealthWarning", "fields": {"Player": ref("player", "Player"), "Vignette": ref("lowHealth", "Image"),
                                                "Heartbeat": ref("lowHealth", "AudioSource")}}])


def bar_sound():
    """The progress bar's pulse and its chime, from outside the bar (put away as it completes)."""
    return obj("barSound", "BarSound", [rect(), sounds.audio(spatial=False, clip=sounds.clip("CaptureProgress", 0.5), loop=True),
                                        {"type": "FillerSound", "fields": {"Filler": ref("bar", "FlagFiller"),
                                                                           "CompleteSound": sounds.clip("CaptureComplete", 1.3)}}])


def crosshair():
    """Four strokes round the centre whose gap shows the weapon's spread, or the dot or the
    ring the player's setting may choose instead."""
    strokes = [obj(f"crossStroke{k}", "Stroke", [rect((0, 0), size), image(TEXT, raycast=False)])
               for k, size in enumerate([(16, 4), (4, 16), (16, 4), (4, 16)])]
    dot = obj("crossDot", "Dot", [rect((0, 0), (8, 8)), image(TEXT, raycast=False, sprite="Circle")], active=False)
    ring = obj("crossRing", "Ring", [rect((0, 0), (20, 20)), image(TEXT, raycast=False, sprite="Ring")], active=False)
    return upright(obj("crosshair", "Crosshair", [stretch(), {"type": "Crosshair", "fields": {
        "Player": ref("player", "Player"), "Strokes": [ref(f"crossStroke{k}", "RectTransform") for k in range(4)],
        "Dot": ref("crossDot", "RectTransform"), "Ring": ref("crossRing", "RectTransform")}}],
        [*strokes, dot, ring]))


def damage_indicator():
    """Red arrows on a ring round the centre, pointing at who hit the player."""
    arrows = [obj(f"damageArrow{k}", "Arrow", [rect((0, 170), (70, 54)),
                                                image([1, 0.15, 0.1, 0.9], raycast=False, sprite="Arrow")], active=False)
              for k in range(3)]
    return upright(obj("damageIndicator", "DamageIndicator", [stretch(), {"type": "DamageIndicator", "fields": {
        "Player": ref("player", "Player"), "Arrows": [ref(f"damageArrow{k}", "Image") for k in range(3)]}}], arrows))


def hud():
    return obj("hud", "Hud", [stretch()], [
        low_health(),
        damage_indicator(),
        crosshair(),
        hit_marker(),
        bar_sound(),
        *[pinned(o, TOP_LEFT) for o in [
            obj("countersBack", "CountersBack", [rect((-760, 475), (360, 110)), image(HUD_PANEL, raycast=False)]),
            obj("counters", "Counters", [rect((-760, 475), (360, 110)), {"type": "KillsScript", "fields": {
                "KillsText": ref("kills", "Text"), "HeadShots": ref("headShots", "Text")}}]),
            label("killsLabel", "KillsLabel", "KILLS", (-850, 500), (160, 44), 28, "MiddleLeft", HUD_DIM),
            label("kills", "Kills", "0 / 0", (-680, 500), (200, 44), 34, "MiddleLeft"),
            label("headShotsLabel", "HeadShotsLabel", "HEAD SHOTS", (-850, 450), (170, 44), 24, "MiddleLeft", HUD_DIM),
            label("headShots", "HeadShots", "00", (-680, 450), (200, 44), 34, "MiddleLeft")]],
        *[pinned(o, TOP) for o in [
            obj("clockBack", "ClockBack", [rect((0, 500), (240, 64)), image(HUD_PANEL, raycast=False)]),
            label("clock", "Clock", "00 : 00", (0, 500), (240, 64), 44, extra=[{"type": "LevelTimer"}]),
            label("bombTimer", "BombTimer", "", (0, 436), (300, 56), 42, color=RED_TEXT, extra=[
                {"type": "Timer", "fields": {"TimerText": ref("bombTimer", "Text")}}])]],
        *[pinned(o, BOTTOM_LEFT) for o in [
            obj("healthBack", "HealthBack", [rect((-690, -500), (540, 56)), image(HUD_PANEL, raycast=False)]),
            label("healthLabel", "HealthLabel", "HEALTH", (-860, -500), (140, 40), 26, "MiddleLeft", HUD_DIM),
            obj("health", "Health", [
                rect((-610, -500), (360, 28)), image([0.15, 0.05, 0.05, 0.8], raycast=False),
                {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100, "interactable": False,
                                              "fillRect": ref("healthFill", "RectTransform")}},
                {"type": "HealthManager"}], [
                obj("healthFillArea", "Fill Area", [stretch()], [
                    obj("healthFill", "Fill", [rect((0, 0), (0, 0)), image([0.3, 0.9, 0.35, 1], raycast=False)])])])]],
        # Held by the bottom edge, not the corner: on a wide window it would reach the right thumb's buttons.
        *[pinned(o, BOTTOM) for o in [
            obj("ammoBack", "AmmoBack", [rect((250, -500), (440, 64)), image(HUD_PANEL, raycast=False)]),
            label("ammo", "Ammo", "0 / 0", (330, -500), (260, 56), 40, "MiddleRight", extra=[{"type": "AmmoManager"}]),
            label("ammoLabel", "AmmoLabel", "AMMO", (130, -500), (120, 40), 26, "MiddleRight", HUD_DIM)]],
    ])


def touch_controls():
    """The on-screen controls: stick, look pad, buttons and the auto-fire toggle."""
    # The look pad lies under everything else of the panel, so the buttons take their own presses.
    controls = [
        obj("touchLook", "LookPad", [rect((480, -60), (960, 960)), image([1, 1, 1, 0]),
                                     {"type": "TouchControl", "fields": {"control": "LookPad"}}]),
        obj("touchMove", "MoveStick", [rect((-640, -250), (640, 500)), image([1, 1, 1, 0]),
                                       {"type": "TouchControl", "fields": {"control": "MoveStick", "stickRadius": 90}}],
            [obj("touchMoveBase", "Base", [rect((0, -30), (220, 220)), image(TOUCH, raycast=False, sprite="Ring")],
                 [rim("touchMoveBase")]),
             obj("touchMoveKnob", "Knob", [rect((0, -30), (90, 90)), image(TOUCH, raycast=False, sprite="Knob")],
                 [rim("touchMoveKnob")])]),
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
            rim("autoFire"),
            obj("autoFireOn", "On", [stretch(10), image([1, 0.35, 0.25, 0.7], raycast=False, sprite="Circle")]),
            obj("autoFireLabel", "Label", [stretch(), text_component("AUTO", 28)])]),
    ]
    return controls


def touch_layout_panel():
    """The on-screen controls alone, placed by the player's touch layout (the menu's preview)."""
    controls = touch_controls()
    return obj("playPanel", "Play", [stretch(), {"type": "TouchLayout", "fields": touch_layout_fields(controls)}],
               controls)


def play_panel(play_extra=(), touch_extra=()):
    """What shows while playing (and goes with the pause and result panels): the pause and
    hints buttons, the pop-ups, the briefing, the hints, the progress bar, and the touch
    controls, which wait for the first touch (OnScreenControls)."""
    controls = touch_controls()
    # The layout editor shows the branch that holds the layout: the controls alone.
    layout = {"type": "TouchLayout", "fields": touch_layout_fields(controls)}
    on_screen = obj("touchControls", "TouchControls", [stretch(), layout], [*controls, *touch_extra], active=False)
    buttons = [pinned(with_key(button("pauseButton", "Pause", "II", (880, 490), (90, 76), [game_call("Pause")],
                                      BUTTON_DARK, 40), "Pause"), TOP_RIGHT),
               pinned(with_key(button("hintsButton", "Hints", "?", (770, 490), (90, 76), [game_call("Hints")],
                                      BUTTON_DARK, 44), "Hints"), TOP_RIGHT)]
    # Pop-ups show under the briefing: in the upper third of any window, clear of the crosshair.
    messages = at_height(obj("messages", "Messages", [rect((0, 0), (1000, 90)), {"type": "MessageManager", "fields": {
        "MessageChild": {"prefab": "level/Popup"}}}]), 0.68)
    shown_by_touch = {"type": "OnScreenControls", "fields": {"Controls": ref("touchControls")}}
    return obj("playPanel", "Play", [stretch(), shown_by_touch],
               [on_screen, messages, *buttons, *play_panels(), *play_extra])


def with_key(button_, control):
    """button_ with the key (or pad button) of control written under it, as the player last
    used; blank on a touch screen, where the button itself is the control."""
    button_["children"].append(obj(button_["id"] + "Key", "Key", [
        rect((0, -54), (110, 30)), text_component("{%s}" % control, 24, color=HUD_DIM),
        {"type": "ControlPrompt", "fields": {"HideOnTouch": True}}]))
    return button_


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


def pointer_panel(main_button):
    """The panel wants the pointer while it shows; Enter or Space presses main_button."""
    return {"type": "PointerPanel", "fields": {"MainButton": ref(main_button, "Button")}}


def dismiss(panel_id):
    return call(panel_id, "PointerPanel", "Dismiss")


def result_panel(id_, name, title, title_color, cash_id, buttons, main_button, active=False):
    return obj(id_, name, [stretch(), image(HUD_OVERLAY), pointer_panel(main_button)], [
        upright(obj(id_ + "Window", "Window", [rect((0, 0), (900, 760)), image(HUD_WINDOW)], [
            label(id_ + "Title", "Title", title, (0, 290), (860, 110), 72, color=title_color),
            label(id_ + "CoinsLabel", "CoinsLabel", "COINS", (-130, 180), (200, 60), 32, "MiddleRight", HUD_DIM),
            label(cash_id, "Cash", "0", (120, 180), (260, 60), 44, "MiddleLeft", GOLD),
            *buttons,
        ]))], active)


def play_panels():
    """The panels of play: the briefing with its objective, the hints and the progress bar."""
    briefing = at_height(obj("briefing", "Briefing", [rect((0, 0), (1040, 96)), image(HUD_PANEL, raycast=False),
                                                      pointer_panel("briefingOk")], [
        label("briefingText", "Text", "", (-65, 0), (880, 90), 28),
        button("briefingOk", "Ok", "OK", (455, 0), (110, 70), [dismiss("briefing")], font=30)], active=False), 0.78)
    hints = upright(obj("hints", "HintsPanel", [rect((0, -40), (1000, 300)), image(HUD_WINDOW), pointer_panel("hintsClose")], [
        label("hintsTitle", "Title", "HINTS", (0, 105), (900, 60), 40, color=GOLD),
        label("hintsText", "Text", "", (0, -20), (920, 170), 30, extra=[{"type": "ControlPrompt"}]),
        button("hintsClose", "Close", "X", (450, 110), (80, 80), [game_call("Close")], BUTTON_DARK, 40),
    ], active=False))
    bar = upright(obj("bar", "FlagFiller", [rect((0, -150), (660, 64)), image(HUD_PANEL, raycast=False),
                                    {"type": "FlagFiller", "fields": {
                                        "Filler": ref("barFill", "Image"), "Computer": ref("barComputer"),
                                        "Flag": ref("barFlag"), "MessageText": ref("barCaption", "Text")}}], [
        obj("barFill", "Fill", [stretch(6), image([0.25, 0.85, 0.35, 0.9], raycast=False, type="Filled",
                                                  fillMethod="Horizontal", fillAmount=0)]),
        obj("barComputer", "ComputerIcon", [rect((-370, 0), (56, 56)), image([0.4, 0.8, 1, 1], raycast=False)],
            active=False),
        obj("barFlag", "FlagIcon", [rect((-370, 0), (56, 56)), image(FLAG_GREEN, raycast=False)], active=False),
        label("barCaption", "Caption", "", (0, 0), (640, 60), 32),
    ], active=False))
    return [briefing, hints, bar]


def panels(pause_extra=()):
    pause = result_panel("pausePanel", "Paused", "PAUSED", TEXT, "pauseCash", [
        button("resume", "Resume", "RESUME", (0, 90), (420, 90), [game_call("Resume")], font=42),
        button("pauseRestart", "Restart", "RESTART", (0, -10), (420, 86), [game_call("Restart")], BUTTON_DARK, FONT),
        button("pauseSettings", "Settings", "SETTINGS", (0, -110), (420, 86),
               [call("settings", "SettingsScreen", "Open")], BUTTON_DARK, FONT),
        button("pauseHome", "Home", "HOME", (0, -210), (420, 86), [game_call("Home")], BUTTON_DARK, FONT),
        *pause_extra,
    ], "resume")
    complete = result_panel("completePanel", "Complete", "MISSION COMPLETE", GOLD, "compCash", [
        button("next", "Next", "NEXT", (0, 50), (420, 100), [game_call("Next")], font=42),
        button("doubleCoins", "DoubleCoins", "+500 COINS (VIDEO)", (0, -70), (420, 90), [game_call("DoubleCoins")],
               BUTTON_GREEN, 30),
        button("completeRestart", "Restart", "RESTART", (-110, -200), (200, 90), [game_call("Restart")], BUTTON_DARK, 30),
        button("completeHome", "Home", "HOME", (110, -200), (200, 90), [game_call("Home")], BUTTON_DARK, 30),
    ], "next")
    failed = result_panel("failedPanel", "Failed", "MISSION FAILED", RED_TEXT, "failCash", [
        button("failedRestart", "Restart", "RESTART", (0, 50), (420, 100), [game_call("Restart")], font=42),
        button("failedHome", "Home", "HOME", (0, -80), (420, 100), [game_call("Home")], BUTTON_DARK, FONT),
    ], "failedRestart")
    return [pause, complete, failed]


def level_canvas(play_extra=(), touch_extra=(), pause_extra=()):
    """The level's canvas: the play panel (with play_extra, and touch_extra among its touch
    controls), the HUD, the map, the pause and result panels, and the menu's settings screen
    over the pause panel (it closes itself)."""
    return canvas([play_panel(play_extra, touch_extra), hud(), map_overlay(), *panels(pause_extra),
                   instance("settings", "menu/SettingsScreen", "Settings", active=False)])
