#!/usr/bin/env python3
"""Writes the game's textures (assets/textures/*.png) from noise:

    python3 assets/art/make_textures.py            write every texture
    python3 assets/art/make_textures.py --check    rebuild in memory and compare; exit 1
                                                   naming each file that differs

Tileable materials for the maps' ground and walls, the atlases that props, soldiers and
guns share (their cells are laid out in atlas_layout.py), and the particle sprites. Each
colour texture <name>.png (sRGB) has its tangent-space normal map <name>_n.png (linear).
The output is deterministic, so the checked-in files are the generator's and nothing
else: edit this script or materials.py and run it again rather than editing a PNG.
"""
import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import atlas_layout  # noqa: E402
import pngfiles  # noqa: E402
import materials as m  # noqa: E402
import texgen as tg  # noqa: E402

OUT = os.path.join(os.path.dirname(HERE), "textures")

# --- Tileable materials: name -> (builder, size, normal strength in pixels at 512) ----------
TILES = {
    "sand": (m.sand, 512, 6.0),
    "grass": (m.grass, 512, 5.0),
    "asphalt": (m.asphalt, 512, 5.0),
    "concrete": (m.concrete, 512, 4.0),
    # Painted in white, for a map to tint its buildings' colours.
    "metal": (lambda u, v: m.painted_metal(u, v, "#c6c6c1", 50), 512, 4.0),
    "corrugated": (lambda u, v: m.corrugated(u, v, "#b8bab8"), 512, 10.0),
    "rust": (m.rust, 512, 5.0),
    "planks": (lambda u, v: m.wood_planks(u, v, 6, 100), 512, 5.0),
    "canvas": (m.canvas, 512, 3.0),
}

