#!/usr/bin/env python3
"""Writes the built-in code-list file Codelisten.json.

Countries, languages and currencies come from Debian's iso-codes (JSON data
plus the German gettext catalogues); units are common codes of UN/ECE
Recommendation 20; the small flag lists are written out below. Keys are
name-based UUIDs, so the output is the same on every run.

Usage: make_codelists.py [output file]   (default: ../Codelisten.json)
"""

import gettext
import json
import os
import sys
import uuid

ISO_JSON = "/usr/share/iso-codes/json"
LOCALE_DIR = "/usr/share/locale"

# The version the start-up import compares with the stored lists; raise it
# whenever the content changes.
VERSION = "10"

# Every key derives from this namespace and a fixed name.
NAMESPACE = uuid.UUID("5b0f6c1e-3d2a-4e8b-9c71-2f6a0d4e8a10")

# UN/ECE Recommendation 20 common codes with German names.
UNITS = [
    ("C62", "Stück"), ("H87", "Stück (Teil)"), ("PR", "Paar"), ("SET", "Satz"),
    ("MTR", "Meter"), ("CMT", "Zentimeter"), ("MMT", "Millimeter"), ("KMT", "Kilometer"),
    ("MTK", "Quadratmeter"), ("CMK", "Quadratzentimeter"), ("MTQ", "Kubikmeter"),
    ("LTR", "Liter"), ("MLT", "Milliliter"), ("KGM", "Kilogramm"), ("GRM", "Gramm"),
    ("MGM", "Milligramm"), ("TNE", "Tonne"), ("SEC", "Sekunde"), ("MIN", "Minute"),
    ("HUR", "Stunde"), ("DAY", "Tag"), ("WEE", "Woche"), ("MON", "Monat"), ("ANN", "Jahr"),
    ("WTT", "Watt"), ("KWT", "Kilowatt"), ("KWH", "Kilowattstunde"), ("VLT", "Volt"),
    ("AMP", "Ampere"), ("CEL", "Grad Celsius"), ("BAR", "Bar"), ("P1", "Prozent"),
    ("ROL", "Rolle"), ("PK", "Packung"), ("CT", "Karton"), ("PA", "Päckchen"),
]

YES_NO_NN_NA = [("Y", "Yes"), ("N", "No"), ("NN", "Not known"), ("NA", "Not applicable")]


def key(name):
    # 36 characters and two U+0000, the form the readers expect in a file.
    return str(uuid.uuid5(NAMESPACE, name)) + "\u0000\u0000"


def load(name, section):
    with open(os.path.join(ISO_JSON, name), encoding="utf-8") as f:
        return json.load(f)[section]


def german(domain):
    return gettext.translation(domain, LOCALE_DIR, languages=["de"], fallback=True)


def entries(pairs, numbered=True):
    return [{"sequence": (i + 1) if numbered else -1, "code": code, "iso2": "", "description": text}
            for i, (code, text) in enumerate(pairs)]


def countries():
    names = german("iso_3166-1")
    rows = [(e["alpha_2"], names.gettext(e.get("common_name", e["name"]))) for e in load("iso_3166-1.json", "3166-1")]
    return sorted(rows)


def languages():
    names = german("iso_639-2")
    rows = [(e["alpha_2"], names.gettext(e["name"])) for e in load("iso_639-2.json", "639-2") if "alpha_2" in e]
    return sorted(rows)


def currencies():
    names = german("iso_4217")
    return sorted((e["alpha_3"], names.gettext(e["name"])) for e in load("iso_4217.json", "4217"))


def code_list(name, pairs, numbered=True):
    codes = [c for c, _ in pairs]
    if len(set(codes)) != len(codes):
        raise SystemExit(f"{name}: repeated code")
    for code, text in pairs:
        if not code or not text or any(ord(ch) < 32 for ch in code + text):
            raise SystemExit(f"{name}: bad entry {code!r} {text!r}")
    return {"key": key("list:" + name), "name": name, "description": name, "type": "system",
            "codes": entries(pairs, numbered)}


def document():
    lists = [
        code_list("5.1 Ab- Zuschlag.csv", [("A", "Abschlag"), ("Z", "Zuschlag")], numbered=False),
        code_list("5.17 Ja-Nein.csv", [("J", "Ja"), ("N", "Nein")]),
        code_list("5.19 Land.csv", countries()),
        code_list("CL-16 Y-N-NN-NA.csv", YES_NO_NN_NA, numbered=False),
        code_list("ORV Language codes", languages()),
        code_list("ORV Currency codes", currencies()),
        code_list("ORV Unit codes", UNITS),
    ]
    group = key("group:Itemvault")
    mappings = [{
        "key": key("mapping:PreisStaffel.KENNZEICHEN"),
        "GroupId": group,
        "CodelistId": lists[0]["key"],
        "DataDefId": "PreisStaffel",
        "Fieldname": "KENNZEICHEN",
    }]
    return {"version": VERSION, "codeLists": lists, "mappings": mappings}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Codelisten.json")
    doc = document()
    text = json.dumps(doc, ensure_ascii=False, indent=4) + "\n"
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, out)
    total = sum(len(l["codes"]) for l in doc["codeLists"])
    print(f"{out}: {len(doc['codeLists'])} lists, {total} entries, {len(doc['mappings'])} mappings")


if __name__ == "__main__":
    main()
