"""Builds the weapons: a first-person view model (the gun with the player's hands and
sleeves) and a world model (the gun alone, for pickups and enemies' hands) of each:

    blender -b --factory-startup -P assets/art/blender/make_guns.py -- OUT_DIR [NAME ...]

writes <Weapon>_View.glb for Hands, Knife, Pistol, Rifle, Shotgun, SMG, Sniper and LMG,
and <Weapon>_World.glb for each but Hands. A gun is modelled in its own frame: the origin
is the palm on the grip, the barrel runs along -Y (glTF's +Z) and up is +Z. The view
model places it in the camera's frame (the eye at the origin looking along -Y), with a
`Sight` node on the sight line and a `Muzzle` node at the barrel's end, and clips Fire,
Reload and Draw (Reload as long as the game's reload).
"""
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402


# --- Guns -------------------------------------------------------------------------------------
class Gun:
    """One weapon's parts and facts. `build(body, magazine)` adds the parts to two meshes
    (the magazine comes out in a reload); fore is where the left palm holds it."""

    def __init__(self, name, build, sight, muzzle, fore, view_at, reload_time, fire_time, magazine_drop=0.2,
                 view_yaw=4.0, view_pitch=0.0):
        self.name, self.build = name, build
        self.sight, self.muzzle, self.fore = Vector(sight), Vector(muzzle), Vector(fore) if fore else None
        self.view_at, self.view_yaw, self.view_pitch = Vector(view_at), view_yaw, view_pitch
        self.reload_time, self.fire_time, self.magazine_drop = reload_time, fire_time, magazine_drop


def rail(g, y0, y1, z, width=0.022, teeth=10):
    """A toothed accessory rail along the top from y0 to y1 at height z."""
    pts = [(y0, z)]
    step = (y1 - y0) / teeth
    for i in range(teeth):
        a = y0 + i * step
        pts += [(a + step * 0.15, z + 0.008), (a + step * 0.65, z + 0.008), (a + step * 0.8, z)]
    pts += [(y1, z), (y1, z - 0.006), (y0, z - 0.006)]
    g.profile(pts[::-1], width, "parkerized")


def red_dot(g, y, z):
    g.profile([(y + 0.035, z), (y - 0.035, z), (y - 0.035, z + 0.012), (y - 0.02, z + 0.018), (y + 0.02, z + 0.018),
               (y + 0.035, z + 0.012)], 0.032, "parkerized")
    g.cylinder((0, y, z + 0.038), 0.02, 0.055, "gunmetal", segments=10, rotation=(90, 0, 0), cap_cell="lens")
    g.box((0, y, z + 0.064), (0.014, 0.02, 0.01), "gunmetal")


def pistol_grip(g, cell="polymer", y=0.0, scale=1.0):
    s = scale
    g.profile([(y - 0.012 * s, 0.022), (y + 0.034 * s, 0.022), (y + 0.06 * s, -0.07 * s), (y + 0.052 * s, -0.09 * s),
               (y + 0.024 * s, -0.092 * s), (y + 0.01 * s, -0.06 * s), (y - 0.004 * s, -0.045 * s),
               (y - 0.002 * s, -0.025 * s), (y - 0.014 * s, -0.012 * s)], 0.032, cell)


def trigger_group(g, y0=-0.07, z=0.018):
    g.profile([(y0, z), (y0 + 0.06, z), (y0 + 0.06, z - 0.006), (y0 + 0.006, z - 0.006), (y0 + 0.004, z - 0.035),
               (y0 - 0.002, z - 0.035), (y0, z - 0.03)], 0.01, "parkerized")
    g.profile([(y0 + 0.03, z), (y0 + 0.036, z), (y0 + 0.028, z - 0.024), (y0 + 0.022, z - 0.024)], 0.006, "steel")


