"""The soldiers' skeleton and the maths that poses it: forward kinematics for the hips,
spine and head, two-bone inverse kinematics for arms and legs, and keyframing a pose as
each bone's local transform. A clip is a function of time that says where the hips, the
gun and the feet are; the arms follow the gun, the legs the feet.

Bone frames follow Blender: a bone's Y axis runs head to tail. The hands' frames are the
gun's: Y up and Z along the barrel (forward, -Y in the body), so a weapon hung on
`RightHand` at identity sits in the grip pointing where the hand points.
"""
import math

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

import common

FORWARD = Vector((0, -1, 0))
UP = Vector((0, 0, 1))

# Joint positions at rest for a soldier 1.78 m tall (helmet included), scaled per type.
# x is the soldier's left (Blender's +X with the front along -Y).
JOINTS = {
    "Hips": ((0, 0, 0.95), (0, 0, 1.05), None),
    "Spine": ((0, 0, 1.05), (0, 0, 1.22), "Hips"),
    "Chest": ((0, 0, 1.22), (0, 0, 1.46), "Spine"),
    "Neck": ((0, 0, 1.46), (0, 0, 1.56), "Chest"),
    "Head": ((0, 0, 1.56), (0, 0, 1.76), "Neck"),
}
for side, sx in (("Left", 1), ("Right", -1)):
    JOINTS[f"{side}UpperArm"] = ((0.2 * sx, 0, 1.42), (0.24 * sx, 0, 1.14), "Chest")
    JOINTS[f"{side}LowerArm"] = ((0.24 * sx, 0, 1.14), (0.26 * sx, 0, 0.88), f"{side}UpperArm")
    JOINTS[f"{side}Thigh"] = ((0.1 * sx, 0, 0.93), (0.1 * sx, 0, 0.51), "Hips")
    JOINTS[f"{side}Shin"] = ((0.1 * sx, 0, 0.51), (0.1 * sx, 0, 0.09), f"{side}Thigh")
    JOINTS[f"{side}Foot"] = ((0.1 * sx, 0, 0.09), (0.1 * sx, -0.14, 0.03), f"{side}Shin")
# The hands' heads are the palms, ahead of and above the wrists as a fist round a grip is.
PALM_FROM_WRIST = {"Right": Vector((0, -0.06, 0.03)), "Left": Vector((0, -0.05, 0.05))}
for side, sx in (("Left", 1), ("Right", -1)):
    wrist = Vector(JOINTS[f"{side}LowerArm"][1])
    palm = wrist + PALM_FROM_WRIST[side]
    JOINTS[f"{side}Hand"] = (tuple(palm), tuple(palm + Vector((0, 0, 0.08))), f"{side}LowerArm")

ORDER = ["Hips", "Spine", "Chest", "Neck", "Head",
         "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
         "LeftThigh", "LeftShin", "LeftFoot", "RightThigh", "RightShin", "RightFoot"]


class Skeleton:
    """An armature built from JOINTS scaled by `scale`, with its rest frames at hand."""

    def __init__(self, name, scale=1.0):
        self.scale = scale
        data = bpy.data.armatures.new(name + "Skeleton")
        self.obj = common.link(bpy.data.objects.new(name, data))
        bpy.context.view_layer.objects.active = self.obj
        bpy.ops.object.mode_set(mode="EDIT")
        for bone in ORDER:
            head, tail, parent = JOINTS[bone]
            eb = data.edit_bones.new(bone)
            eb.head = Vector(head) * scale
            eb.tail = Vector(tail) * scale
            # Z forward (the hands' Z is the gun's barrel); the feet, lying forward, Z up.
            eb.align_roll(UP if bone.endswith("Foot") else FORWARD)
            if parent:
                eb.parent = data.edit_bones[parent]
                eb.use_connect = False
        bpy.ops.object.mode_set(mode="OBJECT")
        self.rest = {b.name: b.matrix_local.copy() for b in data.bones}
        self.length = {b.name: b.length for b in data.bones}
        for pb in self.obj.pose.bones:
            pb.rotation_mode = "QUATERNION"

    def joint(self, bone):
        return self.rest[bone].translation.copy()

    def tail(self, bone):
        return self.rest[bone] @ Vector((0, self.length[bone], 0))

    # Keyframing ------------------------------------------------------------------------------
    def key(self, poses, frame, previous):
        """Keys each bone's armature-space pose matrix (bone -> Matrix) at `frame` as its
        local transform; `previous` keeps quaternions on one hemisphere from key to key."""
        for bone in ORDER:
            pose = poses[bone]
            parent = JOINTS[bone][2]
            if parent:
                local = (self.rest[bone].inverted() @ self.rest[parent]) @ poses[parent].inverted() @ pose
            else:
                local = self.rest[bone].inverted() @ pose
            loc, rot, _ = local.decompose()
            if bone in previous and previous[bone].dot(rot) < 0:
                rot = -rot
            previous[bone] = rot
            pb = self.obj.pose.bones[bone]
            pb.location = loc
            pb.rotation_quaternion = rot
            pb.keyframe_insert("location", frame=frame, group=bone)
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)


