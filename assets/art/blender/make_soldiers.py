"""Builds the enemy soldiers, Rifleman, Heavy and KnifeRunner, as skinned .glb models:

    blender -b --factory-startup -P assets/art/blender/make_soldiers.py -- OUT_DIR [NAME ...]

One skeleton (17 bones) sized per type, body parts bound rigidly to their bones, one
atlas (soldiers.png) and its accent material that glows a little so a soldier reads at
night. Each model carries the clips Idle, Walk, Run, Crouch, Aim, Fire, Reload, Hit and
Death, made from a pose per moment: the hips, spine and head are turned, the gun is put
where the clip says, the arms reach for it and the legs for the feet.
"""
import math
import os
import sys

from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import rig  # noqa: E402
from rig import cos01, pulse, sin01, smooth01  # noqa: E402

KINDS = {
    # scale: height factor; bulk: girth; accent: atlas cell of the type's colour.
    "Rifleman": {"scale": 1.0, "bulk": 1.0, "accent": "accent_rifleman", "glow": (0.9, 0.25, 0.1), "style": "rifle"},
    "Heavy": {"scale": 1.08, "bulk": 1.22, "accent": "accent_heavy", "glow": (0.55, 0.15, 0.8), "style": "heavy"},
    "KnifeRunner": {"scale": 0.96, "bulk": 0.88, "accent": "accent_knife", "glow": (0.1, 0.7, 0.65), "style": "knife"},
}


# --- Body ---------------------------------------------------------------------------------
def along(a, b):
    """Centre, length and Euler rotation (degrees) of a part running from a to b."""
    a, b = Vector(a), Vector(b)
    d = b - a
    euler = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_euler("XYZ")
    return (a + b) / 2, d.length, tuple(math.degrees(x) for x in euler)


def limb(m, sk, bone, r0, r1, cell, start=0.0, end=1.0, segments=6, material="main", cap_cell=None):
    head, tail = sk.joint(bone), sk.tail(bone)
    a, b = head.lerp(tail, start), head.lerp(tail, end)
    centre, length, euler = along(a, b)
    m.cylinder(centre, r0, length, cell, segments=segments, bone=bone, rotation=euler, radius_top=r1,
               material=material, cap_cell=cap_cell)