def rifle(g, mag):
    # Lower receiver with its magazine well, upper with rail, charging handle and port.
    g.profile([(0.075, 0.06), (0.075, 0.03), (0.03, 0.018), (-0.04, 0.018), (-0.045, 0.0), (-0.11, 0.0),
               (-0.115, 0.018), (-0.17, 0.025), (-0.17, 0.06)], 0.044, "gunmetal")
    g.profile([(0.08, 0.1), (0.08, 0.06), (-0.2, 0.06), (-0.2, 0.1)], 0.04, "parkerized")
    rail(g, 0.07, -0.19, 0.1)
    g.box((-0.018, -0.02, 0.078), (0.006, 0.06, 0.02), "polymer")
    g.box((0, 0.085, 0.092), (0.03, 0.012, 0.012), "steel")
    # Handguard: octagonal, tan, with slots; the barrel and flash hider past it.
    g.cylinder((0, -0.32, 0.074), 0.03, 0.26, "polymer_tan", segments=8, rotation=(90, 22.5, 0))
    for y in (-0.24, -0.29, -0.34, -0.39):
        g.box((0, y, 0.074), (0.066, 0.025, 0.018), "polymer")
    rail(g, -0.2, -0.44, 0.104, teeth=8)
    g.cylinder((0, -0.52, 0.074), 0.01, 0.16, "gunmetal", segments=8, rotation=(90, 0, 0))
    g.cylinder((0, -0.62, 0.074), 0.015, 0.06, "parkerized", segments=8, rotation=(90, 0, 0))
    g.profile([(-0.455, 0.06), (-0.435, 0.06), (-0.44, 0.125), (-0.448, 0.125)], 0.012, "parkerized")
    red_dot(g, -0.03, 0.108)
    pistol_grip(g)
    trigger_group(g)
    # Buffer tube and a tan stock with its rubber pad.
    g.cylinder((0, 0.13, 0.074), 0.016, 0.12, "gunmetal", segments=8, rotation=(90, 0, 0))
    g.profile([(0.14, 0.102), (0.33, 0.1), (0.352, 0.09), (0.352, -0.035), (0.33, -0.04), (0.29, -0.03),
               (0.2, 0.035), (0.15, 0.045)], 0.042, "polymer_tan")
    g.box((0, 0.36, 0.03), (0.046, 0.016, 0.135), "rubber", bevel=0.004)
    # The magazine: a curved box, ridged.
    mag.profile([(-0.045, 0.02), (-0.11, 0.02), (-0.115, -0.05), (-0.135, -0.12), (-0.165, -0.185), (-0.11, -0.205),
                 (-0.08, -0.13), (-0.06, -0.06), (-0.05, 0.0)], 0.028, "polymer")
    mag.box((0, -0.138, -0.197), (0.032, 0.06, 0.014), "polymer", rotation=(-20, 0, 0))


def pistol(g, mag):
    # Slide with serrations and sights; frame with rail and trigger guard; angled grip.
    g.profile([(0.04, 0.058), (0.04, 0.086), (0.03, 0.092), (-0.14, 0.092), (-0.15, 0.084), (-0.15, 0.058)], 0.03,
              "gunmetal")
    for y in (0.012, 0.022, 0.032):
        g.box((0, y, 0.076), (0.032, 0.004, 0.024), "parkerized")
    g.box((0, 0.034, 0.097), (0.024, 0.01, 0.01), "parkerized")
    g.box((0, -0.136, 0.097), (0.006, 0.008, 0.01), "sight_dot")
    g.box((-0.0155, -0.03, 0.07), (0.002, 0.04, 0.014), "steel")
    g.profile([(0.035, 0.058), (-0.145, 0.058), (-0.145, 0.04), (-0.07, 0.036), (-0.06, 0.024), (0.03, 0.024)], 0.028,
              "polymer")
    g.cylinder((0, -0.151, 0.073), 0.0075, 0.004, "parkerized", segments=6, rotation=(90, 0, 0))
    g.profile([(-0.005, 0.026), (0.035, 0.026), (0.062, -0.075), (0.054, -0.092), (0.024, -0.094), (0.008, -0.06),
               (-0.004, -0.01)], 0.03, "polymer")
    trigger_group(g, -0.065, 0.026)
    mag.box((0, 0.04, -0.094), (0.026, 0.034, 0.012), "gunmetal", rotation=(-16, 0, 0))


