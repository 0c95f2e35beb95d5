"""The enemy prefabs: a rifleman, a heavy gunner and a knife runner, each with its body,
hit points, tuning of the kit's enemy AI and its model."""
from common import sounds
from common.scene import model, obj, place, ref
from levels.effects import muzzle_flash
from levels.looks import soldier_animator


ENEMY_KINDS = {
    # A soldier with a rifle: keeps its distance and fires short, inaccurate bursts.
    "Rifleman": {"size": 1.0, "bulk": 1.0, "hitPoints": 100, "gun": 0.62,
                 "sounds": {"fireSound": sounds.clip("EnemyRifleShot", 0.75)},
                 "ai": {"role": "Rifleman", "accuracy": 0.6, "accuracyLossPerMetre": 0.012, "shotDamage": 5,
                        "burstShots": 3, "burstPause": 2.0, "reactionSeconds": 0.9, "attackRange": 24, "keepDistance": 10,
                        "coverChance": 0.35, "minimumAccuracy": 0.04}},
    # Armoured and slow, with a machine gun: long bursts, hard to bring down.
    "Heavy": {"size": 1.1, "bulk": 1.25, "hitPoints": 220, "gun": 0.8,
              "sounds": {"fireSound": sounds.clip("EnemyHeavyShot", 0.75)},
              "ai": {"role": "Heavy", "accuracy": 0.5, "accuracyLossPerMetre": 0.012, "shotDamage": 5,
                     "burstShots": 5, "burstShotInterval": 0.14, "burstPause": 2.4, "reactionSeconds": 1.1, "attackRange": 22,
                     "keepDistance": 12, "patrolSpeed": 1.2, "chaseSpeed": 2.6, "coverChance": 0.1,
                     "minimumAccuracy": 0.04}},
    # No gun: sprints at the player and strikes with a knife.
    "KnifeRunner": {"size": 0.95, "bulk": 0.9, "hitPoints": 70, "gun": None,
                    "sounds": {"meleeSound": sounds.clip("KnifeSwing", 0.32)},
                    "ai": {"role": "KnifeRunner", "burstShots": 0, "attackRange": 3, "keepDistance": 0.8,
                           "meleeRange": 1.7, "meleeDamage": 10, "meleeInterval": 1.0, "patrolSpeed": 3.0, "chaseSpeed": 5.0,
                           "sightRange": 30, "hearingRange": 35, "reactionSeconds": 0.6, "coverChance": 0}},
}


# The model each kind is drawn as, and the gun in its right hand.
MODELS = {"Rifleman": ("Rifleman", "Rifle_World"), "Heavy": ("Heavy", "LMG_World"),
          "KnifeRunner": ("KnifeRunner", "Knife_World")}


def prefab(kind):
    """An enemy: a slim root collider for explosions, three body parts on "NPCs" (the head
    scores head shots), a map icon, and the skinned soldier of its kind with its gun in
    hand, whose animator the kit's AI drives (Speed, Shooting, the death state). Each
    part's scale is its size, so its unit collider fits it and the enemy needs few objects
    (a level scene holds two hundred of them)."""
    k = ENEMY_KINDS[kind]
    s = k["size"]
    head_y, body_y, legs_y = 1.62 * s, 1.1 * s, 0.36 * s
    head = [0.28 * s] * 3
    body = [0.55 * s * k["bulk"], 0.76 * s, 0.32 * s * k["bulk"]]
    legs = [0.45 * s * k["bulk"], 0.72 * s, 0.28 * s * k["bulk"]]
    soldier, gun = MODELS[kind]
    flash = None
    if k["gun"]:
        # Where the muzzle is while the soldier aims, the gun at the chest, its barrel forward.
        flash = muzzle_flash(10, 0.16)
        flash["transform"] = place([0.22 * s, body_y + 0.05, 0.3 + k["gun"] / 2 + 0.08], scale=[0.16, 0.16, 0.26])
    root = obj(1, kind, tag="Enemy", layer="Characters", components=[
        {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 1.4 * s, "center": [0, 0.7 * s, 0]}},
        sounds.audio(),
        {"type": "Enemy", "fields": {"hitPoints": k["hitPoints"], "slowMotionChance": 0.1,
                                     "deathSound": sounds.ENEMY_DEATH}},
        {"type": "EnemyAI", "fields": dict(k["ai"], **k["sounds"], footstepSound=sounds.clip("FootstepHeavy", 0.22),
                                           **({"muzzleFlash": ref(10)} if flash else {}))},
        {"type": "CreateMyIconOnMap"},
        {"type": "Marker", "fields": {"color": [1, 0.2, 0.15, 1], "size": 12 if kind != "Heavy" else 16}},
        model(soldier),
        soldier_animator(soldier),
    ], children=[
        obj(2, "Head", layer="NPCs", transform=place([0, head_y, 0], scale=head), components=[
            {"type": "SphereCollider"},
            {"type": "BodyPart", "fields": {"damageMultiplier": 3, "headShotSound": sounds.HELMET_HIT}}]),
        obj(3, "Body", layer="NPCs", transform=place([0, body_y, 0], scale=body), components=[
            {"type": "BoxCollider"}, {"type": "BodyPart"}]),
        obj(4, "Legs", layer="NPCs", transform=place([0, legs_y, 0], scale=legs), components=[
            {"type": "BoxCollider"}, {"type": "BodyPart", "fields": {"damageMultiplier": 0.7}}]),
        obj(5, "Gun", [model(gun, attach_to="RightHand")]),
    ] + ([flash] if flash else []))
    return {"root": root}
