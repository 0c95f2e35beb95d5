#!/usr/bin/env python3
"""Draws the menu's own sprites into assets/sprites (Debian's python3-pil and python3-numpy):

    python3 assets/menu/make_menu_sprites.py            write them
    python3 assets/menu/make_menu_sprites.py --check    compare with the checked-in files

The daily reward's three claim states, a thumbnail of each map, an icon per kind of
mission, the veil over the menu's backdrop and the parts of the home panel's soldier; the coin, the lock and the gun pictures are the art's (assets/art). Each is drawn
at four times its size and scaled down, so edges are smooth. Icons are white on
transparent, for the scene to tint; pictures carry their own colours.
"""
import argparse
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "art"))
import pngfiles  # noqa: E402

OUT = os.path.join(os.path.dirname(HERE), "sprites")
SS = 4  # supersampling
IMAGES = {}  # file name: RGBA pixels


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def save(img, name):
    w, h = img.size[0] // SS, img.size[1] // SS
    IMAGES[name + ".png"] = np.asarray(img.resize((w, h), Image.LANCZOS))


def scaled(points, s=SS, dx=0, dy=0):
    return [((x + dx) * s, (y + dy) * s) for x, y in points]


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical_gradient(w, h, top, bottom):
    """A w x h image (in supersampled pixels) fading from top to bottom."""
    grad = Image.new("RGBA", (1, h))
    for y in range(h):
        grad.putpixel((0, y), lerp(top, bottom, y / max(1, h - 1)))
    return grad.resize((w, h))


def masked(fill, mask):
    """fill (an image of the canvas's size) where mask is set, transparent elsewhere."""
    out = Image.new("RGBA", fill.size, (0, 0, 0, 0))
    out.paste(fill, (0, 0), mask)
    return out


def shape_mask(size, draw_fn):
    mask = Image.new("L", size, 0)
    draw_fn(ImageDraw.Draw(mask))
    return mask


# --- The daily reward's claim button ------------------------------------------------------------
def claim_button(name, top, bottom, icon):
    w, h = 380, 110
    img = canvas(w, h)
    body = shape_mask(img.size, lambda m: m.rounded_rectangle([0, 0, w * SS - 1, h * SS - 1], radius=22 * SS, fill=255))
    img.alpha_composite(masked(vertical_gradient(*img.size, top, bottom), body))
    shine = shape_mask(img.size, lambda m: m.rounded_rectangle([6 * SS, 5 * SS, (w - 6) * SS, h * SS * 0.46], radius=18 * SS, fill=60))
    img.alpha_composite(masked(Image.new("RGBA", img.size, (255, 255, 255, 255)), shine))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2 * SS, 2 * SS, (w - 2) * SS, (h - 2) * SS], radius=21 * SS, outline=(255, 255, 255, 90), width=3 * SS)
    icon(d, 58 * SS, h * SS / 2, 30 * SS)
    save(img, name)


def gift(d, x, y, r):
    white = (255, 255, 255, 235)
    d.rounded_rectangle([x - r, y - r * 0.35, x + r, y + r], radius=r * 0.12, fill=white)
    d.rounded_rectangle([x - r * 1.12, y - r * 0.75, x + r * 1.12, y - r * 0.3], radius=r * 0.1, fill=white)
    ribbon = (200, 90, 20, 255)
    d.rectangle([x - r * 0.16, y - r * 0.75, x + r * 0.16, y + r], fill=ribbon)
    d.ellipse([x - r * 0.8, y - r * 1.25, x - r * 0.05, y - r * 0.7], outline=white, width=int(r * 0.2))
    d.ellipse([x + r * 0.05, y - r * 1.25, x + r * 0.8, y - r * 0.7], outline=white, width=int(r * 0.2))


def tick(d, x, y, r):
    d.line([(x - r * 0.8, y), (x - r * 0.2, y + r * 0.6), (x + r * 0.9, y - r * 0.6)], fill=(255, 255, 255, 240),
           width=int(r * 0.32), joint="curve")