# --- Pose maths ---------------------------------------------------------------------------------
def rotation(euler_degrees):
    return Euler([math.radians(a) for a in euler_degrees], "XYZ").to_matrix().to_4x4()


def about(point, rot):
    """A rotation about a point."""
    return Matrix.Translation(point) @ rot @ Matrix.Translation(-point)


def two_bone(start, target, l1, l2, pole):
    """The elbow (or knee) of a two-bone chain from `start` reaching for `target`, bent
    towards `pole`; a target out of reach is pulled in along the line."""
    d = target - start
    dist = max(1e-4, min(d.length, (l1 + l2) * 0.999))
    dn = d.normalized()
    cos_a = max(-1.0, min(1.0, (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)))
    a = math.acos(cos_a)
    p = pole - start
    perp = p - dn * p.dot(dn)
    perp = perp.normalized() if perp.length > 1e-6 else Vector((0, -1, 0))
    return start + dn * (math.cos(a) * l1) + perp * (math.sin(a) * l1), start + dn * dist


def aim_bone(rest_matrix, deform_parent, head, tail_target):
    """The pose of a limb bone: its rest frame carried by the parent's deformation, then
    swung (by the smallest rotation) so that it runs from `head` towards `tail_target`."""
    carried = deform_parent @ rest_matrix
    current = (carried.to_3x3() @ Vector((0, 1, 0))).normalized()
    wanted = (tail_target - head).normalized()
    swing = current.rotation_difference(wanted).to_matrix().to_4x4()
    frame = swing @ carried.to_3x3().to_4x4()
    frame.translation = head
    return frame