def body(kind):
    k = KINDS[kind]
    s, b = k["scale"], k["bulk"] * 1.12  # a little chunkier than life: reads better small
    sk = rig.Skeleton(kind, s)
    m = common.Mesh(kind + "Mesh", "soldiers")
    accent = k["accent"]
    heavy, knife = kind == "Heavy", kind == "KnifeRunner"
    uniform = "camo_dark" if heavy else "camo"
    shirt = "cloth_black" if knife else uniform

    def at(x, y, z):
        return Vector((x, y, z)) * s

    # Hips and torso.
    m.box(at(0, 0, 0.93), (0.34 * b * s, 0.22 * b * s, 0.2 * s), uniform, bone="Hips", bevel=0.02 * s)
    m.box(at(0, 0, 1.01), (0.36 * b * s, 0.24 * b * s, 0.06 * s), "webbing", bone="Hips", bevel=0.01 * s)
    m.box(at(0, 0, 1.13), (0.31 * b * s, 0.2 * b * s, 0.2 * s), shirt, bone="Spine", bevel=0.02 * s)
    m.box(at(0, 0.0, 1.33), (0.36 * b * s, 0.22 * b * s, 0.26 * s), shirt, bone="Chest", bevel=0.03 * s,
          taper=(1.15, 1.0))
    if kind == "Rifleman":
        m.box(at(0, 0, 1.31), (0.4 * b * s, 0.27 * b * s, 0.25 * s), "webbing", bone="Chest", bevel=0.02 * s,
              taper=(1.06, 1.0))
        for x in (-0.1, 0.0, 0.1):
            m.box(at(x, -0.15, 1.24), (0.07 * s, 0.05 * s, 0.1 * s), "webbing", bone="Chest", bevel=0.008 * s)
        m.box(at(0, 0.17, 1.3), (0.3 * s, 0.12 * s, 0.3 * s), "camo_dark", bone="Chest", bevel=0.03 * s)
        m.box(at(0, 0.17, 1.44), (0.3 * s, 0.12 * s, 0.03 * s), accent, bone="Chest", material="accent")
    elif heavy:
        m.box(at(0, 0, 1.3), (0.44 * b * s, 0.3 * b * s, 0.32 * s), "armour", bone="Chest", bevel=0.03 * s,
              taper=(1.08, 1.04))
        m.box(at(0, -0.185 * b, 1.33), (0.3 * b * s, 0.02 * s, 0.05 * s), accent, bone="Chest", material="accent")
        m.box(at(0, 0, 1.49), (0.26 * b * s, 0.22 * b * s, 0.07 * s), "armour", bone="Chest", bevel=0.015 * s)
        m.box(at(0, 0, 1.1), (0.36 * b * s, 0.25 * b * s, 0.12 * s), "armour", bone="Spine", bevel=0.02 * s)
    else:
        for x in (-0.08, 0.08):
            m.box(at(x, 0, 1.33), (0.05 * s, 0.25 * b * s, 0.28 * s), "webbing", bone="Chest")
        m.box(at(0, -0.13 * b, 1.22), (0.2 * s, 0.05 * s, 0.08 * s), "webbing", bone="Chest", bevel=0.01 * s)
        m.cylinder(at(0, 0, 1.47), 0.09 * s, 0.07 * s, accent, segments=8, bone="Neck", material="accent")
        m.box(at(0.03, 0.1, 1.4), (0.06 * s, 0.04 * s, 0.16 * s), accent, bone="Chest", material="accent",
              rotation=(0, 15, 0))

    # Neck and head.
    m.cylinder(at(0, 0, 1.52), 0.055 * s, 0.12 * s, "skin", segments=6, bone="Neck")
    m.box(at(0, -0.005, 1.65), (0.205 * s, 0.22 * s, 0.24 * s), "face" if not heavy else "skin", bone="Head",
          bevel=0.035 * s, taper=(1.0, 0.95))
    if kind == "Rifleman":
        m.ball(at(0, 0.005, 1.7), 0.135 * s, "helmet", bone="Head", scale=(1.05, 1.12, 0.8), cut_below=-0.1)
        m.cylinder(at(0, 0.005, 1.71), 0.146 * s, 0.035 * s, accent, segments=10, bone="Head", material="accent",
                   caps=False)
        m.box(at(0, -0.14, 1.735), (0.14 * s, 0.03 * s, 0.035 * s), "gunmetal", bone="Head", bevel=0.008 * s)
    elif heavy:
        m.box(at(0, 0.0, 1.67), (0.25 * s, 0.27 * s, 0.28 * s), "armour", bone="Head", bevel=0.05 * s,
              taper=(0.92, 0.92))
        m.box(at(0, -0.13, 1.66), (0.19 * s, 0.03 * s, 0.045 * s), accent, bone="Head", material="accent")
    else:
        m.ball(at(0, 0.01, 1.735), 0.135 * s, accent, bone="Head", scale=(0.84, 0.9, 0.55), cut_below=-0.2,
               material="accent")
        for dz, rx in ((0.0, -35), (-0.05, -55)):
            m.box(at(0.02, 0.135, 1.7 + dz), (0.05 * s, 0.02 * s, 0.09 * s), accent, bone="Head", material="accent",
                  rotation=(rx, 0, 10))

    # Arms.
    for side, sx in (("Left", 1), ("Right", -1)):
        ua, la, hand = side + "UpperArm", side + "LowerArm", side + "Hand"
        limb(m, sk, ua, 0.062 * b * s, 0.052 * b * s, "cloth_black" if knife else uniform, -0.1, 1.0)
        if kind == "Rifleman":
            limb(m, sk, ua, 0.068 * s, 0.066 * s, accent, 0.3, 0.48, material="accent")
        if heavy:
            m.box(sk.joint(ua) + Vector((0.03 * sx, 0, -0.02)) * s, (0.16 * s, 0.17 * b * s, 0.1 * s), "armour",
                  bone=ua, bevel=0.025 * s, rotation=(0, 20 * sx, 0))
            m.box(sk.joint(ua) + Vector((0.085 * sx, 0, -0.03)) * s, (0.02 * s, 0.12 * s, 0.04 * s), accent, bone=ua,
                  material="accent", rotation=(0, 20 * sx, 0))
        limb(m, sk, la, 0.052 * b * s, 0.044 * b * s, "skin_dark" if knife else uniform, 0.0, 1.0)
        if heavy:
            limb(m, sk, la, 0.058 * b * s, 0.05 * b * s, "armour", 0.35, 0.9)
        # Hands (in the gun's frame: fingers wrap below the palm, the thumb on top).
        palm = sk.joint(hand)
        glove = "skin_dark" if knife else "cloth_black"
        if side == "Right":
            m.box(palm + Vector((0, 0.005, -0.035)) * s, (0.085 * s, 0.1 * s, 0.1 * s), glove, bone=hand,
                  bevel=0.015 * s, rotation=(-15, 0, 0))
        else:
            m.box(palm + Vector((0.0, 0.0, -0.03)) * s, (0.09 * s, 0.11 * s, 0.06 * s), glove, bone=hand,
                  bevel=0.015 * s)
            m.box(palm + Vector((0.04 * sx, -0.01, 0.0)) * s, (0.02 * s, 0.09 * s, 0.06 * s), glove, bone=hand)

    # Legs.
    for side, sx in (("Left", 1), ("Right", -1)):
        th, sh, ft = side + "Thigh", side + "Shin", side + "Foot"
        limb(m, sk, th, 0.09 * b * s, 0.072 * b * s, uniform, -0.05, 1.0)
        if heavy:
            limb(m, sk, th, 0.096 * b * s, 0.084 * b * s, "armour", 0.1, 0.55)
        limb(m, sk, sh, 0.07 * b * s, 0.056 * b * s, uniform, 0.0, 0.85)
        knee = sk.joint(sh)
        m.box(knee + Vector((0, -0.06 * b, -0.03)) * s, (0.1 * s, 0.04 * s, 0.11 * s),
              "armour" if heavy else "webbing", bone=sh, bevel=0.012 * s)
        ankle = sk.joint(ft)
        m.box(ankle + Vector((0, -0.03, -0.045)) * s, (0.11 * b * s, 0.25 * s, 0.1 * s), "boots", bone=ft,
              bevel=0.02 * s)
        m.box(ankle + Vector((0, 0.005, 0.03)) * s, (0.1 * b * s, 0.12 * s, 0.1 * s), "boots", bone=sh,
              bevel=0.015 * s)

    materials = {
        "main": common.atlas_material("Soldier", "soldiers", roughness=0.85),
        "accent": common.atlas_material("SoldierAccent", "soldiers", roughness=0.6, emission=k["glow"]),
    }
    triangles = m.triangles()
    mesh = m.finish(materials, parent=sk.obj)
    mod = mesh.modifiers.new("Skeleton", "ARMATURE")
    mod.object = sk.obj
    return sk, mesh, triangles


