"""The game's materials: each builder paints one tileable square of a material from noise
and returns its colour (sRGB) and height field, both floats in [0, 1]. The textures
script tiles them into the ground and wall textures, and lays them into the atlases
that props, people and guns share.

Palette (see the README's art direction): the outpost's warm sand, khaki and faded olive;
the harbour's slate, teal and rust; the enemy's charcoal with an accent per type.
"""
import numpy as np

import texgen as tg


# --- Shared finishing steps ---------------------------------------------------------------
def grain(u, v, seed, amount=0.06, period=128):
    """Fine per-pixel variation so that no surface is flat colour even up close."""
    return 1.0 + (tg.value_noise(u, v, period, seed) - 0.5) * amount * 2.0


def panel_edges(u, v, width):
    """1 on the square's border fading to 0 `width` inwards: a face's edges when a model
    maps the face onto the whole square."""
    d = np.minimum(np.minimum(u, 1.0 - u), np.minimum(v, 1.0 - v))
    return 1.0 - tg.smoothstep(0.0, width, d)


def chips(u, v, edge_mask, seed, amount=0.5, period=20):
    """Where paint has chipped off: mostly on edges, a few specks elsewhere."""
    n = tg.fbm(u, v, period, 4, seed)
    return tg.smoothstep(0.66 - 0.3 * edge_mask * amount, 0.7 - 0.3 * edge_mask * amount, n)


# --- Ground -------------------------------------------------------------------------------
def sand(u, v):
    """Desert sand: wind ripples over fine drifts, grains and a few small stones. Features
    are small and even, so a tiled ground does not show its repeat."""
    ripples = tg.wave(v * 22.0 + tg.fbm(u, v, 3, 3, 12) * 3.0)
    drift = tg.fbm(u, v, 5, 4, 13)
    f1, f2, ids = tg.cells(u, v, 14, 14, 0.9)
    size = 0.05 + 0.1 * tg.fract(ids * 7.0)
    pebble = (1.0 - tg.smoothstep(size, size + 0.06, f1)) * (ids > 0.86)
    fine = tg.value_noise(u, v, 256, 15)
    height = 0.35 * drift + 0.3 * ripples + 0.15 * fine + 0.25 * pebble
    tone = tg.normalize01(0.5 * drift + 0.3 * ripples + 0.2 * fine)
    colour = tg.ramp(tone, [(0.0, "#ad895a"), (0.45, "#c9a26a"), (0.8, "#dcbb84"), (1.0, "#e6c894")])
    colour = tg.mix(colour, tg.ramp(tg.fract(ids * 13.0), [(0.0, "#9a8262"), (1.0, "#bca380")]), pebble * 0.8)
    return tg.shade(colour, grain(u, v, 16, 0.05, 256)), height


def grass(u, v):
    """Short sun-dried grass in clumps, with patches of dry earth."""
    blades = tg.value_noise(u, v, (256, 64), 21)
    blades2 = tg.value_noise(u, v, (192, 48), 22)
    clumps = tg.fbm(u, v, 6, 4, 23)
    dry = tg.smoothstep(0.55, 0.72, tg.fbm(u, v, 5, 4, 24))
    dirt = tg.smoothstep(0.68, 0.74, tg.fbm(u, v, 6, 5, 25))
    tone = tg.normalize01(0.45 * blades + 0.25 * blades2 + 0.3 * clumps)
    green = tg.ramp(tone, [(0.0, "#3f4f22"), (0.5, "#5f7333"), (1.0, "#86984a")])
    straw = tg.ramp(tone, [(0.0, "#6b6234"), (0.5, "#8f8449"), (1.0, "#b3a563")])
    colour = tg.mix(green, straw, dry * 0.8)
    earth = tg.ramp(tg.fbm(u, v, 32, 3, 26), [(0.0, "#6e5538"), (1.0, "#9a7b52")])
    colour = tg.mix(colour, earth, dirt)
    height = (0.6 * blades + 0.4 * blades2) * (1.0 - dirt * 0.8) + 0.3 * clumps
    return tg.shade(colour, grain(u, v, 27, 0.05, 256)), height


