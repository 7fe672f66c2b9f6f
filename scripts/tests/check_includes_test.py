#!/usr/bin/env python3
"""Tests of the code-map check (scripts/check_includes.py) on small trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_includes  # noqa: E402

README = """# A project

## Code map

| folder | what it holds | may use |
|---|---|---|
| `base/` | the bottom | the C++ library |
| `middle/` | above the bottom | `base` |
| `middle/testing/` | doubles of the middle | `middle` |
| `top/` | above the middle | `middle` |
| `side/` | beside the middle | `base` |

## Something else

| `top/` | not a row of the code map | `side` |
"""


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("README.md", README)
        for header in ("base/base.h", "middle/middle.h", "middle/testing/fake.h",
                       "middle/tests/middle_support.h", "side/side.h", "top/top.h"):
            self.write(header, "#pragma once\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def findings(self):
        return check_includes.check(self.root)

    def test_includes_within_the_map_pass(self):
        self.write("top/top.cpp", '#include "top/top.h"\n#include "middle/middle.h"\n'
                   '#include "base/base.h"\n#include <vector>\n#include "generated/none.h"\n')
        self.assertEqual(self.findings(), [])

    def test_a_forbidden_include_is_reported_with_its_line(self):
        self.write("middle/middle.cpp", '#include "middle/middle.h"\n#include "side/side.h"\n')
        self.assertEqual(self.findings(), [
            "middle/middle.cpp:2: includes side/side.h, but middle/ may not use side/ "
            "(README code map)"])

    def test_a_library_may_not_use_what_sits_above_it(self):
        self.write("base/base.cpp", '  #  include "top/top.h"\n')
        self.assertEqual(len(self.findings()), 1)

    def test_a_subfolder_is_a_library_of_its_own(self):
        self.write("middle/middle.cpp", '#include "middle/testing/fake.h"\n')
        self.assertEqual(len(self.findings()), 1)

    def test_tests_may_use_doubles_and_libraries_beside_their_own(self):
        self.write("top/tests/top_test.cpp",
                   '#include "middle/testing/fake.h"\n#include "middle/tests/middle_support.h"\n')
        self.write("top/fuzz/top_fuzz.cpp", '#include "middle/testing/fake.h"\n')
        self.write("middle/tools/tool.cpp", '#include "side/side.h"\n')
        self.assertEqual(self.findings(), [])

    def test_tests_may_not_use_a_library_above_their_own(self):
        self.write("middle/tests/middle_test.cpp", '#include "top/top.h"\n')
        self.write("base/bench/base_bench.cpp", '#include "middle/middle.h"\n')
        self.assertEqual(len(self.findings()), 2)

    def test_a_used_folder_without_a_row_is_reported(self):
        self.write("README.md", README.replace("| `side/` | beside the middle | `base` |",
                                               "| `side/` | beside the middle | `gone` |"))
        self.assertIn("README.md: the code map names gone, which has no row", self.findings())

    def test_a_readme_without_a_code_map_fails(self):
        self.write("README.md", "# A project\n")
        self.assertEqual(len(self.findings()), 1)


if __name__ == "__main__":
    unittest.main()