def shotgun(g, mag):
    g.profile([(0.06, 0.1), (0.06, 0.035), (0.03, 0.025), (-0.12, 0.025), (-0.15, 0.035), (-0.15, 0.1),
               (-0.13, 0.108), (0.04, 0.108)], 0.046, "gunmetal")
    g.box((-0.0235, -0.05, 0.075), (0.002, 0.08, 0.03), "parkerized")
    g.cylinder((0, -0.43, 0.083), 0.014, 0.56, "gunmetal", segments=8, rotation=(90, 0, 0))
    g.box((0, -0.42, 0.1), (0.006, 0.54, 0.005), "parkerized")
    g.ball((0, -0.705, 0.104), 0.004, "brass", subdivisions=1)
    g.cylinder((0, -0.4, 0.048), 0.013, 0.5, "parkerized", segments=8, rotation=(90, 0, 0))
    g.cylinder((0, -0.655, 0.048), 0.015, 0.02, "steel", segments=8, rotation=(90, 0, 0))
    g.box((0, -0.64, 0.066), (0.012, 0.02, 0.03), "parkerized")
    trigger_group(g, -0.06, 0.025)
    # A wooden stock with a pistol-grip wrist.
    g.profile([(0.06, 0.098), (0.06, 0.03), (0.03, 0.02), (0.045, -0.06), (0.07, -0.085), (0.095, -0.075),
               (0.09, -0.03), (0.2, 0.0), (0.4, -0.04), (0.42, -0.045), (0.42, 0.09), (0.4, 0.095), (0.2, 0.085)],
              0.044, "wood")
    g.box((0, 0.428, 0.025), (0.046, 0.016, 0.145), "rubber", bevel=0.004)
    # The pump slides in a reload, so it is the part that moves.
    mag.cylinder((0, -0.35, 0.048), 0.027, 0.17, "wood", segments=8, rotation=(90, 22.5, 0))
    for y in (-0.3, -0.33, -0.36, -0.39):
        mag.cylinder((0, y, 0.048), 0.0285, 0.01, "polymer", segments=8, rotation=(90, 22.5, 0), caps=False)


def smg(g, mag):
    g.profile([(0.08, 0.1), (0.08, 0.03), (0.04, 0.02), (-0.05, 0.02), (-0.055, 0.005), (-0.1, 0.005),
               (-0.105, 0.02), (-0.19, 0.025), (-0.2, 0.04), (-0.2, 0.09), (-0.18, 0.1)], 0.05, "polymer")
    rail(g, 0.06, -0.17, 0.1, width=0.022, teeth=8)
    g.box((0.026, -0.02, 0.07), (0.004, 0.06, 0.018), "parkerized")
    # An integral suppressor.
    g.cylinder((0, -0.28, 0.062), 0.024, 0.17, "gunmetal", segments=10, rotation=(90, 0, 0))
    for y in (-0.215, -0.345):
        g.cylinder((0, y, 0.062), 0.026, 0.012, "parkerized", segments=10, rotation=(90, 0, 0), caps=False)
    # A vertical foregrip under the front.
    g.profile([(-0.125, 0.025), (-0.16, 0.025), (-0.165, -0.07), (-0.155, -0.085), (-0.125, -0.085),
               (-0.12, -0.07)], 0.03, "polymer")
    pistol_grip(g)
    trigger_group(g, -0.05, 0.02)
    red_dot(g, -0.04, 0.108)
    for x in (-0.018, 0.018):  # the folding stock's wire frame
        g.box((x, 0.19, 0.06), (0.007, 0.22, 0.008), "parkerized")
        g.box((x, 0.2, 0.025), (0.007, 0.2, 0.008), "parkerized", rotation=(-12, 0, 0))
    g.box((0, 0.3, 0.04), (0.046, 0.014, 0.08), "rubber", bevel=0.003)
    mag.profile([(-0.055, 0.01), (-0.1, 0.01), (-0.102, -0.19), (-0.053, -0.19)], 0.026, "gunmetal")
    mag.box((0, -0.078, -0.195), (0.03, 0.052, 0.012), "polymer")