# --- Clips --------------------------------------------------------------------------------
STYLE = {
    # Where the weapon sits (grip position, rotation) when lowered, aimed and running,
    # and the left palm along it (None: the left hand is free).
    "rifle": {"low": ((-0.15, -0.22, 1.12), (28, 0, 28)), "aim": ((-0.12, -0.3, 1.36), (0, 0, 4)),
              "run": ((-0.12, -0.2, 1.18), (-35, 20, 35)), "fore": Vector((0.0, -0.24, 0.03))},
    "heavy": {"low": ((-0.2, -0.2, 1.06), (12, 0, 14)), "aim": ((-0.19, -0.26, 1.12), (-2, 0, 6)),
              "run": ((-0.16, -0.2, 1.12), (-15, 15, 30)), "fore": Vector((0.0, -0.28, 0.04))},
    "knife": {"low": ((-0.2, -0.14, 1.02), (-60, 0, 10)), "aim": ((-0.2, -0.3, 1.18), (-35, 0, 15)),
              "run": ((-0.18, -0.22, 1.12), (-40, 0, 10)), "fore": None},
}


def mix_pose(a, b, t):
    (pa, ea), (pb, eb) = a, b
    return (tuple(x + (y - x) * t for x, y in zip(pa, pb)), tuple(x + (y - x) * t for x, y in zip(ea, eb)))