def asphalt(u, v):
    """Worn harbour asphalt: aggregate, tar patches, cracks and oil stains."""
    f1, f2, ids = tg.cells(u, v, 96, 31, 1.0)
    stone = tg.smoothstep(0.05, 0.25, f2 - f1)
    aggregate = ids * stone
    crack_f1, crack_f2, _ = tg.cells(*tg.warp(u, v, 0.06, 4, 32), 5, 33)
    crack = 1.0 - tg.smoothstep(0.0, 0.035, crack_f2 - crack_f1)
    crack *= tg.smoothstep(0.45, 0.6, tg.fbm(u, v, 4, 3, 34))
    stains = tg.smoothstep(0.55, 0.8, tg.fbm(u, v, 3, 4, 35))
    patch = tg.smoothstep(0.5, 0.52, tg.value_noise(u, v, 3, 36)) * 0.5
    tone = tg.normalize01(0.55 * aggregate + 0.3 * tg.fbm(u, v, 16, 4, 37) + 0.15 * tg.value_noise(u, v, 256, 38))
    colour = tg.ramp(tone, [(0.0, "#2b2d30"), (0.5, "#3d4043"), (0.85, "#55585b"), (1.0, "#6d6f70")])
    colour = tg.shade(colour, 1.0 - 0.35 * stains - 0.2 * patch - 0.6 * crack)
    height = 0.5 * aggregate + 0.2 * tone - 0.6 * crack
    return tg.shade(colour, grain(u, v, 39, 0.05, 256)), height


def concrete(u, v):
    """Poured concrete: mottled, pitted, with a form seam on the square's border and
    streaks of water stain running down."""
    mottle = tg.fbm(u, v, 4, 5, 41)
    f1, _, ids = tg.cells(u, v, 48, 42, 1.0)
    pits = (1.0 - tg.smoothstep(0.05, 0.14, f1)) * (ids > 0.6)
    streak = tg.fbm(u, v, (12, 2), 4, 43)
    stain = tg.smoothstep(0.55, 0.75, streak) * tg.smoothstep(0.3, 0.9, 1.0 - v * 0.6)
    seam = panel_edges(u, v, 0.012)
    tone = tg.normalize01(0.6 * mottle + 0.25 * tg.value_noise(u, v, 128, 44) + 0.15 * tg.value_noise(u, v, 32, 45))
    colour = tg.ramp(tone, [(0.0, "#8c8a84"), (0.5, "#a9a69e"), (1.0, "#c4c0b6")])
    colour = tg.shade(colour, 1.0 - 0.18 * stain - 0.35 * pits - 0.3 * seam)
    height = 0.6 * tone - 0.5 * pits - 0.8 * seam
    return tg.shade(colour, grain(u, v, 46, 0.04, 256)), height


