#!/usr/bin/env python3
"""Keeps the includes to the README's code map.

The code map is the table under "## Code map" in README.md: one row per library folder, its
first cell naming the folder (`a/b/`) and its last cell the folders it may use (`a`, `c/d`).
A folder may use the folders it names and, through them, every folder they may use. A row
may name several folders in its first cell; "the C++ and POSIX libraries" and the like name
none.

Every `#include "..."` of a source or header that names a file of the source tree must lie
in the including file's own folder or in one it may use. A file belongs to the code-map
folder that is the longest prefix of its path. Tests, fuzz targets, benchmarks and tools
(files under a tests/, fuzz/, bench/ or tools/ folder of a library) may also use any folder
that does not itself use their library (real neighbours beside or below it) and every
testing folder (a row whose folder ends in testing/: doubles and fixtures, which serve the
tests alone), but no other folder above their library. Includes that name no file of the tree (system headers,
generated headers) are not checked.

The map itself is checked against the tree: every row names a folder that exists, every
source file lies in a folder some row owns, and a folder's CMakeLists.txt agrees with its
row: each library it links is one the row lets it use, and each folder the row names is
reached by what it links (a library part reaches what its shared library holds).

Usage: check_includes.py [source root]   (exit status 1 and one line per finding)
"""

import os
import re
import sys

CODE_MAP_HEADING = "## Code map"
SOURCE_SUFFIXES = (".cpp", ".h")
TEST_PARTS = ("tests", "fuzz", "bench", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
BACKTICKED = re.compile(r"`([^`]+)`")
PLAIN_LIBRARY = re.compile(r"\badd_library\(\s*([A-Za-z0-9_]+)")
LIBRARY_CALL = re.compile(
    r"\bondrel_(library|shared_library|library_part)\(\s*([A-Za-z0-9_]+)([^)]*)\)")


def read_code_map(readme_path):
    """Returns {folder: [folders it names as usable]} from the README's code map."""
    uses = {}
    in_map = False
    with open(readme_path, encoding="utf-8") as readme:
        for line in readme:
            if line.startswith("## "):
                in_map = line.strip() == CODE_MAP_HEADING
                continue
            if not in_map or not line.startswith("|"):
                continue
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) < 3 or cells[0] in ("folder", "") or set(cells[0]) <= set("-"):
                continue
            folders = [name.strip("/") for name in BACKTICKED.findall(cells[0])]
            used = [name.strip("/") for name in BACKTICKED.findall(cells[-1])]
            for folder in folders:
                uses[folder] = used
    return uses


def reachable(uses):
    """Returns {folder: every folder it may use, directly or through others}."""
    closure = {}
    for folder in uses:
        seen = set()
        stack = list(uses[folder])
        while stack:
            name = stack.pop()
            if name in seen:
                continue
            seen.add(name)
            stack.extend(uses.get(name, []))
        closure[folder] = seen
    return closure


def owner(path, folders):
    """The code-map folder holding `path` (the longest prefix), or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def is_test_code(path, folder):
    rest = path[len(folder) + 1:].split("/")
    return len(rest) > 1 and rest[0] in TEST_PARTS


def source_tops(root):
    """The top-level folders that may hold sources: all but hidden and build folders."""
    tops = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if (os.path.isdir(path) and not name.startswith(".") and
                not os.path.isfile(os.path.join(path, "CMakeCache.txt"))):
            tops.append(name)
    return tops


def read_libraries(root, folders):
    """Returns ({target: folder}, {folder: (kind, [targets it links])}) from the first
    library that each folder's CMakeLists.txt declares. A library part links the shared
    library it belongs to; imported and generated items are left out."""
    target_folder = {}
    declared = {}
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as cmake:
            text = re.sub(r"#[^\n]*", "", cmake.read())
        for plain in PLAIN_LIBRARY.finditer(text):
            target_folder[plain.group(1)] = folder
        match = LIBRARY_CALL.search(text)
        if match is None:
            continue
        kind, target, arguments = match.groups()
        words = arguments.split()
        if kind == "library_part":
            linked = words[words.index("OF") + 1:][:1] if "OF" in words else []
        else:
            linked = []
            if "DEPS" in words:
                for word in words[words.index("DEPS") + 1:]:
                    if word == "SOURCES":
                        break
                    if "::" not in word and "$" not in word:
                        linked.append(word)
        target_folder[target] = folder
        declared[folder] = (kind, linked)
    return target_folder, declared


def check_libraries(root, uses, closure):
    """Findings where a folder's CMakeLists.txt and its code-map row disagree."""
    target_folder, declared = read_libraries(root, list(uses))
    parts = {}
    for folder, (kind, linked) in declared.items():
        if kind == "library_part":
            for holder in linked:
                parts.setdefault(target_folder.get(holder), []).append(folder)

    def reached(folder, seen):
        for target in declared.get(folder, ("", []))[1]:
            below = target_folder.get(target)
            if below is not None and below not in seen:
                seen.add(below)
                reached(below, seen)
        for part in parts.get(folder, []):
            if part not in seen:
                seen.add(part)
                reached(part, seen)
        return seen

    findings = []
    for folder, (kind, linked) in sorted(declared.items()):
        cmake = "%s/CMakeLists.txt" % folder
        if kind == "library":  # a shared library's list is what it holds for others
            for target in linked:
                below = target_folder.get(target)
                if below is None:
                    findings.append("%s: links %s, which no code-map folder declares" %
                                    (cmake, target))
                elif below != folder and below not in closure[folder]:
                    findings.append("%s: links %s (%s/), which its code-map row does not let it"
                                    " use" % (cmake, target, below))
        links = reached(folder, set())
        for used in uses[folder]:
            if used in uses and used not in links:
                findings.append("%s: its code-map row lets it use %s/, but nothing it links"
                                " reaches it" % (cmake, used))
    return findings


def check(root):
    uses = read_code_map(os.path.join(root, "README.md"))
    if not uses:
        return ["README.md: no code map found under '%s'" % CODE_MAP_HEADING]
    unknown = sorted({name for used in uses.values() for name in used if name not in uses})
    findings = ["README.md: the code map names %s, which has no row" % name for name in unknown]
    findings.extend("README.md: the code map's row %s/ names no folder of the tree" % folder
                    for folder in sorted(uses) if not os.path.isdir(os.path.join(root, folder)))
    closure = reachable(uses)
    folders = list(uses)
    for top in source_tops(root):
        for directory, subdirectories, files in os.walk(os.path.join(root, top)):
            subdirectories[:] = sorted(name for name in subdirectories
                                       if not name.startswith("."))
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                folder = owner(path, folders)
                if folder is None:
                    findings.append("%s: no row of the README's code map owns this file" % path)
                    continue
                findings.extend(check_file(root, path, folder, closure, folders))
    findings.extend(check_libraries(root, uses, closure))
    return findings


def check_file(root, path, folder, closure, folders):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        text = source.read()
    test_code = is_test_code(path, folder)
    findings = []
    for match in INCLUDE.finditer(text):
        included = match.group(1)
        if not os.path.isfile(os.path.join(root, included)):
            continue
        target = owner(included, folders)
        if target is None or target == folder or target in closure[folder]:
            continue
        if test_code and (folder not in closure[target] or target.endswith("testing")):
            continue
        line = text.count("\n", 0, match.start()) + 1
        findings.append("%s:%d: includes %s, but %s/ may not use %s/ (README code map)" %
                        (path, line, included, folder, target))
    return findings


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    findings = check(os.path.abspath(root))
    for finding in findings:
        print(finding)
    if findings:
        print("%d finding(s) against the code map" % len(findings))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
