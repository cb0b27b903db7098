#!/usr/bin/env python3
"""Writes every generated table source of the project.

Each table is derived from its rule or its source (pi's digits, the GF(2^8)
arithmetic of the AES, the DES permutations and S-boxes) by a module of
tools/tables; the outputs are committed, and tests re-derive them in C++.

Usage: tools/generate_tables.py [--check] [family...]   (default: every family)
With --check nothing is written; the exit status is 1 when a committed source
differs from what its generator makes.
"""

import importlib
import pathlib
import sys

FAMILIES = ["blowfish", "des", "rijndael", "phrase_digest", "windows1252"]
ROOT = pathlib.Path(__file__).resolve().parent.parent


def main(argv: list[str]) -> int:
    sys.path.insert(0, str(ROOT))
    check = "--check" in argv
    families = [argument for argument in argv if argument != "--check"]
    stale = False
    for family in families or FAMILIES:
        if family not in FAMILIES:
            print("unknown table family: " + family, file=sys.stderr)
            return 2
        module = importlib.import_module("tools.tables." + family)
        for relative_path, text in module.sources().items():
            path = ROOT / relative_path
            if not check:
                path.write_text(text)
                print("wrote " + relative_path)
            elif not path.exists() or path.read_text() != text:
                print("out of date: " + relative_path, file=sys.stderr)
                stale = True
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
