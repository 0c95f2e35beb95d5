"""The enemy prefabs: a rifleman, a heavy gunner and a knife runner, each with its body,
hit points, tuning of the kit's enemy AI and its colours."""
from common import sounds
from common.scene import glow, mesh, obj, place, ref, visual
from levels.effects import muzzle_flash


ENEMY_KINDS = {
    # A soldier with a rifle: keeps its distance and fires short, inaccurate bursts.
    "Rifleman": {"size": 1.0, "bulk": 1.0, "hitPoints": 100, "gun": True, "glow": 1.2,
                 "sounds": {"fireSound": sounds.clip("EnemyRifleShot", 0.75)},
                 "uniform": [0.55, 0.16, 0.12, 1], "trim": [1, 0.45, 0.1, 1],
                 "ai": {"role": "Rifleman", "accuracy": 0.6, "accuracyLossPerMetre": 0.012, "shotDamage": 5,
                        "burstShots": 3, "burstPause": 2.0, "reactionSeconds": 0.9, "attackRange": 24, "keepDistance": 10,
                        "coverChance": 0.35, "minimumAccuracy": 0.04}},
    # Armoured and slow, with a machine gun: long bursts, hard to bring down.
    "Heavy": {"size": 1.1, "bulk": 1.25, "hitPoints": 220, "gun": True, "glow": 1.4,
              "sounds": {"fireSound": sounds.clip("EnemyHeavyShot", 0.75)},
              "uniform": [0.25, 0.28, 0.16, 1], "trim": [1, 0.85, 0.1, 1],
              "ai": {"role": "Heavy", "accuracy": 0.5, "accuracyLossPerMetre": 0.012, "shotDamage": 5,
                     "burstShots": 5, "burstShotInterval": 0.14, "burstPause": 2.4, "reactionSeconds": 1.1, "attackRange": 22,
                     "keepDistance": 12, "patrolSpeed": 1.2, "chaseSpeed": 2.6, "coverChance": 0.1,
                     "minimumAccuracy": 0.04}},
    # No gun: sprints at the player and strikes with a knife.
    "KnifeRunner": {"size": 0.95, "bulk": 0.9, "hitPoints": 70, "gun": False, "glow": 1.6,
                    "sounds": {"meleeSound": sounds.clip("KnifeSwing", 0.32)},
                    "uniform": [0.32, 0.1, 0.4, 1], "trim": [1, 0.2, 0.85, 1],
                    "ai": {"role": "KnifeRunner", "burstShots": 0, "attackRange": 3, "keepDistance": 0.8,
                           "meleeRange": 1.7, "meleeDamage": 10, "meleeInterval": 1.0, "patrolSpeed": 3.0, "chaseSpeed": 5.0,
                           "sightRange": 30, "hearingRange": 35, "reactionSeconds": 0.6, "coverChance": 0}},
}


def prefab(kind):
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

    flash = None
    if k["gun"]:
        gun_length = 0.62 if kind != "Heavy" else 0.8
        held = inside(body, 9, "Gun", [0.22 * s, 0.05, 0.3], [0.08, 0.11, gun_length], dark)
        flash = muzzle_flash(10, 0.16)
        flash["transform"] = place([0.22 * s / body[0], 0.05 / body[1], (0.3 + gun_length / 2 + 0.08) / body[2]],
                                   scale=[0.16 / body[0], 0.16 / body[1], 0.26 / body[2]])
    else:
        held = inside(body, 9, "Knife", [0.24 * s, -0.1, 0.28], [0.04, 0.06, 0.4], [0.8, 0.82, 0.85, 1],
                      glow([0.6, 0.6, 0.7], 0.4))
    arm = [0.12, 0.62 * s, 0.14]
    root = obj(1, kind, tag="Enemy", layer="Characters", components=[
        {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 1.4 * s, "center": [0, 0.7 * s, 0]}},
        sounds.audio(),
        {"type": "Enemy", "fields": {"hitPoints": k["hitPoints"], "slowMotionChance": 0.1,
                                     "deathSound": sounds.ENEMY_DEATH}},
        {"type": "EnemyAI", "fields": dict(k["ai"], **k["sounds"], footstepSound=sounds.clip("FootstepHeavy", 0.22),
                                           **({"muzzleFlash": ref(10)} if flash else {}))},
        {"type": "CreateMyIconOnMap"},
        {"type": "Marker", "fields": {"color": [1, 0.2, 0.15, 1], "size": 12 if kind != "Heavy" else 16}},
    ], children=[
        obj(2, "Head", layer="NPCs", transform=place([0, head_y, 0], scale=head), components=[
            {"type": "SphereCollider"}, mesh("Sphere", skin),
            {"type": "BodyPart", "fields": {"damageMultiplier": 3, "headShotSound": sounds.HELMET_HIT}}],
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
            ] + ([flash] if flash else [])),
        obj(4, "Legs", layer="NPCs", transform=place([0, legs_y, 0], scale=legs), components=[
            {"type": "BoxCollider"}, mesh("Box", dark), {"type": "BodyPart", "fields": {"damageMultiplier": 0.7}}]),
    ])
    return {"root": root}
