#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzzers need.
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ make pkg-config ccache
  # the linker (links the test executables several times faster)
  lld
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-5compat-dev
  libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
  # lconvert reads the translation files the editor writes (tests)
  qt6-l10n-tools
  # picture formats: TIFF, WebP and more, and SVG
  qt6-image-formats-plugins libqt6svg6
  # databases and ODBC
  mariadb-server mariadb-client eatmydata unixodbc unixodbc-dev odbc-mariadb
  # the MariaDB client library's headers (the socket of a QMYSQL session)
  libmariadb-dev
  # SQLite's headers (the rows of a select read beneath Qt's driver)
  libsqlite3-dev
  # libraries
  libssl-dev libxml2-dev libxml2-utils libxlsxwriter-dev libfreexl-dev libzip-dev
  # the profile exchange file's fast JSON reader (header-only)
  rapidjson-dev
  # the certificates of the tests' HTTPS server
  openssl
  # the .xls test fixtures' generator (scripts/make-xls-fixtures.pl)
  libspreadsheet-writeexcel-perl
  # fuzzing (clang-compiled targets with libFuzzer and ASan)
  clang libclang-rt-14-dev
  # fonts for offscreen rendering, iso-codes for the country list
  fonts-dejavu-core iso-codes
  # Japanese glyphs of the generated articles' texts in the screenshots,
  # and the emoji users type into texts
  fonts-ipafont-gothic fonts-noto-color-emoji
  # the German locale of the screenshots (generated below)
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# de_DE.UTF-8, generated once.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen
  $SUDO locale-gen
fi
