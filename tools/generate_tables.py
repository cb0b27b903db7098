#!/usr/bin/env python3
"""Writes every generated table source of the project.

Each table is derived from its rule or its source (pi's digits, the GF(2^8)
arithmetic of the AES, the DES permutations and S-boxes) by a module of
tools/tables; the outputs are committed, and tests re-derive them in C++.

Usage: tools/generate_tables.py [family...]   (default: every family)
"""

import importlib
import pathlib
import sys

FAMILIES = ["blowfish", "des", "rijndael", "phrase_digest"]
ROOT = pathlib.Path(__file__).resolve().parent.parent


def main(argv: list[str]) -> int:
    sys.path.insert(0, str(ROOT))
    for family in argv or FAMILIES:
        if family not in FAMILIES:
            print("unknown table family: " + family, file=sys.stderr)
            return 2
        module = importlib.import_module("tools.tables." + family)
        for relative_path, text in module.sources().items():
            (ROOT / relative_path).write_text(text)
            print("wrote " + relative_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
