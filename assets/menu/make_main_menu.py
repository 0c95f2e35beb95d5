#!/usr/bin/env python3
"""Writes the menu scene (scenes/MainMenu.json), laid out for a 1920x1080 canvas. The scene
file is what the game loads; this script is how it is made, so the 29 mission buttons and
six guns stay consistent when the content changes. Regenerate with `make assets`.

    python3 assets/menu/make_main_menu.py [OUT_DIR]     (OUT_DIR defaults to assets/)
"""
import math
import os
import sys

if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

from common import jsonfile, sounds, sources  # noqa: E402
from common.palette import (BUTTON, BUTTON_DARK, DIM, GOLD, HIGHLIGHT, MENU_ERROR, MENU_PANEL,  # noqa: E402
                            MENU_WINDOW, OVERLAY, TEXT)
from common.scene import call, obj, ref  # noqa: E402
from common.ui import button, canvas, image, label, rect, stretch, text_component  # noqa: E402
from levels import missions  # noqa: E402
from menu import lively  # noqa: E402

OWNED_FOLDERS = []


# --- Building blocks -----------------------------------------------------------------------
def menu_click(command):
    return call("menu", "MainMenuManager", "MenuButtonClick", command)


def gun_click(command):
    return call("gunShop", "GunSelection", "GunSelBtn", command)


def back_button(id_, name="Back", caption="BACK"):
    """The top-left corner's way back (on the home panel, out of the game)."""
    return obj(id_, name, [rect((110, -60), (180, 80), (0, 1)), image(BUTTON_DARK),
                           {"type": "Button", "fields": {"onClick": [menu_click("BackClick")]}}],
               [obj(id_ + "Label", "Label", [stretch(), text_component(caption, 30)])])


def panel(id_, name, children, active=False, color=MENU_PANEL):
    return obj(id_, name, [stretch(), image(color)], children, active)


def slider(id_, name, pos, size, value, on_change=None, interactable=True):
    fields = {"value": value, "handleRect": ref(id_ + "Handle", "RectTransform"),
              "fillRect": ref(id_ + "Fill", "RectTransform")}
    if on_change is not None:
        fields["onValueChanged"] = on_change
    if not interactable:
        fields["interactable"] = False
    handle_size = 28 if interactable else 0
    return obj(id_, name, [rect(pos, size), image(BUTTON_DARK), {"type": "Slider", "fields": fields}], [
        obj(id_ + "FillArea", "Fill Area", [rect((0, 0), (-handle_size, 0), (0, 0), (1, 1))], [
            obj(id_ + "Fill", "Fill", [rect((0, 0), (0, 0)), image(BUTTON, raycast=False)])]),
        obj(id_ + "SlideArea", "Handle Slide Area", [rect((0, 0), (-handle_size, 0), (0, 0), (1, 1))], [
            obj(id_ + "Handle", "Handle", [rect((0, 0), (handle_size, 12)), image(TEXT, raycast=interactable)],
                active=interactable)]),
    ])


# --- Content -------------------------------------------------------------------------------
MISSION_COUNT = missions.LEVEL_COUNT
GUN_COUNT = 6

# Each mission's description and award come from the level scenes' mission table, so the
# menu promises what the level asks.
MISSIONS = [row["menuBrief"] for row in missions.MISSIONS]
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
COLOURS = [[0.55, 0.55, 0.6, 1], [0.4, 0.65, 0.35, 1], [0.75, 0.45, 0.3, 1], [0.35, 0.55, 0.75, 1],
           [0.85, 0.75, 0.3, 1], [0.6, 0.4, 0.7, 1]]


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
    return (weapon["displayName"].upper(), PRICES[g], *[round(r, 2) for r in ratings], text, COLOURS[g])


GUNS = [gun_row(g, w) for g, w in enumerate(kit_weapons())]
assert len(GUNS) == GUN_COUNT


