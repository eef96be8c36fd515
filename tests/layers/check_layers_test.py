#!/usr/bin/env python3
"""The layer check against small source trees laid out by the real docs/architecture.md: includes
down the layers pass, and each kind of wrong include fails, naming the file and the include."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(SOURCE_ROOT, "tools", "check-layers.py")

# Each case: the files of src/ with the one include each holds, and the fault expected (None when
# the tree is sound).
CASES = [
    ("down the layers and within a folder",
     {"app/window.cpp": "document/form.h", "document/form.h": "core/basics.h",
      "platform/widgets/picker.h": "platform/folders.h", "platform/folders.h": "platform/x.h",
      "cli/main.cpp": "upload/session.h"},
     None),
    ("up a layer",
     {"platform/folders.cpp": "elements/helpers.h"},
     'src/platform/folders.cpp:2: includes "elements/helpers.h"'),
    ("across a layer",
     {"elements/label.h": "upload/session.h"},
     'src/elements/label.h:2: includes "upload/session.h"'),
    ("from a folder into its own sub-folder of a higher layer",
     {"platform/prompts.h": "platform/widgets/boxes.h"},
     'src/platform/prompts.h:2: includes "platform/widgets/boxes.h"'),
    ("the command-line tool into a window folder",
     {"cli/main.cpp": "ftp/files_window.h"},
     'src/cli/main.cpp:2: includes "ftp/files_window.h"'),
    ("a folder that is in no layer",
     {"stray/thing.h": "core/basics.h"},
     "src/stray/thing.h: its folder is in no layer"),
]


class LayerCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, files, fault in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "docs"))
                shutil.copy(os.path.join(SOURCE_ROOT, "docs", "architecture.md"),
                            os.path.join(root, "docs"))
                for path, include in files.items():
                    full = os.path.join(root, "src", path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as file:
                        file.write(f'#pragma once\n#include "{include}"\n#include <QString>\n')
                run = subprocess.run([sys.executable, CHECK, root], capture_output=True,
                                     text=True)
                if fault is None:
                    self.assertEqual((run.returncode, run.stdout), (0, ""))
                else:
                    self.assertEqual(run.returncode, 1)
                    self.assertIn(fault, run.stdout)


if __name__ == "__main__":
    unittest.main()