# --- Metal --------------------------------------------------------------------------------
def painted_metal(u, v, paint="#5c6b3c", seed=50, panels=True):
    """Painted steel: faded paint with chips and scratches showing dark metal and rust,
    worn most at the square's border (a face's edges); a seam and rivets when `panels`."""
    edge = panel_edges(u, v, 0.08)
    fade = tg.fbm(u, v, 3, 4, seed + 1)
    chip = chips(u, v, edge, seed + 2)
    scratch = (tg.smoothstep(0.95, 0.99, tg.ridged(u, v, (3, 10), 3, seed + 3))
               * tg.smoothstep(0.55, 0.7, tg.fbm(u, v, 4, 3, seed + 8)) * 0.5)
    rust_spot = tg.smoothstep(0.68, 0.8, tg.fbm(u, v, 5, 4, seed + 4)) * (0.4 + 0.6 * edge)
    base = tg.hex_rgb(paint)
    colour = base * (0.82 + 0.3 * fade[..., None])
    colour = tg.mix(colour, colour * 1.18, tg.smoothstep(0.6, 0.9, fade) * 0.5)  # sun-bleached
    metal = tg.ramp(tg.value_noise(u, v, 64, seed + 5), [(0.0, "#3a3a3a"), (1.0, "#6a6862")])
    rust = tg.ramp(tg.fbm(u, v, 24, 3, seed + 6), [(0.0, "#5a2e16"), (0.6, "#8a4a22"), (1.0, "#a8652e")])
    colour = tg.mix(colour, rust, rust_spot * 0.85)
    colour = tg.mix(colour, metal, np.maximum(chip, scratch))
    height = 0.5 + 0.1 * fade - 0.25 * chip - 0.15 * scratch - 0.1 * rust_spot
    if panels:
        seam = panel_edges(u, v, 0.01)
        colour = tg.shade(colour, 1.0 - 0.45 * seam)
        height = height - 0.5 * seam
        for cu, cv in [(0.06, 0.06), (0.94, 0.06), (0.06, 0.94), (0.94, 0.94), (0.5, 0.06), (0.5, 0.94)]:
            d = np.sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv))
            rivet = 1.0 - tg.smoothstep(0.008, 0.016, d)
            height = height + 0.35 * rivet
            colour = tg.shade(colour, 1.0 + 0.15 * rivet)
    return tg.shade(colour, grain(u, v, seed + 7, 0.04, 256)), height


def corrugated(u, v, paint="#6f7f86", seed=60):
    """Corrugated sheet (sheds, warehouses): ribs across u, paint worn on their crests,
    rust running down from the bottom edge."""
    ribs = tg.wave(u * 16.0)
    fade = tg.fbm(u, v, 4, 4, seed)
    wear = tg.smoothstep(0.82, 0.98, ribs) * tg.smoothstep(0.45, 0.7, tg.fbm(u, v, (6, 16), 4, seed + 1))
    drip = tg.smoothstep(0.5, 0.8, tg.fbm(u, v, (24, 3), 4, seed + 2)) * tg.smoothstep(0.35, 1.0, v)
    base = tg.hex_rgb(paint) * (0.8 + 0.3 * fade[..., None])
    rust = tg.ramp(tg.fbm(u, v, 16, 3, seed + 3), [(0.0, "#4e2a16"), (1.0, "#9a5628")])
    colour = tg.shade(base, 0.78 + 0.3 * ribs)
    colour = tg.mix(colour, rust, np.maximum(drip * 0.8, wear * 0.5))
    height = 0.7 * ribs + 0.1 * fade
    return tg.shade(colour, grain(u, v, seed + 4, 0.04, 256)), height


def rust(u, v):
    """Heavy rust: mottled orange and brown scale, pitted, with darker blooms."""
    wu, wv = tg.warp(u, v, 0.15, 4, 70)
    mottle = tg.fbm(wu, wv, 6, 5, 71)
    bloom = tg.smoothstep(0.45, 0.75, tg.fbm(u, v, 3, 4, 72))
    scale = tg.fbm_abs(u, v, 16, 3, 74)
    f1, _, ids = tg.cells(u, v, 40, 75, 1.0)
    pits = (1.0 - tg.smoothstep(0.05, 0.2, f1)) * (ids > 0.55)
    tone = tg.normalize01(0.55 * mottle + 0.3 * scale + 0.15 * tg.value_noise(u, v, 256, 76)) - 0.25 * bloom
    colour = tg.ramp(tone, [(0.0, "#3b1d10"), (0.35, "#6b3419"), (0.7, "#985024"), (1.0, "#b8743c")])
    colour = tg.shade(colour, 1.0 - 0.35 * pits)
    height = 0.5 * mottle + 0.3 * scale - 0.3 * pits
    return tg.shade(colour, grain(u, v, 73, 0.06, 256)), height


