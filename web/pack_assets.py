#!/usr/bin/env python3
"""The assets as the browser build packs them: a copy of assets/ without the generators,
whose textures and sprites wider or taller than 256 pixels are halved. A phone's screen
shows no more of them, and the download shrinks to less than half.

    python3 web/pack_assets.py ASSETS OUT

Images stay PNG; one that is opaque throughout loses its alpha channel. OUT is made anew."""
import os
import shutil
import sys

from PIL import Image

HALVED_FOLDERS = ("textures", "sprites")
SMALLEST_HALVED = 512  # on the longer side: 256-pixel effects and icons stay as they are
SKIPPED_FOLDERS = ("art",)  # the generators and their helpers


def halved(source, target):
    with Image.open(source) as image:
        image.load()
        if max(image.size) < SMALLEST_HALVED:
            shutil.copyfile(source, target)
            return
        if image.mode == "RGBA" and image.getchannel("A").getextrema() == (255, 255):
            image = image.convert("RGB")
        image = image.resize((image.width // 2, image.height // 2), Image.LANCZOS)
        image.save(target, "PNG", optimize=True)


def pack(assets, out):
    shutil.rmtree(out, ignore_errors=True)
    for root, folders, names in os.walk(assets):
        relative = os.path.relpath(root, assets)
        if relative == ".":
            folders[:] = [f for f in folders if f not in SKIPPED_FOLDERS]
        for name in names:
            if name.endswith(".py"):
                continue
            source, target = os.path.join(root, name), os.path.join(out, relative, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if relative.split(os.sep)[0] in HALVED_FOLDERS and name.endswith(".png"):
                halved(source, target)
            else:
                shutil.copyfile(source, target)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    pack(sys.argv[1], sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
