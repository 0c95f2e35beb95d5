"""The mission table: what each of the 29 missions asks (level index = mission - 1), its
enemies, clocks and texts, and what it pays. The level scenes build from it, and the
menu's descriptions and awards come from it, so the menu promises what the level asks."""
import math

LEVEL_COUNT = 29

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


# Objectives that already press the player (a whole group converging on the flag it holds,
# a clock that keeps it running in the open, a bomb to plant and run from) climb the curve
# more slowly; a bomb to dispose of, whose clock starts only once the fight is won, a
# little faster.
CURVE_PACE = {DEFEND: 0.75, DEFEND_CAPTURE: 0.8, TIMED: 0.95, HEADSHOT: 0.95, DISPOSE: 1.05, PLANT: 0.95}


def fight_curve(m, enemies):
    """How well mission m's enemies fight, as factors on each kind's own numbers: from a
    forgiving mission 2 to a deadly mission 29 (easy and hard scale these again in play).
    From mission 10 on some of them hunt the player from the start instead of waiting, and
    the gunners' reach (how far off they open fire) grows to twice their own: late in the
    campaign a player who picks them off from afar is answered."""
    t = min(1.0, max(0.0, (m - 2) / 27)) * CURVE_PACE.get(OBJECTIVES[m], 1)
    # Quicker at first, so the middle missions already bite.
    rise = t ** 0.8
    return {"accuracy": round(0.85 + 0.9 * rise, 3), "damage": round(0.9 + 4.2 * rise + 3.4 * t ** 3, 3),
            "reaction": round(1.25 - 0.7 * t, 3), "aggression": round(0.8 + 1.0 * t, 3),
            "reach": round(1 + 1.5 * t ** 3, 3), "hunters": 0 if m < 10 else math.ceil(enemies * (0.4 + 0.2 * t))}


def make_mission(m):
    """One row of the table: the numbers and the texts of mission m."""
    kind = OBJECTIVES[m]
    enemies = 2 if m == 1 else round(3 + (m - 2) / 3)  # 3 at mission 2, 12 at mission 29
    # Later missions mix in heavies (slow, tough) and knife runners (fast, close in).
    heavies = max(0, (m - 3) // 7)
    knives = max(0, (m - 5) // 6)
    row = {"mission": m, "kind": kind, "enemies": enemies, "heavies": heavies, "knives": knives,
           "headShots": 0, "time": 0, "bombSeconds": 0, "firstKills": 0}
    row.update(fight_curve(m, enemies))
    if kind == KILL:
        brief = (f"Eliminate all {enemies} enemies, then capture the flag shown on the map: stand in "
                 "its ring until the bar fills.")
        hints = ("Enemies show as red dots on the map. Crouch ({Crouch}) behind cover to reload ({Reload}); "
                 "pick up ammo crates.")
    elif kind == HEADSHOT:
        row["headShots"] = HEAD_SHOTS[m]
        brief = (f"Marksman work: take down all {enemies} enemies with at least {HEAD_SHOTS[m]} head shots, "
                 "then capture the flag. Run out of enemies first and the mission fails.")
        hints = ("Aim ({Aim}) to steady your shots and go for the head: a head shot also deals triple "
                 "damage. Each enemy's head scores once.")
    elif kind == TIMED:
        # A minute for the walk to the flag, and 40 s an enemy at first, 27 s by the last.
        row["time"] = int(round((60 + enemies * (40 - (m - 5) * 0.6)) / 10.0) * 10)
        brief = (f"Against the clock: eliminate all {enemies} enemies and capture the flag within "
                 f"{clock_text(row['time'])}.")
        hints = "Run between fights ({Run}), let auto fire ({AutoFire}) shoot for you and head for the flag at once."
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

# The menu describes mission 1 as the boot camp it is in the Tutorial scene, the others by
# their briefings.
MISSIONS[0]["menuBrief"] = ("Boot camp: learn to look, move, run, crouch, jump, shoot, aim, reload and use auto "
                            "fire, take down your first enemy and capture the flag.")
for row in MISSIONS[1:]:
    row["menuBrief"] = row["brief"]

# Awards rise from 100 coins (mission 1) to 2000 (mission 29), a little faster later on.
AWARDS = [int(round((100 + 1900 * (i / (LEVEL_COUNT - 1)) ** 1.3) / 10.0) * 10) for i in range(LEVEL_COUNT)]
assert AWARDS[0] == 100 and AWARDS[-1] == 2000
for row, award in zip(MISSIONS, AWARDS):
    row["award"] = award