def burnt_metal(u, v):
    """A burnt-out hulk: soot black over scorched primer and rust."""
    soot = tg.fbm(u, v, 4, 5, 81)
    scorch = tg.smoothstep(0.45, 0.75, tg.fbm(u, v, 3, 4, 82))
    r, _ = rust(u, v)
    colour = tg.ramp(soot, [(0.0, "#101010"), (0.6, "#262422"), (1.0, "#3e3a36")])
    colour = tg.mix(colour, r * 0.7, scorch * 0.7)
    height = 0.5 * soot + 0.3 * scorch
    return tg.shade(colour, grain(u, v, 83, 0.06, 256)), height


def dark_metal(u, v, seed=90, tone="#3a3d40"):
    """Gunmetal and chassis steel: dark, finely brushed, lighter on worn edges."""
    brushed = tg.value_noise(u, v, (4, 256), seed)
    mottle = tg.fbm(u, v, 4, 4, seed + 1)
    edge = panel_edges(u, v, 0.06)
    base = tg.hex_rgb(tone)
    colour = base * (0.85 + 0.2 * brushed[..., None] + 0.15 * mottle[..., None])
    colour = tg.mix(colour, colour * 1.7, edge * tg.smoothstep(0.4, 0.7, tg.fbm(u, v, 16, 3, seed + 2)))
    height = 0.3 * brushed + 0.2 * mottle
    return tg.shade(colour, grain(u, v, seed + 3, 0.03, 256)), height


# --- Wood and cloth -----------------------------------------------------------------------
def wood_planks(u, v, planks=4, seed=100, stops=None, frame=False):
    """Weathered planks running along u, with grain, knots, gaps and nails; `frame` adds
    the crate's border boards and cross brace."""
    stops = stops or [(0.0, "#5a3f24"), (0.5, "#80603a"), (1.0, "#a4845a")]
    row = np.floor(v * planks)
    local = v * planks - row
    shift = tg.hash01(row, 0, seed)
    wu, wv = tg.warp(u, v, 0.02, 3, seed + 1)
    rings = tg.wave((wv * planks * 3.0 + tg.fbm(wu + shift, wv, (1, 4), 3, seed + 2) * 2.5))
    streak = tg.value_noise(u + shift, v, (6, 128), seed + 3)
    knot_f1, _, knot_id = tg.cells(u, v, (6, planks * 2), seed + 4)
    knot = (1.0 - tg.smoothstep(0.05, 0.18, knot_f1)) * (knot_id > 0.8)
    tone = tg.normalize01(0.45 * rings + 0.35 * streak + 0.2 * tg.hash01(row, 1, seed)) - 0.5 * knot
    colour = tg.ramp(tone, stops)
    gap = 1.0 - tg.smoothstep(0.0, 0.04, np.minimum(local, 1.0 - local))
    grey = tg.smoothstep(0.5, 0.8, tg.fbm(u, v, 4, 4, seed + 5)) * 0.35  # weathered silver
    colour = tg.mix(colour, luminance(colour)[..., None] * 1.1, grey)
    colour = tg.shade(colour, 1.0 - 0.7 * gap)
    height = 0.4 * rings + 0.2 * streak - 0.8 * gap - 0.2 * knot
    for nu in (0.07, 0.93):
        for k in range(planks):
            d = np.sqrt((u - nu) * (u - nu) + (v - (k + 0.5) / planks) * (v - (k + 0.5) / planks))
            nail = 1.0 - tg.smoothstep(0.006, 0.012, d)
            colour = tg.mix(colour, np.array([0.22, 0.21, 0.2]), nail)
            height = height + 0.2 * nail
    if frame:
        border = panel_edges(u, v, 0.11) > 0.5
        diag = np.abs(u - v) < 0.07
        board = border | diag
        fu, fv = (u + v) * 0.5, (u - v) * 0.5
        frame_wood = tg.ramp(tg.normalize01(0.5 * tg.value_noise(fu, fv, (4, 96), seed + 6)
                                            + 0.5 * tg.fbm(u, v, 8, 3, seed + 7)), stops) * 1.08
        colour = np.where(board[..., None], frame_wood, colour * 0.85)
        height = np.where(board, 0.9 + 0.1 * tg.value_noise(u, v, 64, seed + 8), height * 0.5)
    return tg.shade(colour, grain(u, v, seed + 9, 0.05, 256)), height