def base(sk, style, hold="low"):
    p = rig.Pose(sk)
    pos, eul = STYLE[style][hold]
    p.gun_position = Vector(pos) * sk.scale
    p.gun_euler = eul
    p.fore = STYLE[style]["fore"] * sk.scale if STYLE[style]["fore"] is not None else None
    if style == "knife":
        # The free hand up in a guard.
        p.left_target = (Vector((0.1, -0.26, 1.22)) * sk.scale, (-50, 0, -20))
    return p


def stance(sk, wide=1.0):
    s = sk.scale
    return {"Left": (Vector((0.13 * wide, -0.14, 0.09)) * s, 12, 0),
            "Right": (Vector((-0.13 * wide, 0.12, 0.09)) * s, 28, 0)}


def gait(sk, t, stride, lift, stance_share, width=0.1):
    """Both feet of a walk or run cycle at phase t: each foot slides back along the
    ground for `stance_share` of the cycle, then swings forward lifted."""
    s = sk.scale
    feet = {}
    for side, sx, phase in (("Left", 1, 0.0), ("Right", -1, 0.5)):
        u = (t + phase) % 1.0
        if u < stance_share:
            a = u / stance_share
            y = -stride / 2 + stride * a
            z = 0.09
            pitch = -12 * pulse(a, 0.0, 0.0001, 0.25) + 25 * pulse(a, 0.7, 1.0, 1.0001)
        else:
            a = (u - stance_share) / (1 - stance_share)
            y = stride / 2 - stride * smooth01(a)
            z = 0.09 + lift * math.sin(math.pi * a)
            pitch = 25 * (1 - smooth01(a * 2)) - 12 * smooth01((a - 0.6) / 0.4)
        feet[side] = (Vector((width * sx, y, z)) * s, 0.0, pitch)
    return feet


