#!/usr/bin/env python3
"""Writes the menu scene (scenes/MainMenu.json), laid out for a 1920x1080 canvas, and the
settings screen that the menu and every level share (prefabs/menu/SettingsScreen.json).
The files are what the game loads; this script is how they are made, so the 29 mission
buttons and six guns stay consistent when the content changes. Regenerate with `make assets`.

    python3 assets/menu/make_main_menu.py [OUT_DIR]     (OUT_DIR defaults to assets/)
"""
import math
import os
import sys

if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

from common import jsonfile, sounds, sources  # noqa: E402
from common.palette import (BUTTON, BUTTON_DARK, DIM, GOLD, MENU_ERROR, MENU_PANEL,  # noqa: E402
                            MENU_WINDOW, OVERLAY, TEXT)
from common.scene import call, instance, obj, ref  # noqa: E402
from common.ui import canvas, image, label, rect, stretch, text_component  # noqa: E402
from levels import hud, missions  # noqa: E402
from menu import lively  # noqa: E402

OWNED_FOLDERS = ["prefabs/menu"]

WHITE = [1, 1, 1, 1]
GREEN = [0.35, 0.85, 0.45, 1]
ROUNDED = "UISprite"  # the built-in rounded panel


# --- Building blocks -----------------------------------------------------------------------
def menu_click(command):
    return call("menu", "MainMenuManager", "MenuButtonClick", command)


def gun_click(command):
    return call("gunShop", "GunSelection", "GunSelBtn", command)


def button_component(on_click, focus_first=False, on_select=None, target=None):
    fields = {"onClick": on_click}
    if target:
        fields["targetGraphic"] = ref(target, "Image")
    if focus_first:
        fields["focusFirst"] = True
    if on_select:
        fields["onSelect"] = on_select
    return {"type": "Button", "fields": fields}


def picture(color, raycast=True, sprite=None, **extra):
    """An image, with a sprite when one is given."""
    return image(color, raycast, **({"sprite": sprite} if sprite else {}), **extra)


# Escape, a gamepad's B and a phone's back key press the reachable button marked so.
CANCEL = {"type": "CancelButton"}


def button(id_, name, caption, pos, size, on_click, color=BUTTON, font=34, active=True, children=(), focus_first=False,
           cancel=False, anchor=None):
    caption_label = obj(id_ + "Label", "Label", [stretch(), text_component(caption, font)])
    components = [rect(pos, size, anchor), image(color, sprite=ROUNDED), button_component(on_click, focus_first)]
    if cancel:
        components.append(CANCEL)
    return obj(id_, name, components, [caption_label, *children], active)


def back_button(id_, caption="BACK", name="Back"):
    return button(id_, name, caption, (110, -60), (180, 80), [menu_click("BackClick")], BUTTON_DARK, 30, cancel=True,
                  anchor=(0, 1))


def icon(id_, name, sprite, pos, size, color=WHITE, active=True, anchor=None):
    return obj(id_, name, [rect(pos, size, anchor), image(color, raycast=False, sprite=sprite, preserveAspect=True)],
               active=active)


def panel(id_, name, children, active=False, color=MENU_PANEL):
    return obj(id_, name, [stretch(), image(color)], children, active)


def slider(id_, name, pos, size, value, on_change=None, interactable=True, low=None, high=None, whole=False, knob=False,
           extra=()):
    fields = {"value": value, "handleRect": ref(id_ + "Handle", "RectTransform"),
              "fillRect": ref(id_ + "Fill", "RectTransform")}
    if low is not None:
        fields["minValue"] = low
        fields["maxValue"] = high
    if whole:
        fields["wholeNumbers"] = True
    if on_change is not None:
        fields["onValueChanged"] = on_change
    if not interactable:
        fields["interactable"] = False
    handle_size = (40 if knob else 28) if interactable else 0
    handle = picture(TEXT, interactable, "Knob" if knob else None, **({"preserveAspect": True} if knob else {}))
    return obj(id_, name, [rect(pos, size), picture(BUTTON_DARK, sprite=ROUNDED if knob else None),
                           {"type": "Slider", "fields": fields}, *extra], [
        obj(id_ + "FillArea", "Fill Area", [rect((0, 0), (-handle_size, 0), (0, 0), (1, 1))], [
            obj(id_ + "Fill", "Fill", [rect((0, 0), (0, 0)), picture(BUTTON, False, ROUNDED if knob else None)])]),
        obj(id_ + "SlideArea", "Handle Slide Area", [rect((0, 0), (-handle_size, 0), (0, 0), (1, 1))], [
            obj(id_ + "Handle", "Handle", [rect((0, 0), (handle_size, handle_size if knob else 12)), handle],
                active=interactable)]),
    ])


# --- Content -------------------------------------------------------------------------------
MISSION_COUNT = missions.LEVEL_COUNT
GUN_COUNT = 6

# Each mission's description and award come from the level scenes' mission table, so the
# menu promises what the level asks.

MISSIONS = [row["menuBrief"] for row in missions.MISSIONS]
# Each mission's tile shows its map and what it asks.
MAP_OF_MISSION = ["Map_Training"] + ["Map_Outpost"] * 8 + ["Map_Harbour"] * (MISSION_COUNT - 9)
KIND_ICONS = {"kill": "Mission_Kill", "headshot": "Mission_HeadShot", "timed": "Mission_Timed",
              "dispose": "Mission_Dispose", "plant": "Mission_Plant", "defend": "Mission_Defend",
              "defend-capture": "Mission_Defend", "two-stage": "Mission_Capture"}
KINDS = ["Mission_Capture"] + [KIND_ICONS[row["kind"]] for row in missions.MISSIONS[1:]]
assert len(MISSIONS) == MISSION_COUNT
AWARDS = [row["award"] for row in missions.MISSIONS]


def kit_weapons():
    """The shop's guns are the kit player's weapons at positions 2 to 7 of its list."""
    player = sources.kit_prefab("Player")
    weapons = player["root"]["children"][0]["children"][0]["children"][0]["children"]
    return [w["components"][0]["fields"] for w in weapons[2:]]


