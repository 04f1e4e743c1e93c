#!/usr/bin/env python3
"""Writes the built-in country list countryiso.csv.

Codes and ids are fixed; the German names come from Debian's iso-codes
(package iso-codes: JSON data plus the German gettext catalogues). Codes that
iso-codes does not know are named by hand below.

Usage: make_countryiso.py [output file]   (default: ../countryiso.csv)
"""

import gettext
import json
import os
import sys

ISO_JSON = "/usr/share/iso-codes/json"
LOCALE_DIR = "/usr/share/locale"

# Code -> id, in id order. Id 64 is not used.
CODES = """
GE 1 LC 2 LB 3 MY 4 KH 5 AU 6 ID 7 SO 8 LV 9 HM 10 BH 11 HN 12 PW 13 CA 14
AS 15 RW 16 OM 17 VI 18 LI 19 PK 20 EH 21 TG 22 IO 23 EE 24 KW 25 DJ 26 AD 27
TF 28 AL 29 CH 30 SN 31 MM 32 BA 33 SL 34 GW 35 MU 36 US 37 RU 38 LR 39 HT 40
AW 41 CM 42 TN 43 IL 44 MK 45 SZ 46 LA 47 MS 48 SK 49 BF 50 FR 51 NG 52 KR 53
UA 54 MC 55 NL 56 TM 57 YU 58 SR 59 TT 60 NZ 61 MT 62 SG 63 KP 65 AQ 66 LT 67
SV 68 PF 69 CI 70 TP 71 BN 72 DZ 73 TD 74 GB 75 SA 76 GI 77 DM 78 WF 79 BW 80
VU 81 MA 82 PY 83 PG 84 HR 85 AZ 86 LS 87 PH 88 TC 89 FX 90 NO 91 SB 92 ER 93
CF 94 CL 95 PM 96 AT 97 IR 98 KY 99 DK 100 DO 101 PL 102 ML 103 NC 104 TW 105
CK 106 BY 107 SD 108 NI 109 IN 110 EG 111 GP 112 BB 113 HK 114 AM 115 KG 116
SH 117 YE 118 GH 119 MR 120 NU 121 BI 122 HU 123 JM 124 MP 125 ZA 126 ET 127
NA 128 TJ 129 BM 130 BO 131 PA 132 UM 133 KE 134 CZ 135 CX 136 FO 137 PE 138
MV 139 GF 140 VA 141 CD 142 PT 143 CO 144 CG 145 KZ 146 TO 147 MN 148 MZ 149
BZ 150 ZM 151 CV 152 FI 153 SJ 154 TK 155 MG 156 DE 157 AN 158 GN 159 AR 160
GU 161 NE 162 LK 163 VE 164 IT 165 BS 166 YT 167 CU 168 JP 169 ST 170 EC 171
CY 172 TH 173 IQ 174 FJ 175 QA 176 IS 177 CR 178 VN 179 JO 180 GL 181 RE 182
AE 183 BE 184 GR 185 TV 186 LY 187 TZ 188 GT 189 AI 190 MX 191 SY 192 ZW 193
NP 194 GQ 195 MQ 196 KI 197 NR 198 MH 199 IE 200 EU 201 GY 202 BV 203 BR 204
MW 205 GD 206 KN 207 MD 208 BJ 209 SI 210 GM 211 PN 212 MO 213 ES 214 VG 215
GS 216 UG 217 CN 218 UY 219 SM 220 UZ 221 SC 222 AO 223 GA 224 FK 225 BD 226
BG 227 TR 228 AF 229 BT 230 PS 231 RO 232 PR 233 FM 234 WS 235 LU 236 CC 237
AG 238 NF 239 SE 240 VC 241 KM 242 GLOBAL 243 HWO 244 CS 245 GG 246 IM 247
JE 248 ME 249 MF 250 RS 251 SS 252 STD 253 XK 254 CE 255 AX 256 BQ 257 CW 258
TL 259 BL 260 SX 261 ROW 262
"""

# Withdrawn codes, by their four-letter ISO 3166-3 code (CS is Serbia and
# Montenegro here, not Czechoslovakia).
WITHDRAWN = {"YU": "YUCS", "TP": "TPTL", "AN": "ANHH", "FX": "FXFR", "CS": "CSXX"}

# Codes iso-codes does not carry.
BY_HAND = {
    "XK": "Kosovo",
    "CE": "Europäischer Wirtschaftsraum (CE)",
    "EU": "Europäische Union (EAN-Code)",
    "GLOBAL": "Global",
    "HWO": "Whole World",
    "STD": "Standard",
    "ROW": "Rest of World",
}

NAME_MAX = 50
CODE_MAX = 6


def code_ids():
    tokens = CODES.split()
    return [(tokens[i], int(tokens[i + 1])) for i in range(0, len(tokens), 2)]


def load(name, key):
    with open(os.path.join(ISO_JSON, name), encoding="utf-8") as f:
        return json.load(f)[key]


def german_names():
    current = gettext.translation("iso_3166-1", LOCALE_DIR, languages=["de"])
    withdrawn = gettext.translation("iso_3166-3", LOCALE_DIR, languages=["de"])
    names = {}
    for entry in load("iso_3166-1.json", "3166-1"):
        # The short common name ("Südkorea") reads better than the formal one.
        names[entry["alpha_2"]] = current.gettext(entry.get("common_name", entry["name"]))
    by_alpha4 = {e["alpha_4"]: e for e in load("iso_3166-3.json", "3166-3")}
    for code, alpha4 in WITHDRAWN.items():
        names[code] = withdrawn.gettext(by_alpha4[alpha4]["name"])
    names.update(BY_HAND)
    return names


def rows():
    names = german_names()
    result = []
    for code, ident in code_ids():
        if code not in names:
            raise SystemExit(f"no name for {code}")
        name = names[code]
        if ";" in name or "\r" in name or "\n" in name:
            raise SystemExit(f"name of {code} holds a separator or line end: {name!r}")
        if len(name) > NAME_MAX or len(code) > CODE_MAX:
            raise SystemExit(f"{code} {name!r} is too long for the country table")
        result.append((code, name, ident))
    return result


def check(result):
    ids = [r[2] for r in result]
    codes = [r[0] for r in result]
    if ids != sorted(ids) or len(set(ids)) != len(ids) or len(set(codes)) != len(codes):
        raise SystemExit("codes and ids must be unique and in id order")
    if len(result) != 261 or set(ids) != set(range(1, 263)) - {64}:
        raise SystemExit(f"expected ids 1..262 without 64, got {len(result)} rows")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "countryiso.csv")
    result = rows()
    check(result)
    lines = ["Code;Beschreibung;ID"] + [f"{c};{n};{i}" for c, n, i in result]
    with open(out, "w", encoding="utf-8-sig", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
    print(f"{out}: {len(result)} countries")


if __name__ == "__main__":
    main()
