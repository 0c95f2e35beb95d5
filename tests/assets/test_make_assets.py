"""The sync check of the generated assets finds every kind of drift, and only drift."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
import make_assets  # noqa: E402


def write(folder, path, text):
    full = os.path.join(folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


class CompareTest(unittest.TestCase):
    def test_reports_each_kind_of_drift(self):
        generated_files = {"scenes/A.json": "{}\n", "prefabs/level/B.json": "[1]\n"}
        cases = [
            # (what the checked-in folder holds beyond the generated files, expected problems)
            ("identical", {}, [], []),
            ("one byte changed", {"scenes/A.json": "{} \n"}, [], ["scenes/A.json: differs"]),
            ("never checked in", {}, ["scenes/A.json"], ["scenes/A.json: generated but not checked in"]),
            ("stale in an owned folder", {"prefabs/level/Gone.json": "{}\n"}, [],
             ["prefabs/level/Gone.json: checked in, but no generator writes it"]),
            ("hand-made file beside generated ones", {"scenes/Hand.json": "{}\n"}, [], []),
        ]
        for name, checked_in_changes, left_out, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as generated, \
                    tempfile.TemporaryDirectory() as checked_in:
                for path, text in generated_files.items():
                    write(generated, path, text)
                    if path not in left_out:
                        write(checked_in, path, text)
                for path, text in checked_in_changes.items():
                    write(checked_in, path, text)
                problems = make_assets.compare(generated, checked_in, ["prefabs/level"])
                self.assertEqual(len(problems), len(expected), problems)
                for problem, start in zip(problems, expected):
                    self.assertTrue(problem.startswith(start), (problem, start))


if __name__ == "__main__":
    unittest.main()