def clips(sk, style):
    """name -> (frames at 30 fps, loops, pose function of t in [0, 1])."""
    heavy, knife = style == "heavy", style == "knife"
    s = sk.scale

    def idle(t):
        p = base(sk, style)
        breathe = sin01(t)
        p.euler["Chest"] = (1.5 * breathe, 0, 0)
        p.euler["Head"] = (2 * sin01(t + 0.2), 0, 4 * sin01(t * 1.0 + 0.5) * 0.5)
        p.hips_offset = Vector((0, 0, -0.005 * (1 + breathe))) * s
        p.feet = stance(sk, 1.2 if heavy else 1.0)
        p.feet["Left"] = (Vector((0.12, -0.05, 0.09)) * s, 8, 0)
        p.feet["Right"] = (Vector((-0.13, 0.05, 0.09)) * s, 18, 0)
        return p

    def walk(t, run=False):
        p = base(sk, style, "run" if run else "low")
        # Strides match the soldiers' speeds (patrol 1.6 and chase 3.6 m/s; the heavy's
        # 1.2 and 2.6, the knife runner's chase 5): stride / (stance share x cycle).
        stride = {"rifle": (0.9, 1.1), "heavy": (0.8, 0.85), "knife": (0.9, 1.2)}[style][1 if run else 0]
        p.feet = gait(sk, t, stride, 0.16 if run else 0.08, 0.38 if run else 0.6, 0.11 if heavy else 0.1)
        bob = cos01(t * 2)
        p.hips_offset = Vector((0, 0, (-0.05 if run else -0.025) + (0.025 if run else 0.015) * bob)) * s
        lean = (16 if knife else 12) if run else 3
        p.euler["Hips"] = (lean * 0.4, 0, 6 * sin01(t))
        p.euler["Spine"] = (lean * 0.6, 0, -4 * sin01(t))
        p.euler["Chest"] = (0, 2 * sin01(t), -3 * sin01(t))
        p.euler["Head"] = (-lean * 0.8, 0, 2 * sin01(t))
        if knife and run:
            # The free arm pumps against the legs.
            swing = sin01(t)
            p.left_target = (Vector((0.18, -0.1 - 0.2 * swing, 1.05 + 0.08 * swing)) * s, (-40 - 30 * swing, 0, -10))
        return p

    def crouch(t):
        p = base(sk, style, "aim" if not knife else "low")
        p.hips_offset = Vector((0, 0.02, -0.43)) * s
        p.euler["Hips"] = (8, 0, 8)
        p.euler["Spine"] = (10 + 1.0 * sin01(t), 0, 0)
        p.euler["Chest"] = (0, 0, -6)
        p.euler["Head"] = (-12, 0, 4)
        p.gun_position = p.gun_position + Vector((0, 0.02, -0.03)) * s
        p.feet = {"Left": (Vector((0.13, -0.3, 0.09)) * s, 10, 0),
                  "Right": (Vector((-0.12, 0.32, 0.07)) * s, 20, 35)}
        return p

    def aim(t):
        p = base(sk, style, "aim")
        p.elbow_out = 1.6
        p.euler["Hips"] = (0, 0, 12)
        p.euler["Spine"] = (4 + 0.6 * sin01(t), 0, -6)
        p.euler["Chest"] = (3, 0, -6)
        p.euler["Head"] = (8, 6, 0) if not heavy else (2, 0, 0)
        p.hips_offset = Vector((0, 0, -0.03)) * s
        p.feet = stance(sk, 1.3 if heavy else 1.0)
        return p

    def fire(t):
        p = aim(0.0)
        kick = pulse(t, 0.0, 0.12, 0.9)
        if knife:
            # A lunge: the knife stabs forward and returns.
            p.gun_position = p.gun_position + Vector((0.04, -0.28 * kick, -0.04 * kick)) * s
            p.gun_euler = (p.gun_euler[0] + 30 * kick, 0, p.gun_euler[2] - 10 * kick)
            p.euler["Spine"] = (4 + 14 * kick, 0, -6 - 14 * kick)
            p.hips_offset = p.hips_offset + Vector((0, -0.06 * kick, -0.03 * kick)) * s
        else:
            p.gun_position = p.gun_position + Vector((0, 0.035 * kick, 0.01 * kick)) * s
            p.gun_euler = (p.gun_euler[0] - 7 * kick, 0, p.gun_euler[2])
            p.euler["Chest"] = (3 - 3 * kick, 0, -6)
            p.euler["Head"] = (p.euler["Head"][0] - 2 * kick, p.euler["Head"][1], 0)
        return p

    def reload(t):
        p = base(sk, style, "low")
        lowered = pulse(t, 0.0, 0.15, 1.0) if not knife else 0.0
        lift = smooth01(t / 0.15) * (1 - smooth01((t - 0.85) / 0.15))
        aimp = STYLE[style]["aim"]
        low = STYLE[style]["low"]
        pos, eul = mix_pose(low, ((aimp[0][0] + 0.04, aimp[0][1] + 0.05, aimp[0][2] - 0.12), (20, -25, 10)), lift)
        p.gun_position = Vector(pos) * s
        p.gun_euler = eul
        p.euler["Head"] = (18 * lift, 0, 8 * lift)
        p.euler["Spine"] = (5 * lift, 0, 0)
        p.feet = stance(sk)
        if knife:
            # A flourish: the knife flipped in the hand, the guard hand idle.
            spin = smooth01((t - 0.2) / 0.6)
            p.gun_euler = (-35 + 360 * spin, 0, 15)
            p.gun_position = Vector((-0.2, -0.3, 1.18 + 0.12 * pulse(t, 0.2, 0.5, 0.8))) * s
            return p
        # The left hand: magazine out (0.2-0.35), to the pouch (0.35-0.5), back (0.5-0.7).
        grip_world_fore = p.fore
        mag = Vector((0.0, -0.1, -0.12)) * s
        pouch_pos = Vector((0.14, -0.12, 1.02)) * s
        to_mag = smooth01((t - 0.15) / 0.1) * (1 - smooth01((t - 0.72) / 0.12))
        to_pouch = pulse(t, 0.3, 0.42, 0.58)
        del lowered, grip_world_fore
        if to_mag > 0:
            p.fore = (STYLE[style]["fore"] * s).lerp(mag, to_mag)
        if to_pouch > 0:
            # Leave the gun: the palm to the pouch and back, in chest space.
            gun_fore = p.gun_position + Vector((0, -0.12, -0.12)) * s
            p.left_target = (gun_fore.lerp(pouch_pos, to_pouch), (40 * to_pouch, 0, 0))
            p.fore = None
        return p

    def hit(t):
        p = aim(0.0)
        jolt = pulse(t, 0.0, 0.15, 1.0)
        p.euler["Spine"] = (4 - 16 * jolt, 0, -6 + 10 * jolt)
        p.euler["Chest"] = (3 - 8 * jolt, 6 * jolt, -6)
        p.euler["Head"] = (8 - 20 * jolt, -10 * jolt, 8 * jolt)
        p.hips_offset = Vector((0, 0.05 * jolt, -0.03 - 0.03 * jolt)) * s
        p.gun_position = p.gun_position + Vector((0.02, 0.05, -0.1)) * jolt * s
        p.gun_euler = (p.gun_euler[0] + 25 * jolt, 0, p.gun_euler[2] + 15 * jolt)
        return p

    def death(t):
        p = rig.Pose(sk)
        buckle = smooth01(t / 0.35)
        fall = smooth01((t - 0.2) / 0.6)
        settle = pulse(t, 0.75, 0.85, 1.0)
        p.hips_offset = Vector((0, 0.1 * buckle + 0.45 * fall, -0.35 * buckle - 0.45 * fall + 0.03 * settle)) * s
        p.euler["Hips"] = (-10 * buckle - 75 * fall, 0, 10 * fall)
        p.euler["Spine"] = (20 * buckle - 12 * fall, 0, -5 * fall)
        p.euler["Chest"] = (10 * buckle - 8 * fall, 10 * fall, 0)
        p.euler["Head"] = (25 * buckle - 35 * fall, 0, 30 * fall)
        p.legs_fk = {"LeftThigh": (-70 * buckle + 60 * fall, 0, -8), "LeftShin": (95 * buckle - 80 * fall, 0, 0),
                     "RightThigh": (-50 * buckle + 35 * fall, 0, 10), "RightShin": (80 * buckle - 40 * fall, 0, 0),
                     "LeftFoot": (-20 * buckle, 0, 0), "RightFoot": (-10 * buckle, 0, 0)}
        p.arms_fk = {"LeftUpperArm": (-30 * buckle - 40 * fall, -20 * fall, 0), "LeftLowerArm": (-50 * buckle + 30 * fall, 0, 0),
                     "RightUpperArm": (-40 * buckle - 30 * fall, 25 * fall, 0), "RightLowerArm": (-60 * buckle + 40 * fall, 0, 0),
                     "RightHand": (0, 0, -30 * fall)}
        return p

    return {
        "Idle": (60, True, idle),
        "Walk": (36 if heavy else 32, True, lambda t: walk(t)),
        "Run": ({"rifle": 22, "heavy": 24, "knife": 18}[style], True, lambda t: walk(t, run=True)),
        "Crouch": (45, True, crouch),
        "Aim": (45, True, aim),
        "Fire": (6 if style == "heavy" else 8 if style == "rifle" else 16, False, fire),
        "Reload": (66 if not knife else 40, False, reload),
        "Hit": (14, False, hit),
        "Death": (42, False, death),
    }


def build(kind, out_dir):
    common.clear_scene()
    sk, mesh, triangles = body(kind)
    common.bake_ao([mesh], distance=0.25 * sk.scale, strength=0.7, ground=False)
    for name, (frames, loop, pose_at) in clips(sk, KINDS[kind]["style"]).items():
        rig.record(sk, name, frames, pose_at, loop)
    # Stand at rest for the export's bind pose.
    for pb in sk.obj.pose.bones:
        pb.location = (0, 0, 0)
        pb.rotation_quaternion = (1, 0, 0, 0)
    path = os.path.join(out_dir, kind + ".glb")
    common.export(path, animations=True)
    print(f"{kind}: {triangles} triangles -> {path}")
    return sk, mesh


def main():
    common.build_models(build, KINDS)


if __name__ == "__main__":
    main()