def sniper(g, mag):
    g.cylinder((0, -0.04, 0.062), 0.022, 0.26, "gunmetal", segments=10, rotation=(90, 0, 0))
    g.cylinder((0, -0.5, 0.062), 0.013, 0.52, "gunmetal", segments=8, rotation=(90, 0, 0), radius_top=0.011)
    g.profile([(-0.76, 0.045), (-0.81, 0.045), (-0.81, 0.08), (-0.76, 0.08)], 0.04, "parkerized")
    for y in (-0.775, -0.795):
        g.box((0, y, 0.062), (0.042, 0.006, 0.026), "polymer")
    # Scope: tube, bells, turrets, rings.
    g.cylinder((0, -0.06, 0.13), 0.019, 0.26, "gunmetal", segments=10, rotation=(90, 0, 0))
    g.cylinder((0, -0.225, 0.13), 0.034, 0.08, "gunmetal", segments=10, rotation=(90, 0, 0), radius_top=0.02,
               cap_cell="lens")
    g.cylinder((0, 0.1, 0.13), 0.02, 0.06, "gunmetal", segments=10, rotation=(90, 0, 0), radius_top=0.028,
               cap_cell="lens")
    g.cylinder((0, -0.05, 0.16), 0.012, 0.03, "parkerized", segments=8)
    g.cylinder((-0.025, -0.05, 0.13), 0.011, 0.02, "parkerized", segments=8, rotation=(0, 90, 0))
    for y in (-0.13, 0.03):
        g.profile([(y + 0.012, 0.08), (y - 0.012, 0.08), (y - 0.012, 0.13), (y + 0.012, 0.13)], 0.042, "parkerized")
    # Bolt handle out to the right (-X), with a round knob.
    g.box((-0.04, 0.06, 0.062), (0.05, 0.01, 0.01), "steel", rotation=(0, 0, 15))
    g.ball((-0.068, 0.066, 0.062), 0.013, "steel", subdivisions=1)
    # An olive chassis stock with a thumbhole grip and cheek rest, and a folded bipod.
    g.profile([(-0.36, 0.06), (-0.36, 0.02), (-0.3, 0.005), (-0.07, 0.005), (-0.005, 0.0), (0.02, -0.097),
               (0.05, -0.097), (0.06, -0.085), (0.07, -0.03), (0.2, -0.02), (0.37, -0.07), (0.4, -0.07), (0.4, 0.095),
               (0.37, 0.1), (0.28, 0.1), (0.27, 0.125), (0.12, 0.125), (0.1, 0.08), (0.09, 0.06)], 0.05, "olive")
    g.box((0, 0.408, 0.013), (0.052, 0.016, 0.17), "rubber", bevel=0.004)
    trigger_group(g, -0.06, 0.01)
    for x in (-0.014, 0.014):
        g.box((x, -0.47, 0.018), (0.008, 0.22, 0.01), "parkerized")
    g.box((0, -0.36, 0.02), (0.04, 0.02, 0.02), "parkerized")
    mag.profile([(-0.0, 0.012), (-0.07, 0.012), (-0.07, -0.035), (0.0, -0.035)], 0.034, "gunmetal")


