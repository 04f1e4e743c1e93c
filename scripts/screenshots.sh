#!/usr/bin/env bash
# Writes the desktop program's windows as PNG into docs/screenshots/ for a
# person to look at: the login dialog with an empty profile store, the
# splash screen, the main window after an SQLite start on a pool of
# IV_SHOT_ARTICLES generated articles (default 100000; the fill tool writes
# them first), the same window with the filter panel in use, "Wrong login
# info", and the dialogs the main window opens (the assortment editor among
# them). On small pools (IV_SHOT_SMALL articles, default 300): a price cell
# of the article editor typed and committed in German (de_DE.UTF-8, the
# program's language set to German), and "Execute Validation" from the
# main window's menu with the findings of its run. Each start runs in a
# fresh HOME.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

"$root/scripts/install-deps.sh"
IV_BUILD_TARGET=tst_app_startup "$root/scripts/build.sh"
IV_BUILD_TARGET=fill_articles "$root/scripts/build.sh"
driver="$build/tests/app_startup/tst_app_startup"
fill="$build/bench/fill_articles"
articles="${IV_SHOT_ARTICLES:-100000}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# in_home <name> <program> <arguments...>: runs a program with that HOME
in_home() {
  local name="$1"; shift
  local home="$work/home-$name"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen "$@"
}

# start <name> <driver arguments...>: one start in its own HOME, pictures in $work/<name>
start() {
  local name="$1"; shift
  in_home "$name" "$driver" --run "$@" --shots "$work/$name" >"$work/$name.log" 2>&1
}

# The program's own SQLite database of that HOME, filled before the start.
in_home sqlite "$fill" "$articles"
start sqlite connect
grep -E "^EVENT (loading|loaded|count)" "$work/sqlite.log" || true
# A server that refuses the connection: the program reports the failed login.
start refused connect --profile MySQL 127.0.0.1 1 itemvault nobody not-a-password

small="${IV_SHOT_SMALL:-300}"
# German: the locale and the language the program keeps in its settings.
in_home price "$fill" "$small"
mkdir -p "$work/home-price/.config/ORVNetwork"
printf '[LanguageSettings]\nLanguage=de\n' >"$work/home-price/.config/ORVNetwork/Itemvault.conf"
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 start price price
grep -E "^EVENT price" "$work/price.log" || true
in_home validation "$fill" "$small"
start validation validation
grep -E "^EVENT (menu|validation|findings)" "$work/validation.log" || true

cp "$work"/sqlite/*.png "$out/"
cp "$work/refused/message-wrong-login-info.png" "$out/"
cp "$work/price/price-cell-german.png" "$work"/validation/validation-{from-menu,run-dialog,findings}.png "$out/"
ls -1 "$out"

# The windows drawn by their own offscreen tests: validation, code lists,
# publishing, the text-generation dialogs, product-format images, group maps,
# media check, ECLASS dictionary import and migration, shop preview, users
# and clients, the CSV import job, import profiles and mappings, the import
# log, export profiles, the CSV export dialog, the care-status legend, the
# expert search, the replace-list and constraint editors, and the list-entries
# and multivalent-values dialogs, the mass data change, the data types and
# table definitions windows and the XML import mapping viewer.
for part in firstjob validation codelists publishing classification productimages groupmaps mediacheck eclass-dictionary eclassmigration shoppreview users importjob importprofiles importmapping importlog exportprofiles csvexport expertsearch import-choosers searchreplace masschange exportmappings maintenance imageexport listentries datatypes tabledefs xmlimportmapping; do
  "$root/scripts/screenshots-$part.sh"
done