def clock(d, x, y, r):
    white = (255, 255, 255, 220)
    d.ellipse([x - r, y - r, x + r, y + r], outline=white, width=int(r * 0.2))
    d.line([(x, y), (x, y - r * 0.62)], fill=white, width=int(r * 0.18))
    d.line([(x, y), (x + r * 0.48, y + r * 0.2)], fill=white, width=int(r * 0.18))


# --- Map thumbnails -----------------------------------------------------------------------------
def map_thumbnail(name, sky_top, sky_bottom, ground, skyline, lights=(), moon=False, water=None):
    w, h = 512, 288
    img = Image.new("RGBA", (w * SS, h * SS))
    img.paste(vertical_gradient(w * SS, h * SS, sky_top, sky_bottom), (0, 0))
    d = ImageDraw.Draw(img)
    horizon = int(h * SS * 0.68)
    if moon:
        d.ellipse([380 * SS, 34 * SS, 424 * SS, 78 * SS], fill=(236, 238, 220, 255))
        for k in range(40):
            x, y = (k * 97) % w, (k * 53) % int(horizon / SS * 0.8)
            d.ellipse([x * SS, y * SS, x * SS + 3 * SS, y * SS + 3 * SS], fill=(220, 225, 240, 200))
    else:
        d.ellipse([392 * SS, 30 * SS, 452 * SS, 90 * SS], fill=(255, 244, 200, 255))
    ground_img = vertical_gradient(w * SS, h * SS - horizon, ground[0], ground[1])
    img.paste(ground_img, (0, horizon))
    if water is not None:
        img.paste(vertical_gradient(w * SS, int(h * SS * 0.12), water[0], water[1]), (0, horizon))
    for colour, points in skyline:
        d.polygon([(x * SS, y * SS) for x, y in points], fill=colour)
    for x, y, r, colour in lights:
        glow = shape_mask(img.size, lambda m: m.ellipse([(x - r * 3) * SS, (y - r * 3) * SS, (x + r * 3) * SS, (y + r * 3) * SS], fill=110))
        img.alpha_composite(masked(Image.new("RGBA", img.size, colour), glow.filter(ImageFilter.GaussianBlur(r * SS * 1.5))))
        d.ellipse([(x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS], fill=colour)
    save(img, name)


def maps():
    sil = (40, 44, 40, 255)
    map_thumbnail("Map_Training", (120, 176, 230, 255), (206, 226, 240, 255), ((110, 150, 72, 255), (70, 104, 46, 255)), [
        ((86, 104, 70, 255), [(0, 196), (60, 176), (140, 188), (220, 170), (300, 186), (380, 166), (512, 184), (512, 196)]),
        ((150, 130, 90, 255), [(60, 200), (100, 168), (140, 200)]),                   # tent
        ((130, 112, 78, 255), [(150, 200), (196, 160), (242, 200)]),
        ((60, 60, 60, 255), [(330, 210), (334, 210), (334, 120), (330, 120)]),      # flag pole
        ((60, 200, 90, 255), [(334, 122), (380, 132), (334, 144)]),                  # flag
        ((120, 96, 60, 255), [(410, 206), (470, 206), (470, 186), (410, 186)]),      # crates
        ((104, 82, 52, 255), [(430, 186), (462, 186), (462, 168), (430, 168)]),
    ])
    map_thumbnail("Map_Outpost", (96, 150, 214, 255), (236, 214, 170, 255), ((214, 178, 120, 255), (168, 130, 82, 255)), [
        ((176, 150, 110, 255), [(0, 196), (80, 180), (170, 192), (260, 172), (380, 190), (512, 176), (512, 196)]),
        (sil, [(60, 196), (60, 110), (54, 110), (54, 100), (104, 100), (104, 110), (98, 110), (98, 196)]),   # watchtower
        ((90, 84, 70, 255), [(48, 100), (110, 100), (79, 82)]),
        ((120, 104, 80, 255), [(140, 196), (140, 150), (280, 150), (280, 196)]),                          # barracks
        ((96, 84, 66, 255), [(132, 152), (288, 152), (270, 136), (150, 136)]),
        ((150, 150, 150, 255), [(320, 196), (320, 160), (372, 160), (372, 196)]),                          # fuel tank
        ((130, 130, 130, 255), [(320, 162), (372, 162), (364, 150), (328, 150)]),
        ((140, 88, 60, 255), [(400, 200), (500, 200), (500, 166), (400, 166)]),                            # container
    ])
    harbour_lights = [(150, 150, 3, (255, 200, 120, 255)), (250, 140, 3, (255, 200, 120, 255)),
                      (446, 166, 2.5, (255, 190, 110, 255)), (96, 176, 2.5, (255, 210, 140, 255))]
    map_thumbnail("Map_Harbour", (10, 16, 38, 255), (40, 56, 90, 255), ((40, 46, 56, 255), (22, 26, 32, 255)), [
        ((30, 34, 44, 255), [(0, 196), (0, 160), (120, 160), (120, 130), (200, 130), (200, 196)]),         # warehouses
        ((24, 28, 36, 255), [(210, 196), (210, 150), (300, 150), (300, 196)]),
        ((34, 40, 52, 255), [(320, 70), (328, 70), (328, 196), (320, 196)]),                               # crane
        ((34, 40, 52, 255), [(290, 70), (440, 70), (440, 78), (290, 78)]),
        ((34, 40, 52, 255), [(400, 78), (402, 78), (402, 120), (400, 120)]),
        ((46, 52, 66, 255), [(340, 196), (350, 176), (500, 176), (512, 186), (512, 196)]),                 # ship
        ((52, 60, 76, 255), [(420, 176), (420, 156), (460, 156), (460, 176)]),
    ], lights=harbour_lights, moon=True, water=((24, 40, 70, 255), (40, 56, 90, 255)))


# --- The veil over the menu's backdrop ------------------------------------------------------------
def veil():
    """White from clear at the top to opaque at the bottom, eased, for the scene to tint:
    the backdrop shows behind the title and darkens where the small buttons are."""
    w, h = 8, 256
    img = Image.new("RGBA", (w, h))
    for y in range(h):
        t = y / (h - 1)
        img.paste((255, 255, 255, int(round(255 * t * t * (3 - 2 * t)))), (0, y, w, y + 1))
    IMAGES["Veil.png"] = np.asarray(img)


# --- The home panel's soldier -----------------------------------------------------------------
# His four parts, each filling its rectangle in the scene at twice its size in canvas units;
# the colours are the soldiers' of the levels: grey camouflage, a helmet with an orange band.
SKIN, SKIN_SHADE = (214, 160, 118, 255), (176, 124, 88, 255)
CAMO = [(74, 78, 82, 255), (52, 56, 60, 255), (98, 102, 104, 255), (38, 40, 44, 255)]
HELMET, BAND, BOOT = (70, 76, 66, 255), (232, 132, 26, 255), (28, 28, 30, 255)


def camouflaged(size, mask, seed):
    """The camouflage cloth, blotched the same way on every run, cut to the mask."""
    rnd = random.Random(seed)
    cloth = Image.new("RGBA", size, CAMO[0])
    d = ImageDraw.Draw(cloth)
    for _ in range(size[0] * size[1] // (18 * SS) ** 2):
        x, y = rnd.uniform(0, size[0]), rnd.uniform(0, size[1])
        r = rnd.uniform(5, 12) * SS
        d.ellipse([x - r, y - r * 0.7, x + r, y + r * 0.7], fill=CAMO[rnd.randrange(1, len(CAMO))])
    return masked(cloth, mask)


def soldier_head():
    w = h = 88
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([18 * SS, 26 * SS, 70 * SS, 84 * SS], radius=18 * SS, fill=SKIN)      # face
    d.rectangle([18 * SS, 64 * SS, 70 * SS, 84 * SS], fill=SKIN_SHADE)                          # the jaw in shade
    d.rounded_rectangle([18 * SS, 58 * SS, 70 * SS, 78 * SS], radius=12 * SS, fill=SKIN)
    for x in (34, 54):
        d.rectangle([(x - 3) * SS, 50 * SS, (x + 3) * SS, 56 * SS], fill=(30, 26, 24, 255))  # eyes
    d.pieslice([10 * SS, 4 * SS, 78 * SS, 76 * SS], 180, 360, fill=HELMET)                    # helmet
    d.rectangle([6 * SS, 36 * SS, 82 * SS, 44 * SS], fill=HELMET)                               # its brim
    d.rectangle([12 * SS, 30 * SS, 76 * SS, 37 * SS], fill=BAND)
    save(img, "SoldierHead")


def soldier_torso():
    w, h = 120, 200
    img = canvas(w, h)
    body = shape_mask(img.size, lambda m: m.rounded_rectangle([4 * SS, 0, (w - 4) * SS, h * SS], radius=22 * SS, fill=255))
    img.alpha_composite(camouflaged(img.size, body, 11))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([18 * SS, 24 * SS, (w - 18) * SS, 150 * SS], radius=12 * SS, fill=(44, 48, 50, 255))  # vest
    for y in (60, 100):
        d.rounded_rectangle([28 * SS, y * SS, 56 * SS, (y + 30) * SS], radius=5 * SS, fill=(58, 62, 64, 255))
        d.rounded_rectangle([64 * SS, y * SS, 92 * SS, (y + 30) * SS], radius=5 * SS, fill=(58, 62, 64, 255))
    d.rectangle([4 * SS, 168 * SS, (w - 4) * SS, 184 * SS], fill=(34, 34, 34, 255))             # belt
    d.rectangle([52 * SS, 166 * SS, 68 * SS, 186 * SS], fill=(120, 110, 80, 255))               # buckle
    d.polygon(scaled([(38, 0), (60, 22), (82, 0)]), fill=SKIN_SHADE)                             # collar
    save(img, "SoldierTorso")


def soldier_legs():
    w, h = 100, 160
    img = canvas(w, h)
    legs = shape_mask(img.size, lambda m: (m.rounded_rectangle([0, 0, 46 * SS, h * SS], radius=10 * SS, fill=255),
                                           m.rounded_rectangle([54 * SS, 0, w * SS, h * SS], radius=10 * SS, fill=255),
                                           m.rectangle([0, 0, w * SS, 24 * SS], fill=255)))
    img.alpha_composite(camouflaged(img.size, legs, 23))
    d = ImageDraw.Draw(img)
    for x0 in (0, 54):
        d.rounded_rectangle([x0 * SS, 128 * SS, (x0 + 46) * SS, h * SS], radius=8 * SS, fill=BOOT)
        d.rectangle([(x0 + 6) * SS, 60 * SS, (x0 + 40) * SS, 84 * SS], fill=(44, 48, 50, 255))   # knee pads
    save(img, "SoldierLegs")


def soldier_arm():
    w, h = 32, 140
    img = canvas(w, h)
    sleeve = shape_mask(img.size, lambda m: m.rounded_rectangle([0, 0, w * SS, 112 * SS], radius=12 * SS, fill=255))
    img.alpha_composite(camouflaged(img.size, sleeve, 37))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 100 * SS, w * SS, 112 * SS], fill=(44, 48, 50, 255))                          # cuff
    d.rounded_rectangle([2 * SS, 108 * SS, (w - 2) * SS, h * SS], radius=12 * SS, fill=SKIN)      # hand
    save(img, "SoldierArm")