# --- Atlas cells: atlas -> cell -> (builder, normal strength) --------------------------------
OLIVE = "#5c6b3c"
CELLS = {
    "props": {
        "crate": (lambda u, v: m.wood_planks(u, v, 5, 300, frame=True), 6.0),
        "planks": (lambda u, v: m.wood_planks(u, v, 4, 310, [(0.0, "#4e4236"), (0.5, "#6f6150"), (1.0, "#8f8170")]), 5.0),
        "metal_olive": (lambda u, v: m.painted_metal(u, v, OLIVE, 320), 4.0),
        "metal_blue": (lambda u, v: m.painted_metal(u, v, "#2f5a78", 330), 4.0),
        "metal_red": (lambda u, v: m.painted_metal(u, v, "#8a2f22", 340), 4.0),
        "metal_white": (lambda u, v: m.painted_metal(u, v, "#c9c9c4", 350), 4.0),
        "rust": (m.rust, 5.0),
        "concrete": (m.concrete, 4.0),
        "canvas": (m.canvas, 3.0),
        "sandbags": (m.sandbags, 6.0),
        "rubber": (m.rubber, 5.0),
        "dark_metal": (m.dark_metal, 3.0),
        "burnt": (m.burnt_metal, 5.0),
        "foliage": (m.foliage, 6.0),
        "bark": (m.bark, 6.0),
        "windows": (m.windows, 4.0),
    },
    "soldiers": {
        "camo": (m.camouflage, 3.0),
        "camo_dark": (lambda u, v: m.camouflage(u, v, ("#202322", "#343837", "#484c4a", "#151716"), 131), 3.0),
        "webbing": (lambda u, v: m.canvas(u, v, [(0.0, "#1f211f"), (0.5, "#2c2f2c"), (1.0, "#3a3d39")], 400), 3.0),
        "skin": (m.skin, 1.0),
        "helmet": (lambda u, v: m.painted_metal(u, v, "#3a3f3b", 410, panels=False), 2.0),
        "boots": (lambda u, v: m.rubber(u, v, 420), 2.0),
        "gunmetal": (m.dark_metal, 2.0),
        "accent_rifleman": (lambda u, v: m.plain(u, v, "#ff4a1c", 0.08, 430), 1.0),
        "accent_heavy": (lambda u, v: m.plain(u, v, "#a43cf0", 0.08, 440), 1.0),
        "accent_knife": (lambda u, v: m.plain(u, v, "#1ee0c8", 0.08, 450), 1.0),
        "armour": (lambda u, v: m.painted_metal(u, v, "#2c302e", 460), 3.0),
        "face": (m.face, 1.0),
        "skin_dark": (lambda u, v: m.skin(u, v, "#7a5038", 480), 1.0),
        "cloth_black": (lambda u, v: m.canvas(u, v, [(0.0, "#141414"), (0.5, "#1d1d1d"), (1.0, "#282828")], 490), 2.0),
        "polymer": (m.polymer, 2.0),
        "steel": (lambda u, v: m.dark_metal(u, v, 500, "#9a9c9c"), 2.0),
    },
    "weapons": {
        "gunmetal": (m.dark_metal, 2.0),
        "polymer": (m.polymer, 2.0),
        "polymer_tan": (lambda u, v: m.polymer(u, v, "#a08a62", 600), 2.0),
        "wood": (lambda u, v: m.wood_planks(u, v, 1, 610, [(0.0, "#4a2a14"), (0.5, "#6e4020"), (1.0, "#8e5a30")]), 2.0),
        "steel": (lambda u, v: m.dark_metal(u, v, 620, "#8e9294"), 2.0),
        "glove": (lambda u, v: m.canvas(u, v, [(0.0, "#2a2520"), (0.5, "#38322a"), (1.0, "#463e34")], 630), 2.0),
        "sleeve": (lambda u, v: m.canvas(u, v, [(0.0, "#5e5440"), (0.5, "#766a50"), (1.0, "#8e8262")], 640), 3.0),
        "skin": (m.skin, 1.0),
        "lens": (lambda u, v: m.plain(u, v, "#1a3a4a", 0.1, 650), 0.5),
        "brass": (lambda u, v: m.dark_metal(u, v, 660, "#b08a3a"), 1.0),
        "rubber": (lambda u, v: m.rubber(u, v, 670), 2.0),
        "accent": (lambda u, v: m.plain(u, v, "#f07818", 0.06, 680), 1.0),
        "parkerized": (lambda u, v: m.dark_metal(u, v, 690, "#4a4c48"), 2.0),
        "olive": (lambda u, v: m.painted_metal(u, v, OLIVE, 700, panels=False), 2.0),
        "knife_edge": (lambda u, v: m.dark_metal(u, v, 710, "#c4c8ca"), 1.0),
        "sight_dot": (lambda u, v: m.plain(u, v, "#ff3a1a", 0.02, 720), 0.5),
    },
}
assert all(list(CELLS[a]) == atlas_layout.ATLASES[a]["cells"] for a in CELLS)


# --- Painting -----------------------------------------------------------------------------
def tile(builder, size):
    u, v = tg.grid(size)
    return builder(u, v)


def atlas(name):
    layout = atlas_layout.ATLASES[name]
    size, count = layout["size"], layout["grid"]
    cell = size // count
    pad = int(round(cell * atlas_layout.PAD_FRACTION))
    inner = cell - 2 * pad
    colour = np.zeros((size, size, 3))
    normal = np.zeros((size, size, 3))
    # Coordinates across one padded cell: [0, 1) over the inner square, continuing outside it.
    coords = (np.arange(cell) - pad + 0.5) / inner
    v, u = np.meshgrid(coords, coords, indexing="ij")
    for index, (cell_name, (builder, strength)) in enumerate(CELLS[name].items()):
        row, col = divmod(index, count)
        c, h = builder(u, v)
        area = (slice(row * cell, (row + 1) * cell), slice(col * cell, (col + 1) * cell))
        colour[area] = c
        normal[area] = tg.normal_map(h, strength * cell / 512.0)
    return colour, normal


