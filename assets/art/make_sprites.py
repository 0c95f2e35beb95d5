#!/usr/bin/env python3
"""Draws the interface's pictures that are drawn rather than rendered (assets/sprites):

    python3 assets/art/make_sprites.py            write them
    python3 assets/art/make_sprites.py --check    compare with the checked-in files

The coin, the loading screen's circle and bar (each with its dark back; the menu fills
the front one by its progress) and the lock of a locked mission. Shapes are signed
distance fields drawn four times over and averaged, so edges are smooth; colours come from
the game's palette (README: art direction). The gun pictures and the menu's backdrop are
renders of our models (blender/make_pictures.py), not made here.
"""
import argparse
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pngfiles  # noqa: E402
import texgen as tg  # noqa: E402

OUT = os.path.join(os.path.dirname(HERE), "sprites")
SUPER = 4

ORANGE = "#e8841a"
GOLD = "#ffd23a"
SLATE = "#1c232c"


def canvas(width, height):
    """Pixel coordinates of a supersampled canvas, in output pixels from the centre."""
    ys, xs = np.meshgrid((np.arange(height * SUPER) + 0.5) / SUPER - height / 2,
                         (np.arange(width * SUPER) + 0.5) / SUPER - width / 2, indexing="ij")
    return xs, ys


def cover(distance):
    """Coverage of a shape from its signed distance (negative inside), in output pixels."""
    return np.clip(0.5 - distance, 0.0, 1.0)


def circle(x, y, r):
    return np.sqrt(x * x + y * y) - r


def capsule(x, y, half_width, radius):
    """A horizontal capsule (a bar with round ends)."""
    dx = np.maximum(np.abs(x) - (half_width - radius), 0.0)
    return np.sqrt(dx * dx + y * y) - radius


def round_rect(x, y, hw, hh, r):
    qx, qy = np.abs(x) - hw + r, np.abs(y) - hh + r
    ox, oy = np.maximum(qx, 0.0), np.maximum(qy, 0.0)
    return np.sqrt(ox * ox + oy * oy) + np.minimum(np.maximum(qx, qy), 0.0) - r


def star(x, y, r_out, r_in, points=5):
    """A star's distance, approximated by the polygon's edges (good enough for an emblem)."""
    d = np.full(x.shape, 1e9)
    inside = np.zeros(x.shape, dtype=bool)
    verts = []
    for k in range(points * 2):
        radius = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / points
        verts.append((radius * math.cos(a), radius * math.sin(a)))
    for k in range(len(verts)):
        (x0, y0), (x1, y1) = verts[k], verts[(k + 1) % len(verts)]
        ex, ey = x1 - x0, y1 - y0
        wx, wy = x - x0, y - y0
        t = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0)
        px, py = wx - ex * t, wy - ey * t
        d = np.minimum(d, np.sqrt(px * px + py * py))
        crosses = ((y0 <= y) & (y < y1)) | ((y1 <= y) & (y < y0))
        xint = x0 + (y - y0) * ex / np.where(ey == 0, 1e-9, ey)
        inside ^= crosses & (x < xint)
    return np.where(inside, -d, d)


def layer(base, colour, coverage):
    """Paints `colour` (an RGB array or image) over an RGBA float image by coverage."""
    colour = np.asarray(colour, dtype=float)
    if colour.ndim == 1:
        colour = np.broadcast_to(colour, base.shape[:2] + (3,))
    a = coverage[..., None]
    rgb = base[..., :3] * (1 - a) + colour * a
    alpha = base[..., 3:] + (1 - base[..., 3:]) * a
    return np.concatenate([rgb, alpha], axis=-1)


def finish(image):
    small = tg.downsample(image, SUPER)
    return tg.to_rgba8(small[..., :3], small[..., 3])


def vertical(y, height, top, bottom):
    """A top-to-bottom colour gradient across the canvas."""
    return tg.ramp((y + height / 2) / height, [(0.0, top), (1.0, bottom)])