def lmg(g, mag):
    g.profile([(0.1, 0.13), (0.1, 0.02), (0.04, 0.0), (-0.22, 0.0), (-0.24, 0.03), (-0.24, 0.1), (-0.2, 0.13)],
              0.07, "gunmetal")
    g.profile([(0.06, 0.15), (0.06, 0.13), (-0.19, 0.13), (-0.19, 0.145), (-0.16, 0.158), (0.03, 0.158)], 0.068,
              "parkerized")
    # Carry handle over the barrel's root.
    g.profile([(-0.15, 0.16), (-0.16, 0.19), (-0.3, 0.19), (-0.31, 0.16), (-0.29, 0.16), (-0.28, 0.175),
               (-0.18, 0.175), (-0.17, 0.16)], 0.016, "polymer")
    g.cylinder((0, -0.37, 0.07), 0.028, 0.26, "gunmetal", segments=8, rotation=(90, 22.5, 0), caps=False)
    for y in (-0.27, -0.32, -0.37, -0.42, -0.47):
        g.cylinder((0, y, 0.07), 0.03, 0.012, "polymer", segments=8, rotation=(90, 22.5, 0), caps=False)
    g.cylinder((0, -0.62, 0.07), 0.016, 0.24, "gunmetal", segments=8, rotation=(90, 0, 0))
    g.cylinder((0, -0.76, 0.07), 0.022, 0.05, "parkerized", segments=8, rotation=(90, 0, 0))
    g.profile([(-0.69, 0.075), (-0.675, 0.075), (-0.68, 0.12), (-0.688, 0.12)], 0.012, "parkerized")
    g.box((0, 0.04, 0.168), (0.03, 0.03, 0.02), "parkerized")
    pistol_grip(g, scale=1.05)
    trigger_group(g, -0.065, 0.0)
    # Skeleton stock.
    g.profile([(0.1, 0.12), (0.36, 0.1), (0.38, 0.095), (0.38, -0.04), (0.35, -0.045), (0.33, -0.02),
               (0.33, 0.075), (0.13, 0.075), (0.1, 0.04)], 0.05, "polymer")
    g.box((0, 0.39, 0.028), (0.054, 0.018, 0.14), "rubber", bevel=0.004)
    for x, rz in ((-0.02, 10), (0.02, -10)):  # bipod legs, folded under the barrel
        g.box((x, -0.56, 0.035), (0.01, 0.28, 0.012), "parkerized", rotation=(0, 0, rz))
    # The ammunition box hangs under the left of the receiver, its belt feeding in.
    mag.profile([(-0.02, 0.0), (-0.15, 0.0), (-0.16, -0.12), (-0.01, -0.12)], 0.1, "olive", x=0.015)
    mag.box((0.015, -0.085, -0.06), (0.104, 0.02, 0.09), "parkerized")
    mag.box((0.04, -0.11, 0.02), (0.03, 0.05, 0.05), "brass", rotation=(0, -30, 0))


def knife(g, mag):
    g.cylinder((0, 0.005, 0.0), 0.017, 0.11, "rubber", segments=8, rotation=(90, 22.5, 0))
    for y in (-0.02, 0.01, 0.04):
        g.cylinder((0, y, 0.0), 0.019, 0.008, "polymer", segments=8, rotation=(90, 22.5, 0), caps=False)
    g.profile([(-0.05, 0.03), (-0.06, 0.03), (-0.06, -0.03), (-0.05, -0.035)], 0.016, "steel")
    g.cylinder((0, 0.065, 0.0), 0.019, 0.012, "steel", segments=8, rotation=(90, 22.5, 0))
    # The blade: a clip point, its edge below, a fuller along its flat.
    g.profile([(-0.06, -0.016), (-0.22, -0.012), (-0.265, 0.0), (-0.235, 0.008), (-0.18, 0.016), (-0.06, 0.018)],
              0.006, "knife_edge")
    g.profile([(-0.07, 0.004), (-0.17, 0.004), (-0.17, 0.01), (-0.07, 0.01)], 0.0068, "steel")
    del mag


def hands_only(g, mag):
    del g, mag


