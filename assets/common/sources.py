"""The hand-made files under assets/ that the generators read (the kit's prefabs). They are
always read from the repository, wherever the generated files are written."""
import json
import os

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_json(relative_path):
    with open(os.path.join(ASSETS, relative_path)) as f:
        return json.load(f)


def kit_prefab(name):
    return read_json(os.path.join("prefabs", "kit", name + ".json"))
