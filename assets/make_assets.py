#!/usr/bin/env python3
"""Regenerates every generated asset from its generator. The generators are the source of
truth; the files they write are checked in beside them so that a build needs no Python.

    python3 assets/make_assets.py             rewrite the generated files under assets/ (make assets)
    python3 assets/make_assets.py --out DIR   write them under DIR instead
    python3 assets/make_assets.py --check     write them into a temporary folder and compare
                                              them byte for byte with the checked-in files

A generator is a module with generate(out_dir), which writes its files under out_dir at
the paths they have under assets/, and OWNED_FOLDERS, the folders whose every file it
writes (a file there that it no longer writes is stale).
"""
import argparse
import difflib
import os
import sys
import tempfile

sys.dont_write_bytecode = True
ASSETS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ASSETS)

from levels import make_levels  # noqa: E402
from menu import make_main_menu  # noqa: E402

GENERATORS = [make_levels, make_main_menu]


def files_under(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def compare(generated, checked_in, owned_folders):
    """The differences between a folder of freshly generated files and the checked-in
    assets, one line each (with the first lines of a diff for a changed file)."""
    problems = []
    made = files_under(generated)
    for path in sorted(made):
        ours = os.path.join(checked_in, path)
        if not os.path.isfile(ours):
            problems.append(f"{path}: generated but not checked in")
            continue
        with open(os.path.join(generated, path), "rb") as f:
            new = f.read()
        with open(ours, "rb") as f:
            old = f.read()
        if new != old:
            diff = difflib.unified_diff(old.decode(errors="replace").splitlines(),
                                        new.decode(errors="replace").splitlines(),
                                        f"checked in: {path}", f"generated: {path}", lineterm="", n=1)
            problems.append(f"{path}: differs from what its generator writes\n    " +
                            "\n    ".join(list(diff)[:12]))
    for folder in owned_folders:
        for path in sorted(files_under(os.path.join(checked_in, folder))):
            path = f"{folder}/{path}"
            if path not in made:
                problems.append(f"{path}: checked in, but no generator writes it any more")
    return problems


def generate(out_dir):
    for generator in GENERATORS:
        generator.generate(out_dir)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=ASSETS, help="where to write (default: assets/)")
    parser.add_argument("--check", action="store_true",
                        help="regenerate into a temporary folder and compare with the checked-in files")
    args = parser.parse_args()
    if not args.check:
        generate(os.path.abspath(args.out))
        return 0
    with tempfile.TemporaryDirectory() as scratch:
        generate(scratch)
        count = len(files_under(scratch))
        problems = compare(scratch, ASSETS, [f for g in GENERATORS for f in g.OWNED_FOLDERS])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} generated file(s) out of date: run `make assets` and commit the result, "
              "or move your edit of a generated file into its generator")
        return 1
    print(f"generated assets: {count} files, all as checked in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