GUNS = {
    # name: builder, sight, muzzle, left palm, grip in view, reload seconds, shot seconds.
    "Knife": Gun("Knife", knife, (0, 0, 0.1), (0, -0.265, 0.0), None, (-0.2, -0.4, -0.19), 0.0, 0.5, view_yaw=10, view_pitch=30),
    "Pistol": Gun("Pistol", pistol, (0, 0.035, 0.1), (0, -0.155, 0.072), (0.0, -0.005, -0.02), (-0.17, -0.42, -0.15),
                  1.4, 0.25, 0.12),
    "Rifle": Gun("Rifle", rifle, (0, -0.03, 0.135), (0, -0.665, 0.055), (0.0, -0.3, 0.02), (-0.21, -0.42, -0.17),
                 2.2, 0.11),
    "Shotgun": Gun("Shotgun", shotgun, (0, 0.0, 0.098), (0, -0.7, 0.077), (0.0, -0.34, 0.018), (-0.21, -0.42, -0.17),
                   2.8, 0.8, 0.0),
    "SMG": Gun("SMG", smg, (0, -0.03, 0.124), (0, -0.35, 0.055), (0.0, -0.14, -0.06), (-0.2, -0.4, -0.17), 1.8,
               0.08),
    "Sniper": Gun("Sniper", sniper, (0, 0.12, 0.125), (0, -0.845, 0.06), (0.0, -0.26, 0.01), (-0.21, -0.42, -0.18),
                  3.0, 1.25, 0.08),
    "LMG": Gun("LMG", lmg, (0, 0.04, 0.15), (0, -0.765, 0.06), (0.0, -0.3, 0.035), (-0.22, -0.42, -0.2), 4.5, 0.1,
               0.25),
    "Hands": Gun("Hands", hands_only, (0, -0.2, 0.1), (0, -0.12, 0.0), (0.3, 0.05, 0.0), (-0.15, -0.4, -0.17), 0.0,
                 0.4),
}


def materials():
    return {"main": common.atlas_material("Weapon", "weapons", roughness=0.55, metallic=0.0)}


def gun_meshes(gun):
    body = common.Mesh(gun.name, "weapons")
    mag = common.Mesh(gun.name + "Magazine", "weapons")
    gun.build(body, mag)
    return body, mag


# --- Hands ------------------------------------------------------------------------------------
def fist(m, palm, rotation=(0, 0, 0), flat=False):
    """A gloved hand round a grip at `palm` (gun frame): knuckles forward, thumb on top."""
    rot = _matrix(rotation)
    if flat:
        m.box(palm + rot @ Vector((0, 0.0, -0.028)), (0.09, 0.11, 0.055), "glove", bevel=0.014, rotation=rotation)
        m.box(palm + rot @ Vector((0.042, -0.01, 0.004)), (0.022, 0.09, 0.05), "glove", rotation=rotation)
    else:
        m.box(palm + rot @ Vector((0, 0.005, -0.03)), (0.088, 0.1, 0.1), "glove", bevel=0.016, rotation=rotation)
        m.box(palm + rot @ Vector((0.0, -0.035, 0.03)), (0.03, 0.06, 0.026), "glove", bevel=0.008, rotation=rotation)


def forearm(m, wrist, elbow):
    d = elbow - wrist
    euler = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_euler("XYZ")
    deg = tuple(math.degrees(a) for a in euler)
    m.cylinder((wrist + elbow) / 2, 0.043, d.length, "sleeve", segments=8, rotation=deg, radius_top=0.056,
               cap_cell="glove")
    cuff = wrist + d.normalized() * 0.03
    m.cylinder(cuff, 0.047, 0.05, "glove", segments=8, rotation=deg, caps=False)


def _matrix(rotation):
    from mathutils import Euler
    return Euler([math.radians(a) for a in rotation], "XYZ").to_matrix()


# Where the elbows are, off the bottom of the screen, in the camera's frame.
RIGHT_ELBOW = Vector((-0.3, -0.1, -0.42))
LEFT_ELBOW = Vector((0.1, -0.12, -0.46))


