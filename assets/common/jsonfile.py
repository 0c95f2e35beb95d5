"""Writes generated JSON the way it is checked in: every array or object that fits in the
line width on one line, so a change to one object shows as a small diff."""
import json
import os


def compact(value, indent=0, width=118):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        parts = [compact(v, indent + 2, width) for v in value]
        if all("\n" not in p for p in parts):
            lines, line = [], ""
            for p in parts:
                if line and len(pad) + len(line) + len(p) + 2 > width:
                    lines.append(line)
                    line = ""
                line = p if not line else line + ", " + p
            lines.append(line)
            return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
        return "[\n" + ",\n".join(pad + p for p in parts) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(out_dir, relative_path, value, width=118):
    path = os.path.join(out_dir, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(compact(value, width=width) + "\n")