# --- Mission kinds ------------------------------------------------------------------------------
WHITE = (255, 255, 255, 255)


def icon(name, draw_fn):
    n = 128
    img = canvas(n, n)
    draw_fn(ImageDraw.Draw(img), SS)
    save(img, name)


def crosshair(d, s, cx=64, cy=64, r=40, width=8):
    d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], outline=WHITE, width=width * s)
    for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
        d.line([((cx + dx * r * 0.45) * s, (cy + dy * r * 0.45) * s), ((cx + dx * r * 1.3) * s, (cy + dy * r * 1.3) * s)],
               fill=WHITE, width=width * s)
    d.ellipse([(cx - 5) * s, (cy - 5) * s, (cx + 5) * s, (cy + 5) * s], fill=WHITE)


def head_shot(d, s):
    d.ellipse([40 * s, 16 * s, 88 * s, 68 * s], fill=WHITE)            # head
    d.rounded_rectangle([26 * s, 72 * s, 102 * s, 124 * s], radius=22 * s, fill=WHITE)  # shoulders
    d.ellipse([54 * s, 32 * s, 74 * s, 52 * s], fill=(0, 0, 0, 0))
    d.ellipse([60 * s, 38 * s, 68 * s, 46 * s], fill=WHITE)


def stopwatch(d, s):
    d.ellipse([20 * s, 26 * s, 108 * s, 114 * s], outline=WHITE, width=10 * s)
    d.rectangle([56 * s, 8 * s, 72 * s, 22 * s], fill=WHITE)
    d.line([(64 * s, 70 * s), (64 * s, 40 * s)], fill=WHITE, width=9 * s)
    d.line([(64 * s, 70 * s), (86 * s, 80 * s)], fill=WHITE, width=9 * s)