def view_model(gun, out_dir):
    common.clear_scene()
    mats = materials()
    root = common.link(bpy.data.objects.new(gun.name + "_View", None))
    body, mag = gun_meshes(gun)
    placement = (Matrix.Translation(gun.view_at) @ Matrix.Rotation(math.radians(gun.view_yaw), 4, "Z")
                 @ Matrix.Rotation(math.radians(-gun.view_pitch), 4, "X"))
    to_gun = placement.inverted()
    arms = common.Mesh(gun.name + "Arms", "weapons")
    left = common.Mesh(gun.name + "LeftArm", "weapons")
    if gun.name == "Hands":
        # Two fists up in a guard.
        fist(arms, Vector((0, 0, 0)), (-20, 0, -10))
        forearm(arms, Vector((0.0, 0.07, -0.05)), to_gun @ RIGHT_ELBOW)
        lpalm = Vector((0.3, 0.04, 0.02))
        fist(left, lpalm, (-20, 0, 10))
        forearm(left, lpalm + Vector((0.0, 0.07, -0.05)), to_gun @ LEFT_ELBOW)
    else:
        grip_tilt = (-18, 0, 0) if gun.name != "Knife" else (0, 0, 0)
        fist(arms, Vector((0, 0, 0)), grip_tilt)
        forearm(arms, Vector((0.0, 0.065, -0.045)), to_gun @ RIGHT_ELBOW)
        if gun.fore is not None:
            fist(left, gun.fore, flat=True)
            forearm(left, gun.fore + Vector((0.012, 0.06, -0.05)), to_gun @ LEFT_ELBOW)
    triangles = sum(x.triangles() for x in (body, mag, arms, left))
    gun_obj = body.finish(mats, parent=root) if body.bm.faces else common.link(bpy.data.objects.new(gun.name, None))
    gun_obj.parent = root
    gun_obj.name = "Gun"
    gun_obj.matrix_basis = placement
    parts = [gun_obj]
    mag_obj = mag.finish(mats, parent=gun_obj) if mag.bm.faces else None
    if mag_obj:
        mag_obj.name = "Magazine"
        parts.append(mag_obj)
    arms_obj = arms.finish(mats, parent=gun_obj)
    arms_obj.name = "RightArm"
    parts.append(arms_obj)
    left_obj = left.finish(mats, parent=gun_obj) if left.bm.faces else None
    if left_obj:
        left_obj.name = "LeftArm"
        parts.append(left_obj)
    common.empty("Sight", gun.sight, gun_obj)
    common.empty("Muzzle", gun.muzzle, gun_obj)
    common.bake_ao([p for p in parts if p.type == "MESH"], distance=0.04, strength=0.6, ground=False)
    clips_for_view(gun, gun_obj, mag_obj, left_obj)
    path = os.path.join(out_dir, gun.name + "_View.glb")
    common.export(path, animations=True)
    print(f"{gun.name}_View: {triangles} triangles -> {path}")


def world_object(gun, mats):
    """The gun alone as one object in the scene (the magazine in), occlusion baked;
    returns (object, triangles)."""
    body, mag = gun_meshes(gun)
    # One mesh: the magazine stays in.
    mag_obj = mag.finish(mats) if mag.bm.faces else None
    triangles = body.triangles() + (sum(len(p.vertices) - 2 for p in mag_obj.data.polygons) if mag_obj else 0)
    obj = body.finish(mats)
    if mag_obj:
        bpy.ops.object.select_all(action="DESELECT")
        mag_obj.select_set(True)
        obj.select_set(True)
        bpy.context.view_layer.objects.active = obj
        bpy.ops.object.join()
    obj.name = gun.name + "_World"
    common.bake_ao([obj], distance=0.04, strength=0.6, ground=False)
    return obj, triangles


def world_model(gun, out_dir):
    common.clear_scene()
    obj, triangles = world_object(gun, materials())
    common.empty("Muzzle", gun.muzzle, obj)
    path = os.path.join(out_dir, gun.name + "_World.glb")
    common.export(path)
    print(f"{gun.name}_World: {triangles} triangles -> {path}")


# --- View clips -------------------------------------------------------------------------------
def key_track(obj, name, keys):
    """Keys obj's location/rotation at [(seconds, location, euler degrees)] as an action
    on an NLA track named `name` (tracks of one name across objects are one glTF clip)."""
    fps = bpy.context.scene.render.fps
    obj.animation_data_create()
    action = bpy.data.actions.new(f"{name}_{obj.name}")
    obj.animation_data.action = action
    obj.rotation_mode = "XYZ"
    rest_loc, rest_rot = obj.location.copy(), obj.rotation_euler.copy()
    for seconds, loc, rot in keys:
        obj.location = rest_loc + Vector(loc)
        obj.rotation_euler = [rest_rot[i] + math.radians(rot[i]) for i in range(3)]
        frame = 1 + seconds * fps
        obj.keyframe_insert("location", frame=frame)
        obj.keyframe_insert("rotation_euler", frame=frame)
    obj.location, obj.rotation_euler = rest_loc, rest_rot
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(action.name, 1, action)
    obj.animation_data.action = None