# --- Sprites ----------------------------------------------------------------------------------
def coin(size=256):
    x, y = canvas(size, size)
    k = size / 128.0  # the strokes were drawn for 128 pixels
    img = np.zeros(x.shape + (4,))
    r = size * 0.46
    img = layer(img, tg.hex_rgb("#6a4a08"), cover(circle(x, y, r)))
    img = layer(img, vertical(y, size, "#ffe27a", "#c98a12"), cover(circle(x, y, r - 3 * k)))
    img = layer(img, vertical(y, size, "#c98a12", "#ffe27a"), cover(np.abs(circle(x, y, r * 0.74)) - 2.0 * k))
    emblem = star(x, y + 1.5 * k, r * 0.5, r * 0.22)
    img = layer(img, vertical(y, size, "#fff2b0", "#e0a021"), cover(emblem))
    img = layer(img, tg.hex_rgb("#8a5e0a"), cover(np.abs(emblem) - 0.8 * k) * 0.6)
    shine = cover(circle(x + r * 0.35, y + r * 0.45, r * 0.22)) * cover(circle(x, y, r - 4 * k)) * 0.35
    img = layer(img, np.array([1.0, 1.0, 1.0]), shine)
    return finish(img)


def ring(size, colour_top, colour_bottom, outline, highlight=True):
    x, y = canvas(size, size)
    img = np.zeros(x.shape + (4,))
    outer, inner = size * 0.47, size * 0.36
    mid, half = (outer + inner) / 2, (outer - inner) / 2
    band = np.abs(circle(x, y, mid)) - half
    img = layer(img, tg.hex_rgb(outline), cover(band - 0.0))
    img = layer(img, vertical(y, size, colour_top, colour_bottom), cover(band + 2.0))
    if highlight:
        glint = cover(np.abs(circle(x, y, mid + half * 0.45)) - half * 0.12) * np.clip(-y / size * 2.0, 0.0, 1.0)
        img = layer(img, np.array([1.0, 1.0, 1.0]), glint * 0.45)
    return finish(img)


def bar(width, height, front):
    x, y = canvas(width, height)
    img = np.zeros(x.shape + (4,))
    hw, r = width / 2 - 1, height / 2 - 1
    shape = capsule(x, y, hw, r)
    if front:
        img = layer(img, tg.hex_rgb("#7a3a08"), cover(shape))
        fill = vertical(y, height, "#ffb03a", "#d2650e")
        stripes = tg.smoothstep(0.45, 0.55, tg.triangle((x + y) / (height * 0.9))) * 0.18
        fill = fill * (1.0 - stripes[..., None])
        img = layer(img, fill, cover(shape + 2.0))
        gloss = cover(capsule(x, y + height * 0.2, hw - 6, r * 0.35)) * 0.3
        img = layer(img, np.array([1.0, 1.0, 1.0]), gloss)
    else:
        img = layer(img, tg.hex_rgb("#0b0f14"), cover(shape))
        img = layer(img, vertical(y, height, "#141a22", "#27313d"), cover(shape + 2.0))
    return finish(img)


def lock(size=128):
    x, y = canvas(size, size)
    img = np.zeros(x.shape + (4,))
    body = round_rect(x, y - size * 0.12, size * 0.28, size * 0.22, size * 0.06)
    shackle = np.maximum(np.abs(circle(x, y + size * 0.1, size * 0.17)) - size * 0.05, y + size * 0.1)
    shackle = np.minimum(shackle, np.maximum(np.abs(np.abs(x) - size * 0.17) - size * 0.05,
                                             np.maximum(y + size * 0.1, -(y - size * 0.0))))
    shape = np.minimum(body, shackle)
    img = layer(img, tg.hex_rgb("#0b0f14"), cover(shape - 3.0))
    img = layer(img, vertical(y, size, "#e8ecf0", "#a8b0ba"), cover(shape))
    hole = np.minimum(circle(x, y - size * 0.08, size * 0.05),
                      round_rect(x, y - size * 0.17, size * 0.02, size * 0.07, size * 0.01))
    img = layer(img, tg.hex_rgb(SLATE), cover(hole))
    return finish(img)


def sprites():
    return {
        "Coin.png": coin(),
        "LoadingCircle.png": ring(256, GOLD, ORANGE, "#6a3208"),
        "LoadingCircleBack.png": ring(256, "#27313d", "#161c24", "#0b0f14", highlight=False),
        "LoadingBar.png": bar(512, 48, front=True),
        "LoadingBarBack.png": bar(512, 48, front=False),
        "Lock.png": lock(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the checked-in files instead of writing")
    parser.add_argument("--out", default=OUT, help="the sprites folder (default: assets/sprites)")
    args = parser.parse_args()
    images = sprites()
    # The folder also holds the pictures Blender renders, so files it does not make are no fault.
    return pngfiles.write_or_check(images, args.out, args.check, "sprites", complete=False)


if __name__ == "__main__":
    sys.exit(main())
