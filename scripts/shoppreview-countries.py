#!/usr/bin/env python3
"""Writes src/shoppreview/OV_ShopPreviewCountries.inc: the German and English
names of the shop preview's country codes, from Debian's iso-codes (English
names, their German translations, former codes from ISO 3166-3). The names in
FIXED are kept as they are. Run: scripts/shoppreview-countries.py"""
import gettext
import json
import os

ISO = '/usr/share/iso-codes/json'
CODES = """ac ad ae af ag ai al am an ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bm bn bo br bs bt bv bw by bz ca cc cd cf cg ch ci ck cl cm cn co cr cu cv cx cy cz de dj dk dm do dz ec ee eg eh er es et eu fi fj fk fm fo fr fx ga gb gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie il im in io iq ir is it je jm jo jp ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md mg mh mk ml mm mn mo mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz om pa pe pf pg ph pk pl pm pn pr ps pt pw py qa re ro rs ru rw sa sb sc sd se sg sh si sj sk sl sm sn so sr st sv sy sz ta tc td tf tg th tj tk tm tn to tp tr tt tv tw tz ua ug um us uy uz va vc ve vg vi vn vu wf ws ye yt yu za zm zw""".split()
FIXED = {
    'at': ('Österreich', 'Austria'),
    'ch': ('Schweiz', 'Switzerland'),
    'de': ('Deutschland', 'Germany'),
    'gb': ('Großbritannien', 'Great Britain'),
    'nl': ('Niederlande', 'Netherlands'),
    'us': ('USA', 'USA'),
    'eu': ('Europäische Union (EAN-Code)', 'European Union (EAN Code)'),
    'ac': ('Ascension', 'Ascension'),
    'an': ('Niederländische Antillen', 'Netherlands Antilles'),
    'fx': ('France, Metropolitan', 'France, Metropolitan'),
    'ta': ('Tristan da Cunha', 'Tristan da Cunha'),
    'tp': ('Ost-Timor', 'East Timor'),
    'yu': ('Jugoslawien', 'Yugoslavia'),
}


def main():
    current = json.load(open(os.path.join(ISO, 'iso_3166-1.json'), encoding='utf-8'))['3166-1']
    former = json.load(open(os.path.join(ISO, 'iso_3166-3.json'), encoding='utf-8'))['3166-3']
    de1 = gettext.translation('iso_3166-1', localedir='/usr/share/locale', languages=['de'])
    de3 = gettext.translation('iso_3166-3', localedir='/usr/share/locale', languages=['de'])
    names = {}
    for entry in former:
        code = entry['alpha_4'][:2].lower()
        names.setdefault(code, (de3.gettext(entry['name']), entry['name']))
    for entry in current:
        code = entry['alpha_2'].lower()
        english = entry.get('common_name', entry['name'])
        german = de1.gettext(english)
        if german == english:
            german = de1.gettext(entry['name'])
        names[code] = (german, english)
    names.update(FIXED)
    missing = [c for c in CODES if c not in names]
    if missing:
        raise SystemExit('no name for: ' + ' '.join(missing))
    out = os.path.join(os.path.dirname(__file__), '..', 'src', 'shoppreview', 'OV_ShopPreviewCountries.inc')
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// Written by scripts/shoppreview-countries.py; do not edit.\n')
        for code in CODES:
            german, english = names[code]
            f.write('{"code_country_%s", "%s", "%s"},\n' % (code, german.replace('"', '\\"'), english.replace('"', '\\"')))


main()
