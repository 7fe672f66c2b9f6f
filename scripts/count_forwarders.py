#!/usr/bin/env python3
"""Counts the one-line forwarders of the production code: functions whose whole body is one
call of another object's function of the same name with the caller's own arguments passed
on (`int GetRows() override { return screen_->GetRows(); }`), written on one line or as a
three-line definition. Each such function is a hop that adds a name and no behaviour.

Usage: scripts/count_forwarders.py [--list] [folder...]   (default: the whole tree)
Prints the count, and with --list each forwarder as file:line and its text. Test,
benchmark, fuzz and tool sources and build folders are not counted.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED_FOLDERS = {"tests", "bench", "fuzz", "tools", "testing", ".git"}

# A member's head (name, parameters, qualifiers) and a body of one call whose arguments are
# plain names: `[return] object.Call(a, b);` or `object->Call();` or `Call(a);`.
HEAD = r"(?P<name>[A-Za-z_]\w*)\s*\((?P<params>[^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?"
BODY = (r"\{\s*(?:return\s+)?(?:\*?[A-Za-z_]\w*(?:\(\))?\s*(?:\.|->)\s*)*"
        r"(?P<callee>[A-Za-z_]\w*)\s*\((?P<args>[^()]*)\)\s*;\s*\}")
FORWARDER = re.compile(HEAD + BODY)
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch"}


def parameter_names(params):
    names = []
    for part in params.split(","):
        part = part.split("=")[0].strip()
        if part and part != "void":
            names.append(re.split(r"[\s*&]+", part)[-1])
    return names


def is_forwarder(match):
    if match.group("name") in KEYWORDS or match.group("callee") != match.group("name"):
        return False
    args = [a.strip() for a in match.group("args").split(",") if a.strip()]
    # Every argument is one of the function's own parameters, passed on unchanged.
    return set(args) <= set(parameter_names(match.group("params")))


def source_files(folders):
    for folder in folders:
        for path, dirs, files in os.walk(folder):
            dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build")]
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(path, name)


def forwarders(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        lines = file.read().split("\n")
    found = []
    for index, line in enumerate(lines):
        # One-line definitions, and the three-line form: head, body line, closing brace.
        candidates = [line]
        if line.rstrip().endswith("{") and index + 2 < len(lines) and lines[index + 2].strip() == "}":
            candidates.append(line.rstrip() + " " + lines[index + 1].strip() + " }")
        for text in candidates:
            match = FORWARDER.search(text)
            if match and is_forwarder(match):
                found.append((index + 1, line.strip()))
                break
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("folders", nargs="*")
    options = parser.parse_args()
    folders = [os.path.join(ROOT, f) for f in options.folders] or [ROOT]
    total = 0
    for path in source_files(folders):
        for line, text in forwarders(path):
            total += 1
            if options.list:
                print(f"{os.path.relpath(path, ROOT)}:{line}: {text}")
    print(f"{total} one-line forwarders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
