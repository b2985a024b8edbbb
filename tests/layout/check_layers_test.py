#!/usr/bin/env python3
"""The include check against a small tree laid out like ours, with the repository's own
table: the includes it must refuse (up, sideways, through "..", in angle brackets, from a
folder without a row) and the ones it must let through.

    check_layers_test.py <source dir>
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import check_layers  # noqa: E402

# (file, include line, refused?)
CASES = [
    ("processor/again.cpp", '#include "controller/again_controller.h"', True),   # up
    ("processor/again.cpp", '#include "../editor/palette.h"', True),             # up, relative
    ("processor/again.cpp", '#include <toolkit/cview.h>', True),                 # up, brackets
    ("processor/dsp/biquad.h", '#include "processor/parameter_ids.h"', True),    # dsp: std only
    ("processor/dsp/biquad.h", '#include "pluginterfaces/base/funknown.h"', True),
    ("channel/channel_cache.cpp", '#include "toolkit/cview.h"', True),          # sideways
    ("channel/channel_cache.cpp", '#include "controller/preset_text.h"', True),  # up
    ("controller/preset_text.cpp", '#include "editor/palette.h"', True),        # up
    ("controller/preset_text.cpp", '#include "toolkit/cview.h"', True),         # beyond the delegate
    ("controller/preset_text.cpp", '#include "processor/again.h"', True),       # not an id header
    ("editor/palette.cpp", '#include "channel/channel_cache.h"', True),         # beyond the record
    ("toolkit/cview.cpp", '#include "processor/parameter_ids.h"', True),        # knows no ZVK
    ("platform/folders.cpp", '#include "sdk/audioeffect.h"', True),
    ("newfolder/thing.cpp", '#include <vector>', True),                          # no row
    ("processor/again.cpp", '#include "processor/dsp/biquad.h"', False),
    ("processor/again.cpp", '#include "sdk/audioeffect.h"', False),
    ("processor/dsp/biquad.cpp", '#include "biquad.h"', False),                  # beside it
    ("controller/preset_text.cpp", '#include "processor/parameter_ids.h"', False),
    ("controller/again_controller.h", '#include "toolkit/vst3editor.h"', False),
    ("editor/palette.cpp", '#include "controller/again_controller.h"', False),
    ("editor/palette.cpp", '#include "channel/channel_entry.h"', False),
    ("plugin/module_entry.cpp", '#include "editor/palette.h"', False),
    ("toolkit/x11/window.cpp", '#include "toolkit/cview.h"', False),
    ("toolkit/cview.cpp", '#include <cairo/cairo.h>', False),                    # not ours
    ("tests/views/view_test.cpp", '#include "editor/views/vector_env.h"', False),
]


def run_case(source_dir, path, line):
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "docs"))
        shutil.copy(os.path.join(source_dir, "docs", "architecture.md"), os.path.join(tree, "docs"))
        for header in ("processor/dsp/biquad.h", "editor/palette.h", "toolkit/cview.h"):
            os.makedirs(os.path.join(tree, os.path.dirname(header)), exist_ok=True)
            open(os.path.join(tree, header), "w").close()
        full = os.path.join(tree, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a") as f:
            f.write("// a file\n" + line + "\n")
        return check_layers.check(tree, os.path.join(tree, "docs", "architecture.md"))


def main():
    source_dir = sys.argv[1]
    failures = 0
    for path, line, refused in CASES:
        problems = run_case(source_dir, path, line)
        if bool(problems) != refused or any(not p.startswith(f"{path}:") for p in problems):
            failures += 1
            print(f"FAIL {path}: {line}: expected {'refusal' if refused else 'pass'}, got {problems}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