# --- Panels --------------------------------------------------------------------------------
def home_panel():
    return panel("home", "Home", [
        label("homeTitle", "Title", "STRIKEPOINT", (0, 330), (1200, 160), 110, color=GOLD),
        button("homePlay", "Play", "PLAY", (0, 90), (460, 120), [menu_click("Start")], font=48),
        button("homeGuns", "Guns", "GUNS", (0, -50), (460, 100), [menu_click("PlayGunSel")], BUTTON_DARK),
        button("homeSettings", "Settings", "SETTINGS", (0, -170), (460, 100),
               [call("menu", "MainMenuManager", "ToggleMenus", ref("home")),
                call("menu", "MainMenuManager", "ToggleMenus", ref("settings"))], BUTTON_DARK),
        button("homeDaily", "DailyReward", "DAILY REWARD", (-680, -300), (360, 100),
               [call("daily", "RewardSystem", "DRPToggle")]),
        label("timeLeftDRS", "TimeLeftDRS", "NEXT AWARD IN : 00:00:00", (-680, -390), (520, 50), 26, color=DIM),
        button("homeMoreGames", "MoreGames", "MORE GAMES", (680, -300), (360, 90), [menu_click("MoreGames")],
               BUTTON_DARK, 30),
        button("homeRateUs", "RateUs", "RATE US", (680, -410), (360, 90), [menu_click("RateUs")], BUTTON_DARK, 30),
        back_button("homeExit", "Exit", "EXIT"),
        *lively.radio_line(), lively.radar(), lively.intel_map(), lively.soldier(),
    ], active=True)


def settings_panel():
    return panel("settings", "Settings", [
        label("settingsTitle", "Title", "SETTINGS", (0, 400), (800, 100), 72, color=GOLD),
        label("soundLabel", "SoundLabel", "SOUND", (-420, 200), (260, 60), 36, "MiddleRight"),
        slider("soundSlider", "SoundSlider", (80, 200), (640, 40), 0.5,
               [call("menu", "MainMenuManager", "SoundSetting")]),
        label("musicLabel", "MusicLabel", "MUSIC", (-420, 90), (260, 60), 36, "MiddleRight"),
        slider("musicSlider", "MusicSlider", (80, 90), (640, 40), 0.5,
               [call("menu", "MainMenuManager", "MusicSetting")]),
        label("creditsTitle", "CreditsTitle", "CREDITS", (0, -60), (800, 70), 44, color=GOLD),
        label("credits", "Credits",
              "Design, code and art: the Strikepoint team\nThanks to everyone who played the early builds",
              (0, -190), (1200, 160), 30, color=DIM),
        back_button("settingsBack"),
    ])