# A player who completes the missions in order can buy the next gun after missions 5, 10,
# 14, 19 and 23, one every four or five: each price is what the missions since the last
# purchase paid, rounded down to 50 coins.
BUY_AFTER = [0, 5, 10, 14, 19, 23]
PRICES = [0] + [sum(AWARDS[BUY_AFTER[g - 1]:BUY_AFTER[g]]) // 50 * 50 for g in range(1, GUN_COUNT)]
for g in range(1, GUN_COUNT):
    coins = sum(AWARDS[:BUY_AFTER[g]]) - sum(PRICES[:g])
    assert PRICES[g] <= coins < PRICES[g] + AWARDS[BUY_AFTER[g] - 1], (g, coins, PRICES)


def gun_row(g, weapon):
    """Name, price, damage, accuracy and range ratings (0 to 1) and the damage text, from the
    kit's own numbers: damage as the mean of a shot's damage and a second's (so a slow
    heavy hitter and a fast sprayer both rate well), accuracy from the aimed spread, range
    as how far the aimed spread still lands on a body (0.5 m across)."""
    damage = weapon.get("damage", 20) * weapon.get("pellets", 1)
    per_second = damage * weapon.get("fireRate", 8)
    aim_spread = weapon.get("aimSpread", 0.4)
    reach = min(weapon.get("range", 300), 0.5 / math.tan(math.radians(aim_spread)) if aim_spread > 0 else 1e9)
    ratings = [min(1.0, math.sqrt(damage * per_second) / 110), max(0.1, 1 - aim_spread / 4),
               max(0.1, min(1.0, reach / 100))]
    pellets = f" x {weapon['pellets']}" if weapon.get("pellets", 1) > 1 else ""
    text = f"DAMAGE {weapon.get('damage', 20):g}{pellets}  |  {weapon.get('fireRate', 8):g} SHOTS/S"
    return (weapon["displayName"].upper(), PRICES[g], *[round(r, 2) for r in ratings], text, "Gun_" + weapon["displayName"])


GUNS = [gun_row(g, w) for g, w in enumerate(kit_weapons())]
assert len(GUNS) == GUN_COUNT


# --- Panels --------------------------------------------------------------------------------
# The outpost rendered from our models, 2:1: the canvas's full height, and wide enough to
# cover every canvas from 4:3 (1660x1250 units) to a wide phone (2120x980 units), so it
# is never drawn more than an eighth out of its shape.
BACKDROP_WIDTH = 2200
# Behind panels full of text, the backdrop only darkly.
MENU_BACKDROP_DIM = [0.17, 0.18, 0.21, 1]


def backdrop(id_, color):
    return obj(id_, "Backdrop", [rect((0, 0), (BACKDROP_WIDTH, 0), (0.5, 0), (0.5, 1)),
                                 image(color, raycast=False, sprite="MenuBackdrop")])


def to_edge(node, side):
    """Holds a node laid out on the 1920-unit-wide reference canvas to the screen's left
    (side -1) or right (side 1) edge, so a narrower screen keeps it whole."""
    fields = next(c for c in node["components"] if c["type"] == "RectTransform")["fields"]
    fields["anchorMin"] = fields["anchorMax"] = [0 if side < 0 else 1, 0.5]
    fields["anchoredPosition"] = [fields["anchoredPosition"][0] - side * 960, fields["anchoredPosition"][1]]
    return node


def home_panel():
    return panel("home", "Home", [
        backdrop("homeBackdrop", WHITE),
        # Dimmed all over, and more towards the bottom where the small buttons are, so text reads.
        obj("homeVeil", "Veil", [stretch(), image([0.04, 0.05, 0.07, 0.35], raycast=False)], [
            obj("homeVeilLow", "Low", [stretch(), image([0.04, 0.05, 0.07, 0.6], raycast=False, sprite="Veil")])]),
        label("homeTitle", "Title", "STRIKEPOINT", (0, 330), (1200, 160), 110, color=GOLD),
        button("homePlay", "Play", "PLAY", (0, 90), (460, 120), [menu_click("Start")], font=48, focus_first=True),
        button("homeGuns", "Guns", "GUNS", (0, -50), (460, 100), [menu_click("PlayGunSel")], BUTTON_DARK),
        button("homeSettings", "Settings", "SETTINGS", (0, -170), (460, 100),
               [call("menu", "MainMenuManager", "ToggleMenus", ref("home")),
                call("menu", "MainMenuManager", "ToggleMenus", ref("settings"))], BUTTON_DARK),
        to_edge(button("homeDaily", "DailyReward", "DAILY REWARD", (-680, -300), (360, 100),
                       [call("daily", "RewardSystem", "DRPToggle")]), -1),
        to_edge(label("timeLeftDRS", "TimeLeftDRS", "NEXT AWARD IN : 00:00:00", (-680, -390), (520, 50), 26, color=DIM), -1),
        to_edge(button("homeMoreGames", "MoreGames", "MORE GAMES", (680, -300), (360, 90), [menu_click("MoreGames")],
                       BUTTON_DARK, 30), 1),
        to_edge(button("homeRateUs", "RateUs", "RATE US", (680, -410), (360, 90), [menu_click("RateUs")], BUTTON_DARK, 30), 1),
        back_button("homeExit", "EXIT", "Exit"),
        *lively.radio_line(), to_edge(lively.radar(), 1), to_edge(lively.intel_map(), -1), to_edge(lively.soldier(), 1),
    ], active=True)


def settings_panel():
    """The shared settings screen; here its Back and its volume sliders are the menu's own."""
    return instance("settings", "menu/SettingsScreen", "Settings", active=False, overrides=[
        # The menu's settings lie over the outpost as its mission list does; a level's over the level.
        {"path": "Backdrop", "component": "RectTransform", "fields": {
            "anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "sizeDelta": [BACKDROP_WIDTH, 0]}},
        {"path": "Backdrop", "component": "Image", "fields": {"sprite": "MenuBackdrop", "color": MENU_BACKDROP_DIM}},
        {"path": "Back", "component": "Button", "fields": {"onClick": [menu_click("BackClick")]}},
        {"path": "SoundSlider", "component": "Slider", "fields": {
            "onValueChanged": [call("menu", "MainMenuManager", "SoundSetting")]}},
        {"path": "MusicSlider", "component": "Slider", "fields": {
            "onValueChanged": [call("menu", "MainMenuManager", "MusicSetting")]}},
    ])


def without_level_calls(node):
    """A copy of a level's objects whose buttons call nothing of the level (which the menu lacks)."""
    if isinstance(node, list):
        return [without_level_calls(n) for n in node if not (isinstance(n, dict) and n.get("target") == ref("game"))]
    if isinstance(node, dict):
        return {k: without_level_calls(v) for k, v in node.items()}
    return node


def touch_preview():
    """The level's own on-screen controls over a picture of a level, for the touch layout
    editor to open in the menu."""
    controls = without_level_calls(hud.touch_layout_panel())
    # The picture lies under the controls, inside their branch: the editor shows that branch alone.
    picture = backdrop("touchPreviewBackdrop", [0.75, 0.75, 0.75, 1])
    controls["children"] = [picture] + [c for c in controls["children"] if c["name"] not in ("Pause", "Hints")]
    return obj("touchPreview", "TouchPreview", [stretch()], [controls], active=False)


def gun_panel():
    displays = [icon(f"gun{g}", f"Gun{g}", GUNS[g][6], (0, 0), (600, 240), active=(g == 0)) for g in range(GUN_COUNT)]
    tabs = []
    for g in range(GUN_COUNT):
        # The marker of the last tab pressed stays as the shop keeps it; what shows is the
        # tab of the gun on display, however it was reached.
        marker = obj(f"selector{g}", "Selected", [stretch()], active=(g == 0))
        viewing = obj(f"tab{g}", "Viewing", [stretch(-6), image(GOLD, raycast=False, sprite=ROUNDED)], active=(g == 0))
        tabs.append(obj(f"select{g}", f"Select{g}", [
            rect((-375 + 150 * g, -350), (120, 80)), image(BUTTON_DARK, sprite=ROUNDED),
            button_component([call("gunShop", "GunSelection", "SelectGun", g)], target=f"select{g}Back")],
            [viewing, marker, obj(f"select{g}Back", "Back", [stretch(4), image(BUTTON_DARK, raycast=False, sprite=ROUNDED)]),
             obj(f"select{g}Label", "Label", [stretch(), text_component(str(g + 1), 34)])]))
    not_enough = obj("notEnoughCoins", "NotEnoughCoins", [stretch(), image(OVERLAY)], [
        obj("notEnoughWindow", "Window", [rect((0, 0), (900, 460)), image(MENU_WINDOW, sprite=ROUNDED)], [
            label("notEnoughText", "Text", "NOT ENOUGH COINS", (0, 150), (800, 80), 50, color=GOLD),
            label("coinsMissing", "Missing", "", (0, 75), (800, 50), 32),
            label("notEnoughHint", "Hint", "Watch a video to get 1000 coins?", (0, 15), (800, 60), 30, color=DIM),
            button("watchVideo", "WatchVideo", "WATCH VIDEO", (-200, -130), (340, 100),
                   [call("gunShop", "GunSelection", "Get1000Coins"), gun_click("NoThanks")], focus_first=True),
            button("noThanks", "NoThanks", "NO THANKS", (200, -130), (340, 100), [gun_click("NoThanks")],
                   BUTTON_DARK, cancel=True),
        ]),
    ], active=False)
    ratings = []
    for row, (name, key) in enumerate([("DAMAGE", "damage"), ("ACCURACY", "accuracy"), ("RANGE", "range")]):
        y = -110 - 60 * row
        ratings.append(label(f"{key}Label", f"{name.title()}Label", name, (-600, y), (240, 50), 28, "MiddleRight"))
        ratings.append(slider(f"{key}Slider", f"{name.title()}Slider", (-270, y), (380, 26), GUNS[0][2 + row],
                              interactable=False))
    return panel("guns", "Guns", [
        label("gunShopTitle", "Title", "GUN SHOP", (0, 430), (800, 100), 72, color=GOLD),
        label("gunTitle", "GunTitle", GUNS[0][0], (0, 320), (900, 80), 50),
        obj("gunDisplays", "GunDisplays", [rect((0, 120), (640, 280))], displays),
        button("gunPrev", "Prev", "<", (-480, 120), (120, 120), [gun_click("Prev")], BUTTON_DARK, 60),
        button("gunNext", "Next", ">", (480, 120), (120, 120), [gun_click("Next")], BUTTON_DARK, 60),
        *ratings,
        label("gunPriceLabel", "PriceLabel", "PRICE", (250, -110), (180, 50), 28, "MiddleRight"),
        icon("gunPriceCoin", "PriceCoin", "Coin", (375, -110), (48, 48)),
        label("gunPrice", "GunPrice", str(GUNS[0][1]), (520, -110), (220, 50), 36, "MiddleLeft", GOLD),
        label("gunStatus", "GunStatus", "EQUIPPED", (400, -110), (440, 56), 40, "MiddleCenter", GREEN),
        label("gunShortfall", "GunShortfall", "", (400, -165), (440, 44), 28, "MiddleCenter", MENU_ERROR),
        obj("selectorBar", "Selectors", [rect((0, 0), (0, 0))], tabs),
        button("gunPlay", "PlayBtn", "PLAY", (660, -250), (320, 100),
               [gun_click("GunSel"), menu_click("PlayMissionSel")], font=44, focus_first=True),
        button("gunBuy", "BuyBtn", "BUY", (660, -250), (320, 100), [gun_click("Buy")], font=44, active=False,
               focus_first=True),
        button("freeCoins", "FreeCoins", "FREE 1000 COINS", (660, -380), (320, 90),
               [call("gunShop", "GunSelection", "Get1000Coins")], BUTTON_DARK, 28),
        back_button("gunsBack"),
        not_enough,
    ], color=[0, 0, 0, 0])  # see-through: the rifle preview behind it shows


def mission_tile(i):
    """A mission's button: its map, its number and what it asks; a lock while locked. The
    label stays the third child, where the menu writes LEVEL 05 or LOCKED."""
    number = f"{i + 1:02d}"
    return obj(f"mission{i}", f"Mission{number}", [
        rect((0, 0), (200, 200)), image(BUTTON_DARK, sprite=ROUNDED),
        button_component([call("menu", "MainMenuManager", "MissionSelection", i)],
                         on_select=[call("menu", "MainMenuManager", "MissionSelection", i)], target=f"mission{i}Back")], [
        obj(f"missionSel{i}", "Selected", [stretch(-8), image(GOLD, raycast=False, sprite=ROUNDED)], active=False),
        obj(f"mission{i}Back", "Back", [stretch(), image(BUTTON_DARK, raycast=False, sprite=ROUNDED)]),
        obj(f"mission{i}Label", "Label", [rect((0, -72), (190, 44)), text_component("LOCKED", 26)]),
        icon(f"mission{i}Map", "Map", MAP_OF_MISSION[i], (0, 22), (184, 104)),
        obj(f"mission{i}Number", "Number", [rect((-58, 50), (64, 44)), image([0, 0, 0, 0.55], raycast=False,
                                                                              sprite=ROUNDED)],
            [obj(f"mission{i}NumberText", "Text", [stretch(), text_component(number, 30, color=GOLD)])]),
        obj(f"mission{i}Kind", "Kind", [rect((64, 50), (48, 44)), image([0, 0, 0, 0.55], raycast=False, sprite=ROUNDED)],
            [icon(f"mission{i}KindIcon", "Icon", KINDS[i], (0, 0), (34, 34))]),
        obj(f"mission{i}Lock", "Lock", [stretch(), image([0.02, 0.03, 0.05, 0.6], raycast=False, sprite=ROUNDED)],
            [icon(f"mission{i}LockIcon", "Icon", "Lock", (0, 20), (96, 96))], active=i > 0),
    ])


def mission_panel():
    mission_guns = [icon(f"missionGun{g}", f"Gun{g}", GUNS[g][6], (0, 0), (400, 160), active=(g == 0))
                    for g in range(GUN_COUNT)]
    scroll = obj("missionList", "MissionList", [
        # 1700 units across on the reference canvas, the screen's width less margins on a narrower one.
        rect((0, 250), (-220, 240), (0, 0.5), (1, 0.5)), image(MENU_WINDOW, sprite=ROUNDED),
        {"type": "ScrollRect", "fields": {"content": ref("missionContent", "RectTransform"),
                                          "viewport": ref("missionViewport", "RectTransform"),
                                          "horizontal": True, "vertical": False,
                                          # a wheel notch moves the list on by one tile and its gap
                                          "scrollSensitivity": 220}}], [
        obj("missionViewport", "Viewport", [stretch(), {"type": "RectMask2D"}], [
            obj("missionContent", "Content", [
                rect((0, 0), (0, 240), (0, 0.5), (0, 0.5), (0, 0.5)),
                {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "paddingLeft": 20, "paddingRight": 20,
                                                             "paddingTop": 20, "paddingBottom": 20,
                                                             "fitContentSize": True}}],
                [mission_tile(i) for i in range(MISSION_COUNT)])])])
    return panel("missions", "Missions", [
        backdrop("missionsBackdrop", MENU_BACKDROP_DIM),
        label("missionsTitle", "Title", "SELECT MISSION", (0, 450), (900, 90), 64, color=GOLD),
        scroll,
        *[to_edge(node, -1) for node in [
            label("missionTitle", "MissionTitle", "MISSION 1", (-430, 60), (900, 80), 50, "MiddleLeft", GOLD),
            label("missionDesc", "MissionDesc", "", (-430, -70), (900, 170), 32, "UpperLeft"),
            label("awardLabel", "AwardLabel", "AWARD", (-780, -210), (200, 60), 32, "MiddleLeft", DIM),
            icon("awardCoin", "AwardCoin", "Coin", (-655, -210), (50, 50)),
            label("missionCash", "MissionCash", str(AWARDS[0]), (-500, -210), (240, 60), 40, "MiddleLeft", GOLD)]],
        *[to_edge(node, 1) for node in [
            obj("missionGuns", "MissionGuns", [rect((520, 20), (400, 170))], mission_guns),
            label("missionGun", "MissionGun", GUNS[0][0], (520, -100), (500, 60), 36),
            label("missionDamage", "MissionDamage", GUNS[0][5], (520, -160), (500, 50), 30, color=DIM)]],
        obj("messageBox", "MessageBox", [rect((0, -300), (1000, 60)),
                                         text_component("", 34, color=MENU_ERROR)], active=False),
        *lively.environment_buttons(-210),
        to_edge(button("missionPlay", "PlayBtn", "PLAY", (660, -420), (320, 100), [menu_click("PlayGunSel")], font=44), 1),
        back_button("missionsBack"),
    ])


def loading_panel():
    return panel("loading", "Loading", [
        backdrop("loadingBackdrop", [0.4, 0.4, 0.44, 1]),
        # The art's ring and bar, each over its dark back; the bar at its picture's shape.
        obj("loadingCircleBack", "LoadingCircleBack", [rect((0, 100), (260, 260)),
                                                       image(WHITE, raycast=False, sprite="LoadingCircleBack")]),
        obj("loadingCircle", "LoadingCircle", [
            rect((0, 100), (260, 260)),
            image(WHITE, raycast=False, sprite="LoadingCircle", type="Filled", fillMethod="Radial360", fillAmount=0)]),
        obj("loadingBarBack", "LoadingBarBack", [rect((0, -140), (760, 72)),
                                                 image(WHITE, raycast=False, sprite="LoadingBarBack")]),
        obj("loadingBar", "LoadingBar", [
            rect((0, -140), (760, 72)),
            image(WHITE, raycast=False, sprite="LoadingBar", type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        label("loadingText", "LoadingText", "00%", (0, -240), (300, 70), 44),
        label("loadingTip", "Tip", "LOADING MISSION...", (0, -320), (900, 60), 32, color=DIM),
        lively.loading_needle(),
    ])


def quit_panel():
    return panel("quit", "Quit", [
        backdrop("quitBackdrop", MENU_BACKDROP_DIM),
        label("quitText", "Text", "DO YOU WANT TO QUIT?", (0, 120), (1200, 100), 60),
        button("quitYes", "Yes", "YES", (-220, -80), (320, 110), [menu_click("Yes")], BUTTON_DARK, 44),
        button("quitNo", "No", "NO", (220, -80), (320, 110), [menu_click("No")], font=44, focus_first=True,
               cancel=True),
    ])


def top_bar():
    # After the panels and the daily reward, so the balance and its changes show above them.
    return obj("topBar", "TopBar", [rect((-200, -60), (360, 80), (1, 1))], [
        icon("coinIcon", "CoinIcon", "Coin", (-140, 0), (64, 64)),
        obj("totalCash", "TotalCash", [rect((40, 0), (280, 70)), text_component("0", 44, "MiddleLeft", GOLD)]),
        obj("coinChange", "CoinChange", [rect((40, -70), (280, 60)), text_component("", 40, "MiddleLeft", GOLD),
                                         {"type": "Animation", "fields": {"clip": "CoinRise",
                                                                          "clips": [{"name": "CoinRise", "length": 1.4}]}},
                                         {"type": "CoinPopup", "fields": {"Amount": ref("coinChange", "Text"),
                                                                          "Sound": ref("coinSource", "AudioSource")}}],
            active=False),
    ])


def notice():
    return obj("notice", "Notice", [rect((0, 60), (1100, 80), (0.5, 0)), image([0.05, 0.06, 0.08, 0.92],
                                                                               raycast=False, sprite=ROUNDED)], [
        obj("noticeText", "Text", [stretch(), text_component("", 34, color=MENU_ERROR)])], active=False)


def daily_panel():
    days = []
    for d in range(4):
        days.append(obj(f"day{d}", f"Day{d + 1}", [
            rect((-420 + 280 * d, 90), (240, 220)), image(BUTTON_DARK, sprite=ROUNDED),
            {"type": "Button", "fields": {"targetGraphic": ref(f"day{d}Back", "Image")}}], [
            obj(f"day{d}Today", "Today", [stretch(-8), image(GOLD, raycast=False, sprite=ROUNDED)], active=False),
            obj(f"day{d}Back", "Back", [stretch(), image(BUTTON_DARK, raycast=False, sprite=ROUNDED)]),
            obj(f"day{d}Label", "Label", [rect((0, 70), (220, 50)), text_component(f"DAY {d + 1}", 34)]),
            icon(f"day{d}Coin", "Coin", "Coin", (0, 5), (70, 70)),
            obj(f"rewardText{d + 1}", "Amount", [rect((0, -65), (220, 60)),
                                                 text_component(str(100 * (d + 1)), 40, color=GOLD)]),
            obj(f"day{d}Check", "Claimed", [stretch(), image([0.05, 0.25, 0.1, 0.55], raycast=False, sprite=ROUNDED)],
                [icon(f"day{d}CheckIcon", "Icon", "Checkmark", (0, 5), (110, 110), GREEN)], active=False),
        ]))
    return obj("dailyRewardPanel", "DailyRewardPanel", [stretch(), image(OVERLAY)], [
        obj("dailyWindow", "Window", [rect((0, 0), (1300, 760)), image(MENU_WINDOW, sprite=ROUNDED)], [
            label("dailyTitle", "Title", "DAILY REWARD", (0, 300), (900, 100), 64, color=GOLD),
            *days,
            obj("claimButton", "ClaimButton", [
                rect((-150, -180), (380, 110)), image(WHITE, sprite="DailyClaim"),
                button_component([call("daily", "RewardSystem", "giveTimePrize", 0)], focus_first=True)],
                [obj("claimLabel", "Label", [rect((30, 0), (300, 110)), text_component("CLAIM", 40)])]),
            label("timeLeftCaption", "TimeLeftCaption", "NEXT CLAIM IN", (210, -155), (300, 40), 26, "MiddleLeft",
                  DIM),
            label("timeLeft", "TimeLeft", "00:00:00", (210, -200), (300, 60), 44, "MiddleLeft"),
            button("dailyClose", "Close", "X", (580, 310), (90, 90), [call("daily", "RewardSystem", "close")],
                   BUTTON_DARK, 44, cancel=True),
        ]),
    ], active=False)


# --- The settings screen ---------------------------------------------------------------------
# One prefab, menu/SettingsScreen: the menu's panel 1 and, in every level, the pause panel's
# settings. Its Back closes it; the menu's instance sends the menu's Back instead.
# The screen opens on its first tab, where the volumes are.
SETTINGS_TABS = ["GENERAL", "CONTROLS", "BINDINGS", "TOUCH", "ACCESSIBILITY"]
ROW_HEIGHT = 64
LABEL_X, WIDGET_X, VALUE_X = -430, 170, 560


def screen_call(method, argument=None):
    return call("settingsScreen", "SettingsScreen", method, argument)


def widget_call(id_, method, argument=None, pass_value=False):
    c = call(id_, "SettingWidget", method, argument)
    if pass_value:
        c["passEventValue"] = True
    return c


def row_label(id_, caption, y):
    return label(id_ + "Label", caption_name(id_) + "Label", caption, (LABEL_X, y), (620, 56), 32, "MiddleRight")


def value_text(id_, y):
    return label(id_ + "Value", caption_name(id_) + "Value", "", (VALUE_X, y), (180, 56), 32, "MiddleLeft", GOLD)


def caption_name(id_):
    return id_[0].upper() + id_[1:]


def setting_widget(id_, key, fmt="", values=None, captions=None):
    fields = {"Key": key, "Value": ref(id_ + "Value", "Text"), "Format": fmt}
    if values:
        fields["Values"] = values
        fields["Captions"] = captions
    return {"type": "SettingWidget", "fields": fields}


def setting_slider(id_, caption, key, y, low, high, fmt, whole=False):
    return [row_label(id_, caption, y),
            slider(id_, caption_name(id_), (WIDGET_X, y), (560, 30), low, [widget_call(id_, "SliderMoved", pass_value=True)],
                   low=low, high=high, whole=whole, knob=True, extra=[setting_widget(id_, key, fmt)]),
            value_text(id_, y)]


def switch(id_, name, pos, on_change, extra=()):
    """An on/off switch: a track with a lit knob at its right end while on, a dim one at its left while off."""
    return obj(id_, name, [rect(pos, (140, 56)), image(BUTTON_DARK, sprite=ROUNDED),
                           {"type": "Toggle", "fields": {"isOn": False, "graphic": ref(id_ + "On", "Image"),
                                                         "offGraphic": ref(id_ + "Off", "Image"),
                                                         "onValueChanged": on_change}}, *extra], [
        obj(id_ + "Off", "Off", [rect((-35, 0), (62, 44)), image(DIM, raycast=False, sprite=ROUNDED)]),
        obj(id_ + "On", "On", [rect((35, 0), (62, 44)), image(GOLD, raycast=False, sprite=ROUNDED)])])


def setting_toggle(id_, caption, key, y):
    return [row_label(id_, caption, y),
            switch(id_, caption_name(id_), (WIDGET_X - 210, y), [widget_call(id_, "Toggled", pass_value=True)],
                   [setting_widget(id_, key, "onoff")]),
            value_text(id_, y)]


def setting_choice(id_, caption, key, y, values=None, captions=None):
    """Arrow buttons stepping through the setting's choices, the choice between them."""
    return [row_label(id_, caption, y),
            obj(id_, caption_name(id_), [rect((WIDGET_X, y), (560, 56)), setting_widget(id_, key, "caption", values, captions)], [
                button(id_ + "Prev", "Prev", "<", (-240, 0), (80, 56), [widget_call(id_, "Step", -1)], BUTTON_DARK, 36),
                button(id_ + "Next", "Next", ">", (240, 0), (80, 56), [widget_call(id_, "Step", 1)], BUTTON_DARK, 36),
                label(id_ + "Value", "Value", "", (0, 0), (380, 56), 32, color=GOLD)])]


def rows(first_y, *builders):
    out = []
    for n, build in enumerate(builders):
        out += build(first_y - n * ROW_HEIGHT)
    return out


def controls_page():
    return obj("controlsPage", "ControlsPage", [stretch()], rows(
        250,
        lambda y: setting_slider("lookSensitivity", "LOOK SENSITIVITY", "lookSensitivity", y, 0.1, 5, "times"),
        lambda y: setting_slider("aimSensitivity", "AIMING SENSITIVITY", "aimSensitivity", y, 0.1, 3, "times"),
        lambda y: setting_toggle("invertY", "INVERT Y", "invertY", y),
        lambda y: setting_slider("fieldOfView", "FIELD OF VIEW", "fieldOfView", y, 60, 100, "degrees", whole=True),
        lambda y: setting_toggle("viewBob", "VIEW BOB", "viewBob", y),
        lambda y: setting_slider("screenShake", "SCREEN SHAKE", "screenShake", y, 0, 1, "percent"),
        lambda y: setting_choice("crosshair", "CROSSHAIR", "crosshair", y),
        lambda y: setting_choice("crosshairColour", "CROSSHAIR COLOUR", "crosshairColour", y),
        lambda y: setting_slider("stickDeadZone", "STICK DEAD ZONE", "stickDeadZone", y, 0, 0.5, "percent"),
        lambda y: setting_toggle("aimAssistTouch", "AIM ASSIST (TOUCH)", "aimAssistTouch", y),
        lambda y: setting_toggle("aimAssistGamepad", "AIM ASSIST (GAMEPAD)", "aimAssistGamepad", y)))


# The kit's bindable controls, in its order, and what a gamepad does for each: a button the
# player binds (True), a stick (False), or the left trigger, which aims whatever is bound
# and is only named ("fixed").
CONTROLS = [("MoveForward", "MOVE FORWARD", False), ("MoveBack", "MOVE BACK", False), ("MoveLeft", "MOVE LEFT", False),
            ("MoveRight", "MOVE RIGHT", False), ("Fire", "FIRE", True), ("Aim", "AIM", "fixed"), ("Jump", "JUMP", True),
            ("Crouch", "CROUCH", True), ("Run", "RUN", True), ("Reload", "RELOAD", True),
            ("NextWeapon", "NEXT WEAPON", True), ("PreviousWeapon", "PREVIOUS WEAPON", True),
            ("AutoFire", "AUTO FIRE", True), ("Hints", "HINTS", True)]


def bindings_call(method, row):
    return call("bindingsPage", "BindingsPage", method, row)


def bindings_page():
    rows_per_column = 7
    children = []
    for column in range(2):
        x = -380 + 820 * column
        children += [label(f"bindingsKeyHead{column}", f"KeyHead{column}", "KEY", (x + 80, 255), (220, 40), 24, color=DIM),
                     label(f"bindingsPadHead{column}", f"PadHead{column}", "PAD", (x + 280, 255), (150, 40), 24, color=DIM)]
    for row, (control, caption, pad) in enumerate(CONTROLS):
        x = -380 + 820 * (row // rows_per_column)
        y = 195 - 64 * (row % rows_per_column)
        children += [
            label(f"bind{control}Label", f"{control}Label", caption, (x - 230, y), (360, 60), 28, "MiddleRight"),
            button(f"bind{control}Key", f"{control}Key", "", (x + 80, y), (220, 60), [bindings_call("ListenKey", row)],
                   BUTTON_DARK, 28, focus_first=(row == 0)),
            label(f"bind{control}PadLabel", f"{control}Pad", "", (x + 280, y), (150, 60), 28, color=DIM) if pad == "fixed" else
            button(f"bind{control}Pad", f"{control}Pad", "", (x + 280, y), (150, 60), [bindings_call("ListenPad", row)],
                   BUTTON_DARK, 28, active=pad)]
    children.append(button("bindingsReset", "ResetBindings", "RESET TO DEFAULTS", (0, -270), (440, 84),
                           [call("bindingsPage", "BindingsPage", "ResetBindings")], BUTTON_DARK, 30))
    children.append(label("bindingsFixed", "Fixed", "Whatever is bound, the left mouse button and RT fire, and the right "
                          "mouse button and LT aim.", (0, -350), (1400, 44), 26, color=DIM))
    return obj("bindingsPage", "BindingsPage", [stretch(), {"type": "BindingsPage", "fields": {
        "Controls": [c for c, _, _ in CONTROLS],
        "KeyTexts": [ref(f"bind{c}KeyLabel", "Text") for c, _, _ in CONTROLS],
        "PadTexts": [ref(f"bind{c}PadLabel", "Text") for c, _, _ in CONTROLS],
        "Screen": ref("settingsScreen", "SettingsScreen")}}], children)


def touch_page():
    # Mirroring and resetting sit in the editor's own bar, beside the controls they change.
    return obj("touchPage", "TouchPage", [stretch()], [
        label("touchNote", "Note", "Move, size and fade the on-screen controls over a level, or mirror them for the left hand.",
              (0, 180), (1300, 100), 32, color=DIM),
        button("editLayout", "EditLayout", "EDIT TOUCH LAYOUT", (0, 20), (520, 110),
               [call("touchEditor", "TouchLayoutEditor", "Open")], font=38, focus_first=True),
    ])


def general_page():
    # The volumes are the saved keys "Sound" and "Music"; their sliders are the screen's own
    # children, where the menu has always kept them.
    return obj("generalPage", "GeneralPage", [stretch()], [
        row_label("sound", "SOUND", 250), value_text("soundSlider", 250),
        row_label("music", "MUSIC", 250 - ROW_HEIGHT), value_text("musicSlider", 250 - ROW_HEIGHT)] + rows(
        250 - 2 * ROW_HEIGHT,
        lambda y: setting_choice("quality", "QUALITY", "quality", y),
        lambda y: setting_choice("fpsCap", "FRAME CAP", "fpsCap", y, ["0", "30", "60", "120", "144"],
                                 ["NONE", "30", "60", "120", "144"]),
        lambda y: setting_toggle("fullscreen", "FULL SCREEN", "fullscreen", y),
        lambda y: setting_slider("resolutionScale", "RESOLUTION SCALE", "resolutionScale", y, 0.5, 1, "percent"),
        lambda y: setting_choice("difficulty", "DIFFICULTY", "difficulty", y)))


def accessibility_page():
    return obj("accessibilityPage", "AccessibilityPage", [stretch()], rows(
        220,
        lambda y: setting_slider("textSize", "TEXT SIZE", "textSize", y, 0.8, 1.3, "percent"),
        lambda y: setting_toggle("colourBlindSafe", "COLOUR-BLIND-SAFE COLOURS", "colourBlindSafe", y),
        lambda y: setting_toggle("reducedMotion", "REDUCED MOTION", "reducedMotion", y)))


def volume_slider(id_, name, caption, y, on_change):
    return slider(id_, name, (WIDGET_X, y), (560, 30), 0.5, on_change, knob=True,
                  extra=[{"type": "SliderReadout", "fields": {"Value": ref(id_ + "Value", "Text")}}])


def touch_editor():
    tool_y = 420
    return obj("touchEditor", "TouchEditor", [stretch(), image([0, 0, 0, 0]), {"type": "TouchLayoutEditor", "fields": {
        "Selection": ref("touchSelection"), "SelectedName": ref("touchSelected", "Text"),
        "ScaleText": ref("touchScale", "Text"), "OpacityText": ref("touchOpacity", "Text"),
        "LeftHandedToggle": ref("touchMirror", "Toggle")}}], [
        obj("touchSelection", "Selection", [rect((0, 0), (100, 100)), image([1, 0.82, 0.2, 0.3], raycast=False,
                                                                            sprite=ROUNDED)], active=False),
        obj("touchTools", "Tools", [rect((0, tool_y), (1650, 110)), image([0.05, 0.06, 0.08, 0.9], sprite=ROUNDED)], [
            label("touchSelected", "Selected", "TAP A CONTROL", (-630, 0), (300, 60), 32, color=GOLD),
            label("touchSizeLabel", "SizeLabel", "SIZE", (-445, 0), (100, 50), 26, "MiddleRight", DIM),
            button("touchSmaller", "Smaller", "-", (-342, 0), (70, 70), [call("touchEditor", "TouchLayoutEditor", "Resize", -1)],
                   BUTTON_DARK, 40),
            label("touchScale", "Scale", "", (-261, 0), (100, 50), 30),
            button("touchBigger", "Bigger", "+", (-180, 0), (70, 70), [call("touchEditor", "TouchLayoutEditor", "Resize", 1)],
                   BUTTON_DARK, 40),
            label("touchOpacityLabel", "OpacityLabel", "OPACITY", (-81, 0), (150, 50), 26, "MiddleRight", DIM),
            button("touchFainter", "Fainter", "-", (36, 0), (70, 70), [call("touchEditor", "TouchLayoutEditor", "Fade", -1)],
                   BUTTON_DARK, 40),
            label("touchOpacity", "Opacity", "", (117, 0), (100, 50), 30),
            button("touchStronger", "Stronger", "+", (198, 0), (70, 70), [call("touchEditor", "TouchLayoutEditor", "Fade", 1)],
                   BUTTON_DARK, 40),
            label("touchMirrorLabel", "MirrorLabel", "LEFT-HANDED", (324, 0), (200, 50), 26, "MiddleRight", DIM),
            switch("touchMirror", "LeftHanded", (495, 0), [
                {**call("touchEditor", "TouchLayoutEditor", "SetLeftHanded"), "passEventValue": True}]),
            button("touchReset", "Reset", "RESET", (630, 0), (120, 70), [call("touchEditor", "TouchLayoutEditor", "ResetLayout")],
                   BUTTON_DARK, 26),
            button("touchDone", "Done", "DONE", (756, 0), (120, 70), [call("touchEditor", "TouchLayoutEditor", "Close")],
                   font=28, cancel=True, focus_first=True),
        ]),
    ], active=False)


def settings_screen():
    tabs = []
    for t, caption in enumerate(SETTINGS_TABS):
        tabs.append(obj(f"settingsTab{t}", caption.title(), [
            rect((-632 + 316 * t, 330), (300, 70)), image(BUTTON_DARK, sprite=ROUNDED),
            button_component([screen_call("ShowTab", t)], focus_first=(t == 0))], [
            obj(f"settingsTab{t}On", "Open", [stretch(), image(BUTTON, raycast=False, sprite=ROUNDED)], active=(t == 0)),
            obj(f"settingsTab{t}Label", "Label", [stretch(), text_component(caption, 26)])]))
    parts = [general_page(),
             volume_slider("soundSlider", "SoundSlider", "SOUND", 250,
                           [screen_call("SoundChanged") | {"passEventValue": True}]),
             volume_slider("musicSlider", "MusicSlider", "MUSIC", 250 - ROW_HEIGHT,
                           [screen_call("MusicChanged") | {"passEventValue": True}]),
             controls_page(), bindings_page(), touch_page(), accessibility_page()]
    part_ids = ["generalPage", "soundSlider", "musicSlider", "controlsPage", "bindingsPage", "touchPage",
                "accessibilityPage"]
    parts_tabs = [0, 0, 0, 1, 2, 3, 4]
    return {"root": obj("settingsScreen", "Settings", [
        stretch(),
        {"type": "SettingsScreen", "fields": {
            "TabHighlights": [ref(f"settingsTab{t}On") for t in range(len(SETTINGS_TABS))],
            "TabParts": [ref(p) for p in part_ids],
            "PartTabs": parts_tabs,
            "Message": ref("settingsMessage", "Text"),
            "SoundSlider": ref("soundSlider", "Slider"), "MusicSlider": ref("musicSlider", "Slider")}},
        {"type": "NavigationGroup"}], [
        # Its own backdrop, not the root's image: the touch editor hides it to show the level.
        obj("settingsBackdrop", "Backdrop", [stretch(), image(MENU_PANEL)]),
        # Kept within 960 units of height: a wide phone's canvas is that short.
        label("settingsTitle", "Title", "SETTINGS", (0, 425), (800, 80), 60, color=GOLD),
        obj("settingsTabs", "Tabs", [rect((0, 0), (0, 0))], tabs),
        *parts,
        label("settingsMessage", "Message", "", (0, -448), (1500, 52), 30, color=MENU_ERROR),
        button("settingsBack", "Back", "BACK", (110, -60), (180, 80), [screen_call("Close")], BUTTON_DARK, 30, cancel=True,
               anchor=(0, 1)),
        touch_editor(),
    ], active=False)}


# --- Controllers ---------------------------------------------------------------------------
def menu_object():
    return obj("menu", "MainMenu", [{"type": "MainMenuManager", "fields": {
        "deleteAll": False,
        "MenuPanels": [ref(p) for p in ("home", "settings", "guns", "missions", "loading", "quit")],
        "TotalCash": ref("totalCash"),
        "MissionTitle": ref("missionTitle"),
        "MissionDesc": ref("missionDesc"),
        "MissionCash": ref("missionCash"),
        "MissionGun": ref("missionGun"),
        "MissionDamage": ref("missionDamage"),
        "MissionButtons": [ref(f"mission{i}", "Button") for i in range(MISSION_COUNT)],
        "MissionGuns": [ref(f"missionGun{g}") for g in range(GUN_COUNT)],
        "MissionSel": [ref(f"missionSel{i}") for i in range(MISSION_COUNT)],
        "GunsDamage": [g[5] for g in GUNS],
        "MissionDetails": MISSIONS,
        "MissionAward": AWARDS,
        "PlayBtn": ref("missionPlay", "Button"),
        "MessageBox": ref("messageBox"),
        "SoundSlider": ref("settings", "Slider", "SoundSlider"),
        "MusicSlider": ref("settings", "Slider", "MusicSlider"),
        "SoundAS": ref("soundSource", "AudioSource"),
        "MusicAS": ref("musicSource", "AudioSource"),
        "LoadingBar": ref("loadingBar", "Image"),
        "LoadingCircle": ref("loadingCircle", "Image"),
        "LoadingText": ref("loadingText", "Text"),
        "scrollRect": ref("missionList", "ScrollRect"),
        "StoreHost": "play.google.com",
        "StoreAccount": "Strikepoint Studio",
        "StorePackageId": "com.strikepoint.game",
        "MissionLocks": [ref(f"mission{i}Lock") for i in range(MISSION_COUNT)],
        "CoinChange": ref("coinChange", "CoinPopup"),
        "Notice": ref("notice"),
    }}])


def gun_shop_object():
    return obj("gunShop", "GunShop", [{"type": "GunSelection", "fields": {
        "GunsParent": ref("gunDisplays"),
        "Guns": [ref(f"gun{g}") for g in range(GUN_COUNT)],
        "Selectors": [ref(f"selector{g}") for g in range(GUN_COUNT)],
        "MainMenuObj": ref("menu"),
        "GunTitle": ref("gunTitle", "Text"),
        "GunPrice": ref("gunPrice", "Text"),
        "GunNames": [g[0] for g in GUNS],
        "GunPrices": [g[1] for g in GUNS],
        "PlayBtn": ref("gunPlay"),
        "BuyBtn": ref("gunBuy"),
        "NotEnoughCoins": ref("notEnoughCoins"),
        "Damage": [g[2] for g in GUNS],
        "Accuracy": [g[3] for g in GUNS],
        "Range": [g[4] for g in GUNS],
        "DamageS": ref("damageSlider", "Slider"),
        "AccuracyS": ref("accuracySlider", "Slider"),
        "RangeS": ref("rangeSlider", "Slider"),
        "GunStatus": ref("gunStatus", "Text"),
        "GunShortfall": ref("gunShortfall", "Text"),
        "PriceParts": [ref("gunPriceLabel"), ref("gunPriceCoin"), ref("gunPrice")],
        "Tabs": [ref(f"tab{g}") for g in range(GUN_COUNT)],
        "CoinsMissing": ref("coinsMissing", "Text"),
    }}])


def daily_object():
    return obj("daily", "DailyReward", [{"type": "RewardSystem", "fields": {
        "DailyRewPanel": ref("dailyRewardPanel"),
        "ClaimButton": ref("claimButton"),
        "DailyButtons": [ref(f"day{d}") for d in range(4)],
        "Claim": "DailyClaim",
        "Claimed": "DailyClaimed",
        "NotReady": "DailyNotReady",
        "TimeLeft": ref("timeLeft", "Text"),
        "RewardText1": ref("rewardText1", "Text"),
        "RewardText2": ref("rewardText2", "Text"),
        "RewardText3": ref("rewardText3", "Text"),
        "RewardText4": ref("rewardText4", "Text"),
        "TimeLeftDRS": ref("timeLeftDRS", "Text"),
        "delaTimeForPrize": 60,
        "DailyCash": 100,
        "ClaimLabel": ref("claimLabel", "Text"),
        "DayHighlights": [ref(f"day{d}Today") for d in range(4)],
        "DayChecks": [ref(f"day{d}Check") for d in range(4)],
    }}])


def audio_object():
    return obj("audio", "Audio", children=[
        obj("soundSource", "Sound", [{"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.5}}]),
        obj("coinSource", "Coin", [{"type": "AudioSource", "fields": {
            "clip": {"name": "Coin", "length": 0.6}, "playOnAwake": False}}]),
        obj("musicSource", "Music", [{"type": "AudioSource", "fields": {
            "clip": sounds.MENU_THEME, "loop": True, "volume": 0.5, "bus": "Music"}}]),
    ])


def menu_canvas():
    menu = canvas([touch_preview(), home_panel(), settings_panel(), gun_panel(), mission_panel(), loading_panel(),
                   quit_panel(), daily_panel(), top_bar(), notice()])
    menu["components"].append({"type": "NavigationGroup"})
    return menu


def scene():
    return {"objects": [
        menu_object(),
        gun_shop_object(),
        daily_object(),
        obj("ads", "AdsManager", [{"type": "AdsManagerKAVO"}]),
        audio_object(),
        *lively.gun_preview(),
        menu_canvas(),
    ]}


def generate(out_dir):
    jsonfile.write(out_dir, "scenes/MainMenu.json", scene(), width=110)
    jsonfile.write(out_dir, "prefabs/menu/SettingsScreen.json", settings_screen(), width=110)


if __name__ == "__main__":
    generate(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