def flag(d, s):
    d.rectangle([24 * s, 12 * s, 34 * s, 120 * s], fill=WHITE)
    d.polygon(scaled([(34, 16), (108, 30), (80, 48), (108, 66), (34, 72)]), fill=WHITE)


def bomb(d, s):
    d.ellipse([14 * s, 34 * s, 100 * s, 120 * s], fill=WHITE)
    d.rectangle([66 * s, 30 * s, 86 * s, 48 * s], fill=WHITE)
    d.arc([76 * s, 6 * s, 116 * s, 46 * s], 180, 300, fill=WHITE, width=6 * s)
    d.polygon(scaled([(108, 4), (114, 14), (124, 12), (116, 20), (122, 28), (110, 24), (104, 30), (106, 18)]), fill=WHITE)


def defuse(d, s):
    bomb(d, s)
    d.line([(34 * s, 60 * s), (80 * s, 106 * s)], fill=(0, 0, 0, 0), width=10 * s)
    d.line([(80 * s, 60 * s), (34 * s, 106 * s)], fill=(0, 0, 0, 0), width=10 * s)


def shield(d, s):
    d.polygon(scaled([(64, 8), (112, 24), (106, 76), (64, 122), (22, 76), (16, 24)]), fill=WHITE)
    d.polygon(scaled([(64, 24), (96, 35), (92, 72), (64, 104)]), fill=(0, 0, 0, 0))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the checked-in files instead of writing")
    parser.add_argument("--out", default=OUT, help="the sprites folder (default: assets/sprites)")
    args = parser.parse_args()
    claim_button("DailyClaim", (255, 196, 64, 255), (214, 120, 12, 255), gift)
    claim_button("DailyClaimed", (96, 196, 104, 255), (36, 132, 56, 255), tick)
    claim_button("DailyNotReady", (98, 108, 124, 255), (58, 66, 80, 255), clock)
    maps()
    veil()
    soldier_head()
    soldier_torso()
    soldier_legs()
    soldier_arm()
    icon("Mission_Kill", crosshair)
    icon("Mission_HeadShot", head_shot)
    icon("Mission_Timed", stopwatch)
    icon("Mission_Capture", flag)
    icon("Mission_Plant", bomb)
    icon("Mission_Dispose", defuse)
    icon("Mission_Defend", shield)
    # The folder also holds the art's sprites, so files this does not make are no fault.
    return pngfiles.write_or_check(IMAGES, args.out, args.check, "menu sprites", complete=False)


if __name__ == "__main__":
    sys.exit(main())