def canvas(u, v, stops=None, seed=110):
    """Canvas and webbing: a visible weave, folds, dust and stains."""
    stops = stops or [(0.0, "#5d5a3c"), (0.5, "#777351"), (1.0, "#908b65")]
    n = 96
    warp_thread = tg.wave(u * n) * (fract_parity(v * n) * 0.5 + 0.5)
    weft_thread = tg.wave(v * n) * ((1.0 - fract_parity(v * n)) * 0.5 + 0.5)
    weave = np.maximum(warp_thread, weft_thread)
    folds = tg.fbm(u, v, (3, 5), 4, seed)
    stain = tg.smoothstep(0.6, 0.8, tg.fbm(u, v, 4, 4, seed + 1))
    tone = tg.normalize01(0.35 * weave + 0.45 * folds + 0.2 * tg.value_noise(u, v, 64, seed + 2))
    colour = tg.shade(tg.ramp(tone, stops), 1.0 - 0.25 * stain)
    height = 0.3 * weave + 0.7 * folds
    return tg.shade(colour, grain(u, v, seed + 3, 0.05, 256)), height


def luminance(colour):
    return colour[..., 0] * 0.3 + colour[..., 1] * 0.55 + colour[..., 2] * 0.15


def fract_parity(x):
    """1 on odd integer steps of x, 0 on even ones (alternates the weave's over and under)."""
    return np.mod(np.floor(x), 2.0)


def sandbags(u, v):
    """Stacked sandbags: rounded canvas pillows in staggered rows."""
    rows = 3
    row = np.floor(v * rows)
    lv = v * rows - row
    lu = u * 2.0 + 0.5 * np.mod(row, 2.0)
    cell = np.floor(lu)
    cu = lu - cell
    bu, bv = (cu - 0.5) * 2.0, (lv - 0.5) * 2.0
    bulge = np.sqrt(np.clip(1.0 - bu * bu, 0.0, 1.0)) * np.sqrt(np.clip(1.0 - bv * bv, 0.0, 1.0))
    cloth, cloth_h = canvas(u, v, [(0.0, "#7a6a48"), (0.5, "#968560"), (1.0, "#b09e76")], 120)
    tint = 0.9 + 0.2 * tg.hash01(np.mod(cell, 2 * 1.0) + row * 3, row, 121)
    colour = tg.shade(cloth, (0.55 + 0.45 * bulge) * tint)
    height = 0.8 * bulge + 0.1 * cloth_h
    return colour, height


def camouflage(u, v, colours=("#2b2e2c", "#45494a", "#5e6360", "#1c1e1d"), seed=130):
    """The enemy's splinter-and-blob camouflage, in four colours over a fine twill."""
    wu, wv = tg.warp(u, v, 0.12, 3, seed)
    a = tg.fbm(wu, wv, 4, 4, seed + 1)
    b = tg.fbm(wu, wv, 6, 3, seed + 2)
    layer = np.where(a > 0.56, 1, 0) + np.where(b > 0.6, 2, 0)
    layer = np.where((a < 0.4) & (b < 0.45), 3, np.minimum(layer, 2))
    palette = np.array([tg.hex_rgb(c) for c in colours])
    colour = palette[layer]
    twill = tg.wave((u + v) * 128.0)
    colour = tg.shade(colour, 0.92 + 0.12 * twill)
    height = 0.3 * twill + 0.2 * tg.fbm(u, v, (4, 6), 3, seed + 3)
    return tg.shade(colour, grain(u, v, seed + 4, 0.05, 256)), height


