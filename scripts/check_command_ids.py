#!/usr/bin/env python3
"""Keeps the frame's command ids to one table.

The resource script resources/terminal_frame/terminal_frame.rc names every command id of the
window (`#define IDM_... number`), and the build generates one constant per name into
terminal/frame/terminal_frame_resources.h. A command id is given one name there, and the code
of the window's folders uses those names: a constant of its own whose value is a named
command id, or a row of the command name table written with a number, is a finding.

Usage: check_command_ids.py [source root]   (exit status 1 and one line per finding)
"""

import os
import re
import sys

RESOURCE_SCRIPT = "resources/terminal_frame/terminal_frame.rc"
COMMAND_TABLE = "terminal/frame/bars/menu_resource_data.cpp"
FOLDERS = ("terminal/frame", "terminal/view", "terminal/document", "terminal/app")
NAMED_ID = re.compile(r"^#define\s+(IDM_\w+)\s+(\d+)", re.MULTILINE)
CONSTANT = re.compile(
    r"^[ \t]*(?:static\s+|inline\s+)?constexpr\s+(?:platform::)?(?:UINT|DWORD|int|unsigned)\s+"
    r"(\w+)\s*=\s*(\d+)u?\s*;", re.MULTILINE)
NUMBERED_ROW = re.compile(r"\bRow\{\s*\d+\s*,", re.MULTILINE)


def command_ids(root):
    """{value: [names]} of the resource script's command ids."""
    ids = {}
    with open(os.path.join(root, RESOURCE_SCRIPT), encoding="utf-8") as script:
        for name, value in NAMED_ID.findall(script.read()):
            ids.setdefault(int(value), []).append(name)
    return ids


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check(root):
    ids = command_ids(root)
    findings = [f"{RESOURCE_SCRIPT}: command id {value} has several names: {', '.join(names)}"
                for value, names in sorted(ids.items()) if len(names) > 1]
    for folder in FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for match in CONSTANT.finditer(text):
                    value = int(match.group(2))
                    if value in ids:
                        findings.append(
                            f"{relative}:{line_of(text, match.start())}: {match.group(1)} "
                            f"names command id {value} again (use {ids[value][0]})")
                if relative == COMMAND_TABLE:
                    for match in NUMBERED_ROW.finditer(text):
                        findings.append(f"{relative}:{line_of(text, match.start())}: a row "
                                        "written with a number (use the id's name)")
    return findings


def main(arguments):
    root = os.path.abspath(arguments[0] if arguments else os.path.join(os.path.dirname(__file__),
                                                                       ".."))
    findings = check(root)
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
