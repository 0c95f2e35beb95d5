#!/usr/bin/env python3
"""Writes the level scenes and the prefabs they copy: scenes/Level1.json (the outpost, by
day), scenes/Level2.json (the harbour, by night), scenes/Tutorial.json and
prefabs/level/*.json. The files are what the game loads; these modules are how they are
made, so edit the modules and regenerate (`make assets`, see the README) rather than
editing the files.

    python3 assets/levels/make_levels.py [OUT_DIR]     (OUT_DIR defaults to assets/)

Where things are:

    missions.py          the mission table (the menu reads it too)
    level1.py level2.py tutorial.py
                         one module per map: its layout, plan of spots, vehicles, lights, look
    level.py             what makes a map a level scene: enemy groups, zones, controller
    world.py             the pieces maps are built from (solids, ramps, crates, lamps, drones)
    hud.py               the HUD and panels of every level
    enemies.py vehicles.py zones.py pickups.py player.py effects.py
                         the prefabs; prefabs.py lists them by file name
    ../common/           what the menu shares: building blocks, UI widgets, palette, sounds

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
      pausePanel         MenuPanels[1]: resume, pauseRestart, pauseSettings, pauseHome, pauseCash
      settings           the settings screen (prefab menu/SettingsScreen) that pauseSettings opens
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
import os
import sys

if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

from common import jsonfile  # noqa: E402
from levels import level1, level2, tutorial  # noqa: E402
from levels.prefabs import PREFABS  # noqa: E402

# Folders whose every file this generator writes: a file there that it no longer writes is stale.
OWNED_FOLDERS = ["prefabs/level"]


def generate(out_dir):
    for name, make in PREFABS.items():
        jsonfile.write(out_dir, f"prefabs/level/{name}.json", make())
    jsonfile.write(out_dir, "scenes/Level1.json", level1.scene())
    jsonfile.write(out_dir, "scenes/Level2.json", level2.scene())
    jsonfile.write(out_dir, "scenes/Tutorial.json", tutorial.scene())


if __name__ == "__main__":
    generate(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