def smoke_puff(size, seed):
    """A soft, lumpy puff of smoke, white (the particle's colour tints it), alpha at the edge."""
    u, v = tg.grid(size)
    du, dv = u - 0.5, v - 0.5
    r = np.sqrt(du * du + dv * dv) * 2.0
    lumps = tg.fbm(u, v, 4, 5, seed)
    density = (1.0 - tg.smoothstep(0.35, 1.0, r + (lumps - 0.5) * 0.6)) * (0.55 + 0.45 * lumps)
    shade_ = 0.75 + 0.25 * tg.fbm(u, v, 6, 4, seed + 1) - 0.15 * tg.smoothstep(0.0, 1.0, v)
    return np.stack([shade_] * 3, axis=-1), np.clip(density * 1.3, 0.0, 1.0)


def fire_blob(size, seed):
    """A flame tongue, white hot in the middle to orange at the rim (alpha-blended additively)."""
    u, v = tg.grid(size)
    du, dv = u - 0.5, (v - 0.55) * 1.2
    r = np.sqrt(du * du + dv * dv) * 2.0
    turbulence = tg.fbm(u, v, (3, 4), 5, seed)
    heat = np.clip(1.0 - r - (turbulence - 0.5) * 0.8, 0.0, 1.0)
    colour = tg.ramp(heat, [(0.0, "#801400"), (0.3, "#e05410"), (0.6, "#ffa830"), (1.0, "#fff4c0")])
    return colour, tg.smoothstep(0.0, 0.45, heat)


def spark(size):
    """A hot point of light, white at the core (sparks and tracers stretch it along their motion)."""
    u, v = tg.grid(size)
    du, dv = (u - 0.5) * 2.0, (v - 0.5) * 2.0
    core = np.clip(1.0 - np.sqrt(du * du + dv * dv), 0.0, 1.0)
    colour = tg.ramp(core, [(0.0, "#ff8a20"), (0.6, "#ffd070"), (1.0, "#ffffff")])
    return colour, core * core


def flash(size, seed):
    """A muzzle flash: a four-pointed star of light."""
    u, v = tg.grid(size)
    du, dv = np.abs(u - 0.5) * 2.0, np.abs(v - 0.5) * 2.0
    star = np.clip(1.0 - (np.sqrt(du) + np.sqrt(dv)) * 0.9, 0.0, 1.0)
    glow = np.clip(1.0 - np.sqrt(du * du + dv * dv), 0.0, 1.0)
    flicker = 0.8 + 0.2 * tg.fbm(u, v, 8, 3, seed)
    intensity = np.clip(star * 1.6 + glow * glow * 0.6, 0.0, 1.0) * flicker
    colour = tg.ramp(intensity, [(0.0, "#ff6a10"), (0.5, "#ffc050"), (1.0, "#fffbe8")])
    return colour, intensity


def debris(size, seed):
    """A scatter of dark chunks for explosion debris (one sprite, several shards)."""
    u, v = tg.grid(size)
    f1, f2, ids = tg.cells(u, v, 3, seed, 0.6)
    du, dv = u - 0.5, v - 0.5
    inside = 1.0 - tg.smoothstep(0.3, 0.45, np.sqrt(du * du + dv * dv))
    shard = (1.0 - tg.smoothstep(0.25, 0.3, f1 + 0.15 * (tg.value_noise(u, v, 16, seed + 1) - 0.5))) * inside
    colour = tg.ramp(ids, [(0.0, "#1c1a18"), (1.0, "#4a4036")]) * (0.7 + 0.3 * (1.0 - f1))[..., None]
    return colour, shard


def scorch(size, seed):
    """A blast's burn on the ground: black at the heart, a ragged sooty rim (a decal)."""
    u, v = tg.grid(size)
    du, dv = u - 0.5, v - 0.5
    r = np.sqrt(du * du + dv * dv) * 2.0
    ragged = r + (tg.fbm(u, v, 6, 5, seed) - 0.5) * 0.5
    soot = 1.0 - tg.smoothstep(0.45, 0.95, ragged)
    streaks = tg.ridged(*tg.warp(u, v, 0.2, 3, seed + 1), 8, 3, seed + 2)
    alpha = np.clip(soot * (0.75 + 0.25 * streaks), 0.0, 1.0) * 0.92
    colour = tg.ramp(tg.fbm(u, v, 8, 3, seed + 3) * (1.0 - soot * 0.6), [(0.0, "#050404"), (1.0, "#2e261e")])
    return colour, alpha


