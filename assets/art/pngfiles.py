"""Writing the generators' images as PNG files, or checking the checked-in files against them."""
import os
import sys

import numpy as np
from PIL import Image


def check(images, folder, complete=True):
    """What differs between `images` (file name: RGBA pixels) and the files in `folder`;
    with `complete`, a PNG there that no image names is a fault too."""
    problems = []
    for name, pixels in images.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            problems.append(f"{path}: missing")
            continue
        with Image.open(path) as stored:
            stored_pixels = np.asarray(stored.convert("RGBA"))
        if stored.mode != "RGBA" or stored_pixels.shape != pixels.shape:
            problems.append(f"{path}: {stored.mode} {stored.size}, expected RGBA {pixels.shape[1]}x{pixels.shape[0]}")
        elif not np.array_equal(stored_pixels, pixels):
            differ = int(np.count_nonzero(np.any(stored_pixels != pixels, axis=-1)))
            problems.append(f"{path}: {differ} pixels differ from the generator's")
    for name in sorted(os.listdir(folder)) if complete else []:
        if name.endswith(".png") and name not in images:
            problems.append(f"{os.path.join(folder, name)}: not made by the generator")
    return problems


def write_or_check(images, folder, check_only, what, complete=True):
    """Writes the images into `folder`, or with `check_only` reports how the files there
    differ; returns the exit status."""
    if check_only:
        problems = check(images, folder, complete)
        for line in problems:
            print(line, file=sys.stderr)
        if problems:
            print("run `make textures` and commit the result", file=sys.stderr)
            return 1
        print(f"{len(images)} {what} match the generator")
        return 0
    os.makedirs(folder, exist_ok=True)
    for name, pixels in images.items():
        Image.fromarray(pixels, "RGBA").save(os.path.join(folder, name), optimize=True)
    print(f"wrote {len(images)} {what} to {folder}")
    return 0
