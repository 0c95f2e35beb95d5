"""The menu's moving and choosing parts: the map buttons of the mission panel, the radio
line that types itself on the home panel, the radar and the intel map beside the home
buttons, the soldier who answers the arrow keys and space, the needle swinging in the
loading circle, and the gun shop's rifle that a mouse or a finger turns."""
from common.palette import BUTTON_DARK, DEFEND_BLUE, DIM, GOLD, MENU_PANEL, MENU_WINDOW, RED_TEXT
from common.scene import model, obj, place, ref
from common.ui import button, image, label, rect, text_component

RADAR = [0.47, 0.9, 0.55, 1]
# The maps a mission can be played on, by build index.
MAPS = [("envOutpost", "Outpost", "OUTPOST", 1), ("envHarbour", "Harbour", "HARBOUR", 2)]


def environment_buttons(y):
    """Pressed after a mission, a map button plays that mission on its map instead."""
    buttons = [label("envLabel", "MapLabel", "MAP", (-330, y), (120, 60), 32, "MiddleRight", DIM)]
    for k, (id_, name, caption, index) in enumerate(MAPS):
        b = button(id_, name, caption, (-140 + 240 * k, y), (220, 70), [], BUTTON_DARK, 30)
        b["components"].append({"type": "EnvironmentSelection", "fields": {"SelectEnvironment": index}})
        buttons.append(b)
    return buttons


def radio_line():
    """The typewriter: its sentence is its own, appended to the empty text."""
    return [label("radioLabel", "RadioLabel", "RADIO", (-480, -470), (140, 44), 26, "MiddleRight", GOLD),
            label("radioText", "RadioText", "", (20, -470), (840, 44), 26, "MiddleLeft", DIM,
                  extra=[{"type": "autotext"}])]


def radar():
    """A radar scope behind the home buttons, its sweep turning."""
    return obj("homeRadar", "Radar", [rect((660, 100), (300, 300)), image([0.05, 0.2, 0.1, 0.6], raycast=False,
                                                                          sprite="Circle")], [
        obj("homeRadarRing", "Ring", [rect((0, 0), (300, 300)), image([0.47, 0.9, 0.55, 0.5], raycast=False,
                                                                      sprite="Ring")]),
        obj("homeRadarSweep", "Sweep", [rect((0, 0), (4, 150), pivot=(0.5, 0)), image(RADAR, raycast=False),
                                        {"type": "Radar"}])])


def intel_map():
    """A map of the next operation: the squad in blue, the targets in red, and the button
    that hides both groups or shows them again."""
    blue = [(-90, -60), (-60, -80), (-110, -95)]
    red = [(60, 70), (100, 30), (20, 100), (110, 95)]

    def marks(id_, points, color, size):
        return [obj(f"{id_}{k}", f"Mark{k}", [rect(p, (size, size)), image(color, raycast=False, sprite="Circle")])
                for k, p in enumerate(points)]

    return obj("intel", "Intel", [rect((-660, 100), (360, 300)), image(MENU_WINDOW, raycast=False)], [
        label("intelTitle", "Title", "INTEL", (0, 125), (300, 40), 26, color=GOLD),
        obj("intelBlue", "Squad", [rect((0, 0), (360, 300)), image([0, 0, 0, 0], raycast=False)],
            marks("intelBlue", blue, DEFEND_BLUE, 26)),
        obj("intelRed", "Targets", [rect((0, 0), (360, 300)), image([0, 0, 0, 0], raycast=False)],
            marks("intelRed", red, RED_TEXT, 22)),
        obj("intelToggle", "ToggleTargets", [
            rect((0, -185), (300, 60)), image(BUTTON_DARK),
            {"type": "Button", "fields": {"onClick": [
                {"target": ref("intelToggle"), "component": "DisableTargets", "method": "Click"}]}},
            {"type": "DisableTargets", "fields": {"TargetBlue": ref("intelBlue", "Image"),
                                                 "TargetRed": ref("intelRed", "Image")}}],
            [obj("intelToggleLabel", "Label", [rect((0, 0), (300, 60)), text_component("Disable targets", 26)])])])


def soldier():
    """A figure by the play button: up stands it at ease, space raises its arms, down
    knocks it over (each state eases the figure into its pose)."""
    white = [1, 1, 1, 1]

    def pose(state, turn):
        return {"type": "StatePose", "fields": {"animator": ref("homeSoldier", "Animator"), "state": state,
                                                "turnBy": [0, 0, turn]}}

    arms = [obj(f"homeSoldierArm{k}", "Arm", [rect((side * 34, 40), (16, 70), pivot=(0.5, 1)),
                                              image(white, raycast=False, sprite="SoldierArm"), pose("anim_open", -side * 150)])
            for k, side in enumerate((-1, 1))]
    return obj("homeSoldier", "Soldier", [
        rect((400, 30), (100, 220), pivot=(0.5, 0)),
        {"type": "Animator", "fields": {
            "states": [{"name": "anim_idle", "length": 1, "loop": True},
                       {"name": "anim_open", "length": 0.4, "loop": False},
                       {"name": "anim_fall", "length": 0.5, "loop": False}],
            "transitions": [{"from": "anim_open", "to": "anim_idle"}],
            "defaultState": "anim_idle"}},
        {"type": "MainScript"}], [
        obj("homeSoldierFigure", "Figure", [rect((0, 110), (100, 220)), pose("anim_fall", -90)], [
            obj("homeSoldierHead", "Head", [rect((0, 80), (44, 44)), image(white, raycast=False,
                                                                          sprite="SoldierHead")]),
            obj("homeSoldierBody", "Body", [rect((0, 10), (60, 100)), image(white, raycast=False, sprite="SoldierTorso")]),
            obj("homeSoldierLegs", "Legs", [rect((0, -70), (50, 80)), image(white, raycast=False, sprite="SoldierLegs")]),
            *arms])])


def loading_needle():
    """A needle in the loading circle, swinging this way and that while the level loads."""
    return obj("loadingNeedle", "Needle", [rect((0, 100), (12, 90), pivot=(0.5, 0)), image(GOLD, raycast=False),
                                           {"type": "RotateUI"}])


def gun_preview():
    """The gun shop's rifle on its turntable, right of the shop's gun display: held down,
    a mouse or a finger turns it. The camera clears to the panels' own colour, and the shop
    panel alone lets it through."""
    return [
        obj("menuCamera", "MenuCamera", [{"type": "Camera", "fields": {"clearFlags": "SolidColor",
                                                                     "backgroundColor": MENU_PANEL}}],
            tag="MainCamera"),
        obj("menuLight", "MenuLight", [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.2}}],
            transform=place(rotation=[40, -30, 0])),
        obj("gunPreview", "GunPreview", [{"type": "MouseLookCustom", "fields": {
            "axes": "MouseX", "sensitivityX": 6, "clickToRotate": True}}],
            [obj("gunPreviewModel", "Model", [model("Rifle_World")], transform=place(scale=[2, 2, 2]))],
            transform=place([3.6, 0.75, 4.5], [0, 60, 0], [1.0, 1.0, 1.0])),
    ]