def clips_for_view(gun, gun_obj, mag_obj, left_obj):
    still = (0, 0, 0)
    # Draw: up from below the screen.
    key_track(gun_obj, "Draw", [(0.0, (0.02, 0.06, -0.22), (-35, 0, 8)), (0.28, (0, 0, 0.01), (3, 0, 0)),
                                (0.4, still, still)])
    t = gun.fire_time
    if gun.name in ("Knife", "Hands"):
        # A slash (or a punch) forward and back.
        key_track(gun_obj, "Fire", [(0.0, still, still), (t * 0.3, (0.12, -0.16, 0.05), (10, 25, 30)),
                                    (t * 0.6, (0.05, -0.05, 0.0), (0, 5, 10)), (t, still, still)])
        if gun.name == "Hands" and left_obj:
            key_track(left_obj, "Fire", [(0.0, still, still), (t, still, still)])
        return
    kick = {"Shotgun": 2.2, "Sniper": 2.5}.get(gun.name, 1.0)
    key_track(gun_obj, "Fire", [(0.0, still, still), (min(0.03, t * 0.3), (0, 0.03 * kick, 0.004), (4 * kick, 0, 0)),
                                (t, still, still)])
    r = gun.reload_time
    if r <= 0:
        return
    # Reload: the gun tips and rolls, the magazine drops out and a fresh one goes in.
    key_track(gun_obj, "Reload", [(0.0, still, still), (0.18 * r, (0.03, 0.02, -0.05), (18, -25, -10)),
                                  (0.82 * r, (0.03, 0.02, -0.05), (18, -25, -10)), (r, still, still)])
    if mag_obj and gun.magazine_drop > 0:
        drop = (0, 0.0, -gun.magazine_drop)
        key_track(mag_obj, "Reload", [(0.0, still, still), (0.25 * r, still, still), (0.38 * r, drop, (-20, 0, 0)),
                                      (0.55 * r, drop, (-20, 0, 0)), (0.72 * r, (0, 0, -0.01), still),
                                      (0.78 * r, still, still), (r, still, still)])
        if left_obj:
            key_track(left_obj, "Reload", [(0.0, still, still), (0.22 * r, (0, 0.2, -0.08), (0, 0, 0)),
                                           (0.38 * r, (0, 0.22, -0.2), still), (0.55 * r, (0, 0.22, -0.2), still),
                                           (0.72 * r, (0, 0.21, -0.08), still), (0.85 * r, still, still),
                                           (r, still, still)])
    elif mag_obj:
        # Pump: shells in at the port, then a rack of the pump.
        keys = [(0.0, still, still)]
        n = 4
        for i in range(n):
            a = (0.15 + 0.6 * i / n) * r
            keys += [(a, (0, 0.0, 0), still), (a + 0.3 * r / n, (0, 0.06, 0), still)]
        keys += [(0.85 * r, (0, 0.08, 0), still), (0.92 * r, still, still), (r, still, still)]
        key_track(mag_obj, "Reload", keys)
        if left_obj:
            lk = [(0.0, still, still)]
            for i in range(n):
                a = (0.15 + 0.6 * i / n) * r
                lk += [(a, (0.0, 0.3, -0.06), (0, 0, 20)), (a + 0.3 * r / n, (0.0, 0.34, -0.02), (0, 0, 20))]
            lk += [(0.85 * r, (0, 0.08, 0), still), (0.92 * r, still, still), (r, still, still)]
            key_track(left_obj, "Reload", lk)


def build(name, out_dir):
    gun = GUNS[name]
    view_model(gun, out_dir)
    if name != "Hands":
        world_model(gun, out_dir)


def main():
    common.build_models(build, GUNS)


if __name__ == "__main__":
    main()