# --- Nature and details ---------------------------------------------------------------------
def foliage(u, v, stops=None, seed=140):
    """Leaves in overlapping clusters for low-poly tree crowns and bushes: each leaf lit
    from above and shaded below, layered twice so no cell pattern shows."""
    stops = stops or [(0.0, "#1e2c14"), (0.45, "#3a5224"), (0.8, "#5a7332"), (1.0, "#7d9146")]
    tone = np.zeros_like(u)
    height = np.zeros_like(u)
    for layer, (period, offset) in enumerate([(18, 0.0), (26, 0.37), (34, 0.71)]):
        lu, lv = u + offset, v + offset * 0.5
        f1, _, ids = tg.cells(*tg.warp(lu, lv, 0.04, 8, seed + layer), period, seed + 10 * layer, 1.0)
        leaf = 1.0 - tg.smoothstep(0.25, 0.5, f1)
        lit = tg.fract(lv * period) * -1.0 + 1.0  # brighter at the top of each leaf
        value = (0.35 + 0.4 * ids + 0.25 * lit) * leaf
        tone = np.where(leaf > 0.5, value, tone * 0.8)
        height = np.maximum(height * 0.9, leaf * (0.6 + 0.4 * ids))
    cluster = tg.fbm(u, v, 4, 4, seed + 5)
    tone = tg.normalize01(0.7 * tone + 0.3 * cluster)
    colour = tg.ramp(tone, stops)
    return tg.shade(colour, grain(u, v, seed + 2, 0.06, 256)), 0.7 * height + 0.3 * cluster


def bark(u, v, seed=150):
    """Bark with vertical furrows (trunks run along v)."""
    furrows = tg.ridged(*tg.warp(u, v, 0.1, 3, seed), (8, 2), 4, seed + 1)
    tone = tg.normalize01(0.7 * furrows + 0.3 * tg.fbm(u, v, 16, 3, seed + 2))
    colour = tg.ramp(tone, [(0.0, "#2e241b"), (0.5, "#4d3d2d"), (1.0, "#6e5a44")])
    return tg.shade(colour, grain(u, v, seed + 3, 0.05, 256)), furrows


def rubber(u, v, seed=160):
    """Tyre rubber: near-black with a chunky tread across u."""
    tread = tg.smoothstep(0.35, 0.45, tg.triangle(u * 8.0)) * tg.smoothstep(0.2, 0.3, np.abs(v - 0.5))
    dust = tg.fbm(u, v, 6, 4, seed)
    colour = tg.ramp(dust, [(0.0, "#151515"), (0.7, "#242322"), (1.0, "#3d3a35")])
    colour = tg.shade(colour, 0.75 + 0.35 * tread)
    return tg.shade(colour, grain(u, v, seed + 1, 0.05, 256)), 0.7 * tread + 0.2 * dust


def windows(u, v, lit=False, seed=170):
    """A 2x2 grid of window panes in a dark frame; lit panes glow warm (the emissive map)."""
    pane_u, pane_v = tg.fract(u * 2.0), tg.fract(v * 2.0)
    frame = np.maximum(panel_edges(pane_u, pane_v, 0.1), panel_edges(u, v, 0.06))
    frame = tg.smoothstep(0.4, 0.6, frame)
    pane_id = tg.hash01(np.floor(u * 2.0), np.floor(v * 2.0), seed)
    reflection = tg.smoothstep(0.3, 0.9, tg.fract((u - v) * 1.5 + 0.3)) * 0.25
    if lit:
        glow = tg.ramp(pane_v * 0.6 + pane_id * 0.4, [(0.0, "#ffd890"), (1.0, "#e69a40")])
        glass = tg.shade(glow, 0.8 + 0.2 * tg.fbm(u, v, 8, 3, seed + 1))
    else:
        glass = tg.ramp(pane_v * 0.7 + reflection, [(0.0, "#1d2a33"), (0.7, "#3b5261"), (1.0, "#6b8596")])
    wood = np.array([0.18, 0.17, 0.16])
    colour = tg.mix(glass, wood, frame)
    height = 0.8 * frame
    return tg.shade(colour, grain(u, v, seed + 2, 0.04, 256)), height


