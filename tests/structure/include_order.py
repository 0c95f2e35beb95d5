#!/usr/bin/env python3
"""Checks that the folders inside the engine and the game include only folders below them.

Between layers (engine, kit, game, ...) the build enforces the direction: each layer sees
only the include roots of the layers below it. Inside a layer every folder is visible, so
this check holds the folders to their order:

    python3 tests/structure/include_order.py [SRC_DIR]

A folder may include itself and the folders before it in its layer's list; files at the
top of a layer's folder (src/game/GameHooks.cpp, the game's wiring) may include any.
"""
import os
import re
import sys

ORDER = {
    "engine": ["core", "physics", "input", "scene", "prefs", "media", "ui", "testing"],
    "game": ["state", "settings", "effects", "ads", "menu", "hud", "mission", "objectives", "tutorial", "autoplay", "content"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([A-Za-z0-9_]+)/')


def violations(src):
    found = []
    for layer, folders in ORDER.items():
        layer_dir = os.path.join(src, layer)
        for root, _, names in os.walk(layer_dir):
            relative = os.path.relpath(root, layer_dir)
            if relative == ".":
                continue  # the layer's top: its wiring may reach every folder
            folder = relative.split(os.sep)[0]
            if folder not in folders:
                found.append(f"{layer}/{folder}: a folder missing from the order in {__file__}")
                continue
            allowed = folders[:folders.index(folder) + 1]
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if match and match.group(1) == layer and match.group(2) not in allowed:
                            found.append(f"{os.path.relpath(path, src)}:{number}: includes {layer}/{match.group(2)}, "
                                         f"above {folder} (it may include {', '.join(allowed)})")
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
    found = violations(src)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the folder order")
        return 1
    print("every folder of the engine and the game includes only folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
