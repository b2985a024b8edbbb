#!/usr/bin/env python3
"""Checks every #include of our C++ files against the allowed-includes table of
docs/architecture.md: a file may include the headers of its own layer and of the layers its
row names, nothing above it or beside it. Prints each include that breaks the table and
each C++ file whose folder has no row; exits 1 if there is one.

    check_layers.py <source dir> [table document]
"""
import os
import re
import subprocess
import sys

MARK = "<!-- allowed-includes table: read by tests/layout/check_layers.py -->"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CPP_SUFFIXES = (".cpp", ".h", ".h.in")


def read_table(path):
    """Rows {layer prefix: [allowed prefixes or files]}, groups (@name) expanded."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.find(MARK)
    block = re.search(r"```[a-z]*\n(.*?)```", text[start:], re.S) if start >= 0 else None
    if not block:
        sys.exit(f"{path}: no allowed-includes table after the marker {MARK}")
    rows, groups = {}, {}
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        name, allowed = line[0], [a for a in line[1:] if a != "-"]
        (groups if name.startswith("@") else rows)[name] = allowed
    for layer, allowed in rows.items():
        expanded = []
        for entry in allowed:
            if entry.startswith("@"):
                if entry not in groups:
                    sys.exit(f"{path}: row {layer} names unknown group {entry}")
                expanded += groups[entry]
            else:
                expanded.append(entry)
        rows[layer] = expanded
    return rows


def source_files(root):
    """Our C++ files, relative to root: git's list where root is a checkout, else a walk."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        top = None
    if top and os.path.realpath(top) == os.path.realpath(root):
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.split("\0")
        files = [f for f in listed if f.endswith(CPP_SUFFIXES)]
    else:
        files = []
        for folder, dirs, names in os.walk(root):
            # Build trees and hidden folders are not ours.
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))
                       and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            files += [os.path.relpath(os.path.join(folder, n), root)
                      for n in names if n.endswith(CPP_SUFFIXES)]
    return sorted(f for f in files if os.path.isfile(os.path.join(root, f)))


def layer_of(path, rows):
    """The longest row prefix the path starts with, or None."""
    owners = [layer for layer in rows if layer == "*" or path.startswith(layer)]
    return max(owners, key=len) if owners else None


def allows(allowed, target):
    return any(a == "*" or target == a or (a.endswith("/") and target.startswith(a))
               for a in allowed)


def resolve(root, including, bracket, name, roots):
    """The repository path an include names, or None for a header that is not ours or the SDK's."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(os.path.join(root, beside)) or name.startswith("."):
            return beside
    first = name.split("/", 1)[0]
    if first in roots:
        return os.path.normpath(name)
    if bracket == '"' and "/" not in name:
        # A header generated beside the including file's build output.
        return os.path.normpath(os.path.join(os.path.dirname(including), name))
    return None


def check(root, table):
    rows = read_table(table)
    # Top-level names an include can start with and still be ours or the SDK's.
    roots = {entry.split("/", 1)[0] for layer, allowed in rows.items()
             for entry in [layer] + allowed if entry != "*"}
    problems = []
    for path in source_files(root):
        layer = layer_of(path, rows)
        if layer is None:
            problems.append(f"{path}: its folder has no row in the allowed-includes table")
            continue
        allowed = [layer] + rows[layer]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(1), match.group(2), roots)
                if target is not None and not allows(allowed, target):
                    problems.append(f"{path}:{number}: {layer} may not include {target}"
                                    f" (allowed: {' '.join(allowed)})")
    return problems


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    root = sys.argv[1]
    table = sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "docs", "architecture.md")
    problems = check(root, table)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers of {table}")
        return 1
    print("every include follows the layers table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
