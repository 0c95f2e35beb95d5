"""The folder-order check finds an include that goes up, and passes one that goes down."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_order  # noqa: E402


class IncludeOrderTest(unittest.TestCase):
    def test_finds_only_upward_includes(self):
        cases = [
            # (file, its text, expected findings)
            ("game/hud/Counter.cpp", '#include "game/state/SavedKeys.h"\n#include "engine/core/Log.h"\n', 0),
            ("game/hud/Counter.cpp", '#include "game/hud/Other.h"\n', 0),
            ("game/hud/Counter.cpp", '#include "game/mission/GameManager.h"\n', 1),
            ("engine/core/Runtime.h", '#pragma once\n  #include "engine/prefs/PrefStore.h"\n', 1),
            ("game/Wiring.cpp", '#include "game/autoplay/Bot.h"\n', 0),
            ("game/newfolder/Thing.h", "", 1),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as src:
                full = os.path.join(src, path)
                os.makedirs(os.path.dirname(full))
                with open(full, "w") as f:
                    f.write(text)
                self.assertEqual(len(include_order.violations(src)), expected, include_order.violations(src))


if __name__ == "__main__":
    unittest.main()
