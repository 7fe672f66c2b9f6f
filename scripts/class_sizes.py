#!/usr/bin/env python3
"""Counts each class's public operations from the headers and keeps them to a limit.

A public operation is a member function declared in a public section of a class or struct
in a header (each overload counts once; constructors, destructors, operators and deleted
functions do not count). Every class over the limit is printed with its count. A class over
the limit that the list of known exceptions does not name fails the check, and so does a
listed class that is no longer over it or no longer exists (the list only shrinks).

Usage: class_sizes.py [--all] [source root]
  --all   print every class over the limit and exit 0 (the figures, without the check)
"""

import os
import re
import sys

LIMIT = 40
KNOWN_EXCEPTIONS = "scripts/class_sizes_known.txt"
SKIPPED_PARTS = ("tests", "fuzz", "bench", "tools", "testing")
SOURCE_TOP = re.compile(r"^[a-z_]+$")

COMMENT_OR_TEXT = re.compile(
    r'//[^\n]*|/\*.*?\*/|u?8?R"([^(]*)\(.*?\)\1"|u?8?"(?:\\.|[^"\\\n])*"|'
    r"u?'(?:\\.|[^'\\\n])*'",
    re.DOTALL)
PREPROCESSOR = re.compile(r"^\s*#(?:[^\n]*\\\n)*[^\n]*", re.MULTILINE)
CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?"
                        r"(?::[^;{()]*)?\{")
ACCESS = re.compile(r"^(public|protected|private)\s*:")
TEMPLATE_HEAD = re.compile(r"^\s*template\s*<[^{};]*?>\s*(?=[A-Za-z_])")
NOT_FUNCTIONS = ("typedef", "using", "friend", "static_assert", "enum", "class", "struct",
                 "union", "template")
NAME_BEFORE_PARENTHESIS = re.compile(r"(~?\s*[A-Za-z_]\w*|operator\s*\S+)\s*$")


def strip_text(source):
    """The source without comments, string and character literals, and preprocessor lines."""
    def blank(match):
        text = match.group(0)
        if text.startswith("/"):
            return " " if text.startswith("/*") else ""
        return '""'
    return PREPROCESSOR.sub("", COMMENT_OR_TEXT.sub(blank, source))


def matching_brace(text, start):
    """The index just past the brace that closes the one at `start`."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index + 1
    return len(text)


def is_operation(declaration, class_name):
    """True when a member declaration declares an operation that counts."""
    declaration = TEMPLATE_HEAD.sub("", declaration)
    words = declaration.split()
    if not words or words[0] in NOT_FUNCTIONS or "= delete" in declaration.replace("=delete",
                                                                                    "= delete"):
        return False
    angle = 0
    for index, char in enumerate(declaration):
        if char == "<":
            angle += 1
        elif char == ">":
            angle = max(0, angle - 1)
        elif char == "=" and angle == 0:
            return False  # a data member with its initialiser
        elif char == "(" and angle == 0:
            head = declaration[:index]
            name = NAME_BEFORE_PARENTHESIS.search(head)
            if name is None:
                return False  # a macro's arguments or a function pointer
            name = name.group(1).replace(" ", "")
            if name.startswith("operator") or name.lstrip("~") == class_name:
                return False
            if not head[:name_start(head)].strip():
                return False  # a macro call standing alone (no return type)
            return True
    return False


def name_start(head):
    match = NAME_BEFORE_PARENTHESIS.search(head)
    return match.start(1) if match else len(head)


def count_class(body, class_name, default_public, classes):
    """Counts the public operations of a class body; nested classes are counted on their own."""
    public = default_public
    count = 0
    position = 0
    declaration_start = 0
    while position < len(body):
        char = body[position]
        pending = body[declaration_start:position].strip()
        access = ACCESS.match(pending + char) if char == ":" else None
        if access and body[position:position + 2] != "::":
            public = access.group(1) == "public"
            declaration_start = position + 1
        elif char == "{":
            nested = CLASS_HEAD.search(body[declaration_start:position + 1])
            end = matching_brace(body, position)
            if nested and nested.end() == position + 1 - declaration_start and \
                    not pending.startswith(("enum", "typedef")):
                kind, name = nested.group(1), nested.group(2)
                count_class(body[position + 1:end - 1], name, kind == "struct", classes)
                position = end
                # Skip to the declaration's end (a member of the nested type may follow).
                while position < len(body) and body[position] != ";":
                    position += 1
            else:
                if public and is_operation(pending, class_name):
                    count += 1
                position = end
                if position < len(body) and body[position:].lstrip().startswith(";"):
                    position = body.index(";", position)
            declaration_start = position + 1
        elif char == ";":
            if public and is_operation(pending, class_name):
                count += 1
            declaration_start = position + 1
        elif char == ")" and re.search(r"^[A-Z][A-Z0-9_]*\s*\($",
                                       body[declaration_start:body.rfind("(", 0, position) + 1].strip()
                                       ) and "\n" in body[position:position + 3]:
            declaration_start = position + 1  # a macro line without a semicolon
        position += 1
    classes.append((class_name, count))


def classes_of(path):
    with open(path, encoding="utf-8", errors="replace") as header:
        text = strip_text(header.read())
    classes = []
    position = 0
    while True:
        head = CLASS_HEAD.search(text, position)
        if head is None:
            return classes
        open_brace = head.end() - 1
        end = matching_brace(text, open_brace)
        count_class(text[open_brace + 1:end - 1], head.group(2), head.group(1) == "struct",
                    classes)
        position = end


def headers(root):
    for top in sorted(os.listdir(root)):
        top_path = os.path.join(root, top)
        if not os.path.isdir(top_path) or not SOURCE_TOP.match(top) or top == "scripts":
            continue
        for folder, subfolders, files in os.walk(top_path):
            subfolders[:] = sorted(name for name in subfolders
                                   if name not in SKIPPED_PARTS and not name.startswith("build"))
            for name in sorted(files):
                if name.endswith(".h"):
                    yield os.path.join(folder, name)


def read_known(root):
    known = {}
    path = os.path.join(root, KNOWN_EXCEPTIONS)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as listing:
            for line in listing:
                line = line.split("#", 1)[0].strip()
                if line:
                    header, name = line.split()[:2]
                    known[(header, name)] = line
    return known


def classes_over_limit(root):
    """[(header, class, count)] of every class over the limit, largest first."""
    over = []
    for path in headers(root):
        relative = os.path.relpath(path, root)
        for name, count in classes_of(path):
            if count > LIMIT:
                over.append((relative, name, count))
    over.sort(key=lambda item: (-item[2], item[0], item[1]))
    return over


def check(root, over):
    """One line per class over the limit that is not a known exception, and per stale entry."""
    known = read_known(root)
    failures = [f"{relative}: {name} has {count} public operations (at most {LIMIT})"
                for relative, name, count in over if (relative, name) not in known]
    found = {(relative, name) for relative, name, _ in over}
    failures += [f"{KNOWN_EXCEPTIONS}: {name} ({relative}) is no longer over {LIMIT}: "
                 "take it off the list" for relative, name in known if (relative, name) not in found]
    return failures


def main(arguments):
    show_all = "--all" in arguments
    arguments = [argument for argument in arguments if argument != "--all"]
    root = os.path.abspath(arguments[0] if arguments else os.path.join(os.path.dirname(__file__),
                                                                       ".."))
    over = classes_over_limit(root)
    for relative, name, count in over:
        print(f"{count:4} {name} ({relative})")
    print(f"{len(over)} classes over {LIMIT} public operations")
    if show_all:
        return 0
    failures = check(root, over)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
