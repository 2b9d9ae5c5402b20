#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

    check_layers.py SOURCE_DIR

The layers, lowest first: storage, engine, plan, language, shell. A file may
include headers of its own layer and of the layers below it; the SQL
translation (sql/) sits beside the language and may include it. Every
violation is printed as FILE:LINE: the include line.
"""

import pathlib
import re
import sys

# What each folder may include, beyond the standard library.
ALLOWED = {
    "storage": {"storage"},
    "engine": {"storage", "engine"},
    "plan": {"storage", "engine", "plan"},
    "language": {"storage", "engine", "plan", "language"},
    "sql": {"storage", "engine", "plan", "language", "sql"},
    "shell": {"storage", "engine", "plan", "language", "sql", "shell"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def violations(root):
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in ALLOWED and match.group(1) not in allowed:
                    yield f"{path.relative_to(root)}:{number}: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1])
    found = list(violations(root))
    for line in found:
        print(f"upward include: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
