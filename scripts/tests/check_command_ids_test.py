#!/usr/bin/env python3
"""Tests of the command-id check (scripts/check_command_ids.py) on small trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_command_ids  # noqa: E402

SCRIPT = """#define IDD_DIALOG 259
#define IDM_FRAME_FILE_CONNECT 32816
#define IDM_FRAME_EDIT_COPY 57634
"""


class CheckCommandIdsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write(check_command_ids.RESOURCE_SCRIPT, SCRIPT)
        self.write(check_command_ids.COMMAND_TABLE,
                   'constexpr std::array kRows{Row{IDM_FRAME_FILE_CONNECT, u"MENU_CONNECT", 0}};\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def test_names_used_everywhere_pass(self):
        self.write("terminal/view/view.cpp", "constexpr int kLimit = 259;\n"
                   "    Map(IDM_FRAME_EDIT_COPY);\n")
        self.assertEqual(check_command_ids.check(self.root), [])

    def test_a_second_name_a_numbered_row_and_a_renamed_id_are_found(self):
        self.write(check_command_ids.RESOURCE_SCRIPT, SCRIPT + "#define IDM_FRAME_CONNECT 32816\n")
        self.write(check_command_ids.COMMAND_TABLE, 'constexpr std::array kRows{\n'
                   '    Row{57634, u"MENU_COPY", 5}};\n')
        self.write("terminal/document/commands.cpp", "namespace {\n\n"
                   "constexpr platform::UINT kCopy = 57634;\n}\n")
        self.write("terminal/frame/frame.h", "class Frame {\n"
                   "    static constexpr platform::UINT kConnectCommand = 32816;\n};\n")
        self.assertEqual(check_command_ids.check(self.root), [
            f"{check_command_ids.RESOURCE_SCRIPT}: command id 32816 has several names: "
            "IDM_FRAME_FILE_CONNECT, IDM_FRAME_CONNECT",
            "terminal/frame/frame.h:2: kConnectCommand names command id 32816 again "
            "(use IDM_FRAME_FILE_CONNECT)",
            f"{check_command_ids.COMMAND_TABLE}:2: a row written with a number (use the id's name)",
            "terminal/document/commands.cpp:3: kCopy names command id 57634 again "
            "(use IDM_FRAME_EDIT_COPY)",
        ])


if __name__ == "__main__":
    unittest.main()
