"""Where each material sits in the atlases, shared by the textures script (which paints
the cells) and the Blender scripts (which map faces into them). Plain Python, no numpy,
so that Blender's interpreter imports it as it stands.

An atlas is a square of `size` pixels cut into grid x grid cells, named row by row from
the top left. A cell is painted `PAD` pixels beyond its inner square with the material's
own continuation, so mipmaps do not bleed neighbours into a face; models map faces into
the inner square only.
"""

PAD_FRACTION = 1.0 / 32.0  # of a cell: 8 pixels of a 256-pixel cell

ATLASES = {
    # Props of both maps and the tutorial (crates, barrels, containers, vehicles, walls).
    # metal_white is paint for a material's colour (or a map's tint) to colour.
    "props": {"size": 1024, "grid": 4, "cells": [
        "crate", "planks", "metal_olive", "metal_blue",
        "metal_red", "metal_white", "rust", "concrete",
        "canvas", "sandbags", "rubber", "dark_metal",
        "burnt", "foliage", "bark", "windows",
    ]},
    # The three enemy types share one skeleton and this atlas.
    "soldiers": {"size": 512, "grid": 4, "cells": [
        "camo", "camo_dark", "webbing", "skin",
        "helmet", "boots", "gunmetal", "accent_rifleman",
        "accent_heavy", "accent_knife", "armour", "face",
        "skin_dark", "cloth_black", "polymer", "steel",
    ]},
    # First-person hands and every gun, view and world models alike.
    "weapons": {"size": 512, "grid": 4, "cells": [
        "gunmetal", "polymer", "polymer_tan", "wood",
        "steel", "glove", "sleeve", "skin",
        "lens", "brass", "rubber", "accent",
        "parkerized", "olive", "knife_edge", "sight_dot",
    ]},
    # Lit windows for the night harbour: a texture of its own, emissive.
    "windows_lit": {"size": 256, "grid": 1, "cells": ["lit"]},
}


def cell_rect(atlas, cell):
    """The inner square of a cell in glTF UV space (origin top left, v down):
    (u0, v0, u1, v1). A cell named "atlas:cell" is looked up in that other atlas."""
    if ":" in cell:
        atlas, cell = cell.split(":", 1)
    layout = ATLASES[atlas]
    index = layout["cells"].index(cell)
    grid = layout["grid"]
    col, row = index % grid, index // grid
    step = 1.0 / grid
    pad = step * PAD_FRACTION
    return (col * step + pad, row * step + pad, (col + 1) * step - pad, (row + 1) * step - pad)