class Pose:
    """One frame of a clip, built in body space (the armature's), and solved into the
    17 bones' pose matrices."""

    def __init__(self, skeleton):
        self.sk = skeleton
        self.hips_offset = Vector((0, 0, 0))
        self.euler = {b: (0, 0, 0) for b in ("Hips", "Spine", "Chest", "Neck", "Head")}
        # The gun's frame at rest: the right palm, barrel forward. Set by the clip as a
        # position and a rotation in the chest's space (they follow the chest).
        self.gun_position = skeleton.joint("RightHand")
        self.gun_euler = (0, 0, 0)
        self.fore = None  # the left palm in the gun's frame (None: the left arm is free)
        self.left_target = None  # (position, euler) of the left palm in chest space, overriding fore
        self.right_free = None  # (position, euler) of the right palm in chest space, no gun
        self.feet = None  # {"Left": (ankle position, yaw, pitch), "Right": ...} in body space
        self.legs_fk = None  # {bone: euler} instead of feet
        self.arms_fk = None  # {bone: euler} instead of the gun (both arms)
        self.elbow_out = 1.0  # how far the elbows flare (aiming raises the right one)

    def solve(self):
        sk = self.sk
        poses, deform = {}, {}
        x = Matrix.Translation(self.hips_offset)
        for bone in ("Hips", "Spine", "Chest", "Neck", "Head"):
            parent = JOINTS[bone][2]
            base = deform[parent] if parent else x
            deform[bone] = base @ about(sk.joint(bone), rotation(self.euler[bone]))
            poses[bone] = deform[bone] @ sk.rest[bone]
        chest = deform["Chest"]

        # Arms.
        grip = chest @ Matrix.Translation(self.gun_position) @ rotation(self.gun_euler) @ Matrix.Translation(
            -sk.joint("RightHand"))
        hands = {}
        if self.arms_fk:
            for side in ("Left", "Right"):
                parent = chest
                for part in ("UpperArm", "LowerArm", "Hand"):
                    bone = side + part
                    deform[bone] = parent @ about(sk.joint(bone), rotation(self.arms_fk.get(bone, (0, 0, 0))))
                    poses[bone] = deform[bone] @ sk.rest[bone]
                    parent = deform[bone]
        else:
            if self.right_free:
                pos, eul = self.right_free
                hands["Right"] = chest @ Matrix.Translation(pos) @ rotation(eul) @ Matrix.Translation(
                    -sk.joint("RightHand"))
            else:
                hands["Right"] = grip
            if self.left_target:
                pos, eul = self.left_target
                hands["Left"] = chest @ Matrix.Translation(pos) @ rotation(eul) @ Matrix.Translation(
                    -sk.joint("LeftHand"))
            elif self.fore is not None:
                palm = grip @ (sk.joint("RightHand") + self.fore)
                hands["Left"] = Matrix.Translation(palm) @ grip.to_3x3().to_4x4() @ Matrix.Translation(
                    -sk.joint("LeftHand"))
            else:
                # A free left arm hangs relaxed, a little forward.
                hands["Left"] = chest @ Matrix.Translation(Vector((0.05, -0.12, -0.12)) * sk.scale)
            for side, sx in (("Left", 1), ("Right", -1)):
                self._arm(side, sx, chest, hands[side], deform, poses)

        # Legs.
        hips = deform["Hips"]
        for side, sx in (("Left", 1), ("Right", -1)):
            if self.legs_fk:
                parent = hips
                for part in ("Thigh", "Shin", "Foot"):
                    bone = side + part
                    deform[bone] = parent @ about(sk.joint(bone), rotation(self.legs_fk.get(bone, (0, 0, 0))))
                    poses[bone] = deform[bone] @ sk.rest[bone]
                    parent = deform[bone]
            else:
                self._leg(side, sx, hips, deform, poses)
        return poses

    def _arm(self, side, sx, chest, hand_deform, deform, poses):
        sk = self.sk
        upper, lower, hand = side + "UpperArm", side + "LowerArm", side + "Hand"
        shoulder = chest @ sk.joint(upper)
        wrist_rest = sk.tail(lower)
        wrist = hand_deform @ wrist_rest
        pole = chest @ (sk.joint(upper) + Vector((0.45 * sx * self.elbow_out, 0.35, -0.5)) * sk.scale)
        elbow, wrist = two_bone(shoulder, wrist, sk.length[upper], sk.length[lower], pole)
        poses[upper] = aim_bone(sk.rest[upper], chest, shoulder, elbow)
        deform[upper] = poses[upper] @ sk.rest[upper].inverted()
        poses[lower] = aim_bone(sk.rest[lower], deform[upper], elbow, wrist)
        deform[lower] = poses[lower] @ sk.rest[lower].inverted()
        poses[hand] = hand_deform @ sk.rest[hand]
        deform[hand] = hand_deform

    def _leg(self, side, sx, hips, deform, poses):
        sk = self.sk
        thigh, shin, foot = side + "Thigh", side + "Shin", side + "Foot"
        hip = hips @ sk.joint(thigh)
        if self.feet and side in self.feet:
            ankle, yaw, pitch = self.feet[side]
        else:
            ankle, yaw, pitch = sk.joint(foot), 0.0, 0.0
        forward = (hips.to_3x3() @ FORWARD)
        forward.z = 0
        forward = forward.normalized() if forward.length > 1e-6 else FORWARD
        pole = hip + (forward * 0.6 + Vector((0.05 * sx, 0, -0.2))) * sk.scale
        knee, ankle = two_bone(hip, ankle, sk.length[thigh], sk.length[shin], pole)
        poses[thigh] = aim_bone(sk.rest[thigh], hips, hip, knee)
        deform[thigh] = poses[thigh] @ sk.rest[thigh].inverted()
        poses[shin] = aim_bone(sk.rest[shin], deform[thigh], knee, ankle)
        deform[shin] = poses[shin] @ sk.rest[shin].inverted()
        foot_rot = about(sk.joint(foot), rotation((pitch, 0, yaw)))
        deform[foot] = Matrix.Translation(ankle - sk.joint(foot)) @ foot_rot
        poses[foot] = deform[foot] @ sk.rest[foot]


# --- Clips ------------------------------------------------------------------------------------
def record(skeleton, name, frames, pose_at, loop=True):
    """Keys `frames` + 1 frames of the clip (the last equal to the first when it loops)
    into an action of its own on an NLA track named after it, which the exporter turns
    into one glTF animation of that name."""
    obj = skeleton.obj
    obj.animation_data_create()
    action = bpy.data.actions.new(name)
    obj.animation_data.action = action
    previous = {}
    for f in range(frames + 1):
        t = (f % frames) / frames if loop else f / frames
        skeleton.key(pose_at(t).solve(), f + 1, previous)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 1, action)
    obj.animation_data.action = None
    return action


def smooth01(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def pulse(t, start, peak, end):
    """0 before start, rising to 1 at peak, back to 0 at end (smoothly)."""
    if t <= start or t >= end:
        return 0.0
    if t < peak:
        return smooth01((t - start) / (peak - start))
    return 1.0 - smooth01((t - peak) / (end - peak))


def sin01(t):
    return math.sin(2 * math.pi * t)


def cos01(t):
    return math.cos(2 * math.pi * t)