def gun_panel():
    displays = [obj(f"gun{g}", f"Gun{g}", [rect((0, 0), (560, 240)), image(GUNS[g][6], raycast=False)],
                    active=(g == 0)) for g in range(GUN_COUNT)]
    selectors = []
    for g in range(GUN_COUNT):
        highlight = obj(f"selector{g}", "Selected", [stretch(-6), image(HIGHLIGHT, raycast=False)], active=(g == 0))
        selectors.append(obj(f"select{g}", f"Select{g}", [
            rect((-375 + 150 * g, -350), (120, 80)), image(BUTTON_DARK),
            {"type": "Button", "fields": {"onClick": [call("gunShop", "GunSelection", "SelectGun", g)]}}],
            [highlight, obj(f"select{g}Label", "Label", [stretch(), text_component(str(g + 1), 34)])]))
    not_enough = obj("notEnoughCoins", "NotEnoughCoins", [stretch(), image(OVERLAY)], [
        obj("notEnoughWindow", "Window", [rect((0, 0), (900, 420)), image(MENU_WINDOW)], [
            label("notEnoughText", "Text", "NOT ENOUGH COINS", (0, 120), (800, 80), 50, color=GOLD),
            label("notEnoughHint", "Hint", "Watch a video to get 1000 coins?", (0, 40), (800, 60), 30, color=DIM),
            button("watchVideo", "WatchVideo", "WATCH VIDEO", (-200, -110), (340, 100),
                   [call("gunShop", "GunSelection", "Get1000Coins"), gun_click("NoThanks")]),
            button("noThanks", "NoThanks", "NO THANKS", (200, -110), (340, 100), [gun_click("NoThanks")],
                   BUTTON_DARK),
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
        obj("gunDisplays", "GunDisplays", [rect((0, 120), (600, 280))], displays),
        button("gunPrev", "Prev", "<", (-480, 120), (120, 120), [gun_click("Prev")], BUTTON_DARK, 60),
        button("gunNext", "Next", ">", (480, 120), (120, 120), [gun_click("Next")], BUTTON_DARK, 60),
        *ratings,
        label("gunPriceLabel", "PriceLabel", "PRICE", (260, -110), (200, 50), 28, "MiddleRight"),
        label("gunPrice", "GunPrice", str(GUNS[0][1]), (480, -110), (200, 50), 36, "MiddleLeft", GOLD),
        obj("selectorBar", "Selectors", [rect((0, 0), (0, 0))], selectors),
        button("gunPlay", "PlayBtn", "PLAY", (660, -250), (320, 100),
               [gun_click("GunSel"), menu_click("PlayMissionSel")], font=44),
        button("gunBuy", "BuyBtn", "BUY", (660, -250), (320, 100), [gun_click("Buy")], font=44, active=False),
        button("freeCoins", "FreeCoins", "FREE 1000 COINS", (660, -380), (320, 90),
               [call("gunShop", "GunSelection", "Get1000Coins")], BUTTON_DARK, 28),
        back_button("gunsBack"),
        not_enough,
    ], color=[0, 0, 0, 0])  # see-through: the rifle preview behind it shows


def mission_panel():
    buttons = []
    for i in range(MISSION_COUNT):
        buttons.append(obj(f"mission{i}", f"Mission{i + 1:02d}", [
            rect((0, 0), (200, 200)), image(BUTTON_DARK),
            {"type": "Button", "fields": {"onClick": [call("menu", "MainMenuManager", "MissionSelection", i)]}}], [
            obj(f"mission{i}Icon", "Icon", [rect((0, 20), (120, 100)), image(MENU_WINDOW, raycast=False)]),
            obj(f"missionSel{i}", "Selected", [stretch(-8), image(HIGHLIGHT, raycast=False)], active=False),
            obj(f"mission{i}Label", "Label", [rect((0, -65), (190, 50)),
                                              text_component("LOCKED", 30)]),
        ]))
    mission_guns = [obj(f"missionGun{g}", f"Gun{g}", [rect((0, 0), (360, 150)), image(GUNS[g][6], raycast=False)],
                        active=(g == 0)) for g in range(GUN_COUNT)]
    scroll = obj("missionList", "MissionList", [
        rect((0, 250), (1700, 240)), image(MENU_WINDOW),
        {"type": "ScrollRect", "fields": {"content": ref("missionContent", "RectTransform"),
                                          "viewport": ref("missionViewport", "RectTransform"),
                                          "horizontal": True, "vertical": False}}], [
        obj("missionViewport", "Viewport", [stretch(), {"type": "RectMask2D"}], [
            obj("missionContent", "Content", [
                rect((0, 0), (0, 240), (0, 0.5), (0, 0.5), (0, 0.5)),
                {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "paddingLeft": 20, "paddingRight": 20,
                                                             "paddingTop": 20, "paddingBottom": 20,
                                                             "fitContentSize": True}}], buttons)])])
    return panel("missions", "Missions", [
        label("missionsTitle", "Title", "SELECT MISSION", (0, 450), (900, 90), 64, color=GOLD),
        scroll,
        label("missionTitle", "MissionTitle", "MISSION 1", (-430, 60), (900, 80), 50, "MiddleLeft", GOLD),
        label("missionDesc", "MissionDesc", "", (-430, -70), (900, 170), 32, "UpperLeft"),
        label("awardLabel", "AwardLabel", "AWARD", (-780, -210), (200, 60), 32, "MiddleLeft", DIM),
        label("missionCash", "MissionCash", str(AWARDS[0]), (-560, -210), (300, 60), 40, "MiddleLeft", GOLD),
        obj("missionGuns", "MissionGuns", [rect((520, 20), (400, 170))], mission_guns),
        label("missionGun", "MissionGun", GUNS[0][0], (520, -100), (500, 60), 36),
        label("missionDamage", "MissionDamage", GUNS[0][5], (520, -160), (500, 50), 30, color=DIM),
        obj("messageBox", "MessageBox", [rect((0, -300), (1000, 60)),
                                         text_component("", 34, color=MENU_ERROR)], active=False),
        *lively.environment_buttons(-210),
        button("missionPlay", "PlayBtn", "PLAY", (660, -420), (320, 100), [menu_click("PlayGunSel")], font=44),
        back_button("missionsBack"),
    ])


def loading_panel():
    return panel("loading", "Loading", [
        obj("loadingCircleBack", "LoadingCircleBack", [rect((0, 100), (220, 220)), image(BUTTON_DARK, raycast=False)]),
        obj("loadingCircle", "LoadingCircle", [
            rect((0, 100), (220, 220)),
            image(BUTTON, raycast=False, type="Filled", fillMethod="Radial360", fillAmount=0)]),
        obj("loadingBarBack", "LoadingBarBack", [rect((0, -140), (1000, 34)), image(BUTTON_DARK, raycast=False)]),
        obj("loadingBar", "LoadingBar", [
            rect((0, -140), (1000, 34)),
            image(GOLD, raycast=False, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        label("loadingText", "LoadingText", "00%", (0, -210), (300, 70), 44),
        label("loadingTip", "Tip", "LOADING MISSION...", (0, -300), (900, 60), 32, color=DIM),
        lively.loading_needle(),
    ])


def quit_panel():
    return panel("quit", "Quit", [
        label("quitText", "Text", "DO YOU WANT TO QUIT?", (0, 120), (1200, 100), 60),
        button("quitYes", "Yes", "YES", (-220, -80), (320, 110), [menu_click("Yes")], BUTTON_DARK, 44),
        button("quitNo", "No", "NO", (220, -80), (320, 110), [menu_click("No")], font=44),
    ])


def top_bar():
    return obj("topBar", "TopBar", [rect((-200, -60), (360, 80), (1, 1))], [
        obj("coinIcon", "CoinIcon", [rect((-140, 0), (56, 56)), image(GOLD, raycast=False)]),
        obj("totalCash", "TotalCash", [rect((40, 0), (280, 70)), text_component("0", 44, "MiddleLeft", GOLD)]),
    ])


def daily_panel():
    days = []
    for d in range(4):
        days.append(obj(f"day{d}", f"Day{d + 1}", [
            rect((-420 + 280 * d, 70), (240, 220)), image(BUTTON_DARK), {"type": "Button"}], [
            obj(f"day{d}Label", "Label", [rect((0, 60), (220, 60)), text_component(f"DAY {d + 1}", 36)]),
            obj(f"rewardText{d + 1}", "Amount", [rect((0, -40), (220, 70)),
                                                 text_component(str(100 * (d + 1)), 44, color=GOLD)]),
        ]))
    return obj("dailyRewardPanel", "DailyRewardPanel", [stretch(), image(OVERLAY)], [
        obj("dailyWindow", "Window", [rect((0, 0), (1300, 760)), image(MENU_WINDOW)], [
            label("dailyTitle", "Title", "DAILY REWARD", (0, 300), (900, 100), 64, color=GOLD),
            *days,
            obj("claimButton", "ClaimButton", [
                rect((0, -170), (380, 110)), image(BUTTON, sprite="DailyClaim"),
                {"type": "Button", "fields": {"onClick": [call("daily", "RewardSystem", "giveTimePrize", 0)]}}],
                [obj("claimLabel", "Label", [stretch(), text_component("CLAIM", 44)])]),
            label("timeLeft", "TimeLeft", "00:00:00", (0, -280), (400, 60), 40, color=DIM),
            button("dailyClose", "Close", "X", (580, 310), (90, 90), [call("daily", "RewardSystem", "close")],
                   BUTTON_DARK, 44),
        ]),
    ], active=False)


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
        "SoundSlider": ref("soundSlider", "Slider"),
        "MusicSlider": ref("musicSlider", "Slider"),
        "SoundAS": ref("soundSource", "AudioSource"),
        "MusicAS": ref("musicSource", "AudioSource"),
        "LoadingBar": ref("loadingBar", "Image"),
        "LoadingCircle": ref("loadingCircle", "Image"),
        "LoadingText": ref("loadingText", "Text"),
        "scrollRect": ref("missionList", "ScrollRect"),
        "StoreHost": "play.google.com",
        "StoreAccount": "Strikepoint Studio",
        "StorePackageId": "com.strikepoint.game",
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
    }}])


def audio_object():
    return obj("audio", "Audio", children=[
        obj("soundSource", "Sound", [{"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.5}}]),
        obj("musicSource", "Music", [{"type": "AudioSource", "fields": {
            "clip": sounds.MENU_THEME, "loop": True, "volume": 0.5, "bus": "Music"}}]),
    ])


def menu_canvas():
    return canvas([home_panel(), settings_panel(), gun_panel(), mission_panel(), loading_panel(), quit_panel(),
                   top_bar(), daily_panel()])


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


if __name__ == "__main__":
    generate(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