def bullet_hole(size, seed):
    """A bullet's mark: a dark hole in a ring of chipped, lighter surface (a decal)."""
    u, v = tg.grid(size)
    du, dv = u - 0.5, v - 0.5
    r = np.sqrt(du * du + dv * dv) * 2.0 + (tg.value_noise(u, v, 8, seed) - 0.5) * 0.15
    hole = 1.0 - tg.smoothstep(0.12, 0.2, r)
    chipped = (1.0 - tg.smoothstep(0.3, 0.6, r)) * (1.0 - hole)
    colour = tg.mix(tg.mix(np.zeros(u.shape + (3,)) + 0.35, np.array([0.62, 0.6, 0.56]), chipped), np.array([0.03, 0.03, 0.03]), hole)
    return colour, np.clip(hole + chipped * 0.7, 0.0, 1.0)


def effects():
    """The particle sprites: name -> (rgb, alpha)."""
    return {
        "fx_smoke": smoke_puff(256, 900),
        "fx_dust": smoke_puff(128, 910),
        "fx_fire": fire_blob(256, 920),
        "fx_spark": spark(64),
        "fx_flash": flash(128, 930),
        "fx_debris": debris(128, 940),
        "fx_scorch": scorch(256, 950),
        "fx_hole": bullet_hole(64, 960),
    }


def windows_lit():
    """Lit windows for the night harbour: the colour and emissive map of lit panes."""
    return tile(lambda u, v: m.windows(u, v, lit=True), 256)


# --- Output -------------------------------------------------------------------------------
def jobs():
    """Every texture's builder, by the name of its colour file: each returns the files
    it makes (name -> RGBA8 array), so a run can make some or all of them."""
    def tile_job(name, builder, size, strength):
        colour, height = tile(builder, size)
        return {f"{name}.png": tg.to_rgba8(colour),
                f"{name}_n.png": tg.to_rgba8(tg.normal_map(height, strength * size / 512.0))}

    def atlas_job(name):
        colour, normal = atlas(name)
        return {f"{name}.png": tg.to_rgba8(colour), f"{name}_n.png": tg.to_rgba8(normal)}

    def lit_job():
        return {"windows_lit.png": tg.to_rgba8(windows_lit()[0])}

    def effects_job():
        return {f"{name}.png": tg.to_rgba8(rgb, alpha) for name, (rgb, alpha) in effects().items()}

    table = {name: (lambda n=name, b=b, s=s, st=st: tile_job(n, b, s, st)) for name, (b, s, st) in TILES.items()}
    table.update({name: (lambda n=name: atlas_job(n)) for name in CELLS})
    table["windows_lit"] = lit_job
    table["effects"] = effects_job
    return table


def build(names=None):
    """The textures of the named jobs (all when None): file name -> RGBA8 array."""
    images = {}
    for name, job in jobs().items():
        if names is None or name in names:
            images.update(job())
    return images


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the checked-in files instead of writing")
    parser.add_argument("--out", default=OUT, help="the textures folder (default: assets/textures)")
    parser.add_argument("names", nargs="*", help="only these (a material, an atlas, windows_lit or effects)")
    args = parser.parse_args()
    unknown = set(args.names) - set(jobs())
    if unknown:
        parser.error(f"no such texture: {', '.join(sorted(unknown))} (known: {', '.join(jobs())})")
    images = build(args.names or None)
    return pngfiles.write_or_check(images, args.out, args.check, "textures", complete=not args.names)


if __name__ == "__main__":
    sys.exit(main())
