#!/usr/bin/env python3
"""Writes the partner import's built-in language list importlanguages.txt.

The two-letter language codes come from Debian's iso-codes (package
iso-codes, iso_639-2.json, which still carries the withdrawn "bh"). The
withdrawn "sh" is added by hand; "GB" and "DK" follow the sorted codes.

Usage: make_importlanguages.py [output file]   (default: ../importlanguages.txt)
"""

import json
import os
import sys

ISO_JSON = "/usr/share/iso-codes/json/iso_639-2.json"
ADDED = ["SH"]
TRAILING = ["GB", "DK"]


def codes():
    with open(ISO_JSON, encoding="utf-8") as f:
        entries = json.load(f)["639-2"]
    two_letter = {e["alpha_2"].upper() for e in entries if "alpha_2" in e}
    return sorted(two_letter | set(ADDED)) + TRAILING


def check(result):
    if len(result) != 187 or len(set(result)) != 187:
        raise SystemExit(f"expected 187 distinct codes, got {len(result)}")
    for code, position in (("AA", 1), ("DE", 33), ("EN", 38), ("FR", 48), ("ZU", 185)):
        if result.index(code) + 1 != position:
            raise SystemExit(f"{code} stands at {result.index(code) + 1}, expected {position}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "importlanguages.txt")
    result = codes()
    check(result)
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write("".join(code + "\n" for code in result))
    print(f"{out}: {len(result)} languages")


if __name__ == "__main__":
    main()