def hazard(u, v, seed=180):
    """Yellow and black hazard stripes, scuffed."""
    stripe = tg.smoothstep(0.48, 0.52, tg.triangle((u + v) * 4.0))
    worn = chips(u, v, panel_edges(u, v, 0.1), seed, 0.8, 10)
    colour = tg.mix(tg.hex_rgb("#e0b22a"), tg.hex_rgb("#1f1f1f"), stripe)
    colour = tg.mix(colour, np.array([0.35, 0.34, 0.32]), worn)
    return tg.shade(colour, grain(u, v, seed + 1, 0.05, 256)), 0.5 - 0.3 * worn


def skin(u, v, tone="#c08a68", seed=190):
    """Skin (faces, hands): soft mottling, nothing more at this scale."""
    mottle = tg.fbm(u, v, 6, 4, seed)
    colour = tg.hex_rgb(tone) * (0.9 + 0.18 * mottle[..., None])
    return tg.shade(colour, grain(u, v, seed + 1, 0.03, 128)), 0.2 * mottle


def face(u, v, tone="#b07e5e", seed=470):
    """A face for a box head seen from the front: brows, eyes, nose and mouth, simply
    drawn so that they read at a distance (the cell spans the head's front)."""
    colour, height = skin(u, v, tone, seed)

    def ellipse(cu, cv, ru, rv):
        du, dv = (u - cu) / ru, (v - cv) / rv
        return 1.0 - tg.smoothstep(0.8, 1.0, np.sqrt(du * du + dv * dv))

    shadow = tg.smoothstep(0.25, 0.0, v) * 0.25 + tg.smoothstep(0.75, 1.0, v) * 0.2  # under the helmet, the jaw
    colour = tg.shade(colour, 1.0 - shadow)
    for side in (-1, 1):
        cu = 0.5 + side * 0.19
        brow = ellipse(cu, 0.36, 0.13, 0.035)
        eye_white = ellipse(cu, 0.45, 0.085, 0.045)
        iris = ellipse(cu - side * 0.01, 0.455, 0.04, 0.04)
        colour = tg.mix(colour, tg.hex_rgb("#2a1d15"), brow)
        colour = tg.mix(colour, tg.hex_rgb("#e8e2d6"), eye_white)
        colour = tg.mix(colour, tg.hex_rgb("#1a1410"), iris)
        height = height + 0.3 * brow - 0.2 * eye_white
    nose = ellipse(0.5, 0.6, 0.06, 0.1)
    colour = tg.shade(colour, 1.0 - 0.18 * ellipse(0.5, 0.66, 0.09, 0.035))
    mouth = ellipse(0.5, 0.8, 0.14, 0.022)
    colour = tg.mix(colour, tg.hex_rgb("#5a3024"), mouth * 0.85)
    stubble = tg.smoothstep(0.68, 0.9, v) * (0.5 + 0.5 * tg.value_noise(u, v, 96, seed + 9))
    colour = tg.shade(colour, 1.0 - 0.2 * stubble)
    return colour, height + 0.4 * nose


def plain(u, v, tone, roughness_noise=0.06, seed=200):
    """A nearly flat colour with a little mottling (accents, polymer, lenses)."""
    mottle = tg.fbm(u, v, 8, 3, seed)
    colour = tg.hex_rgb(tone) * (1.0 - roughness_noise + 2.0 * roughness_noise * mottle[..., None])
    return tg.shade(colour, grain(u, v, seed + 1, 0.03, 128)), 0.2 * mottle


def polymer(u, v, tone="#2a2b2c", seed=210):
    """Stippled gun polymer (grips, furniture)."""
    f1, _, _ = tg.cells(u, v, 64, seed)
    stipple = tg.smoothstep(0.1, 0.45, f1)
    colour = tg.hex_rgb(tone) * (0.9 + 0.2 * stipple[..., None])
    edge = panel_edges(u, v, 0.05)
    colour = tg.mix(colour, colour * 1.4, edge * 0.5)
    return tg.shade(colour, grain(u, v, seed + 1, 0.03, 128)), 0.4 * stipple
