"""The generator of the level scenes and their prefabs (entry: make_levels.py)."""
