#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvalent needs.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git python3 lld
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-webengine-dev qt6-svg-dev
  # Qt's own dialogs, buttons and menus in the user's language
  qt6-translations-l10n
  # libraries the program calls
  libxml2-dev zlib1g-dev libpng-dev libpcre2-dev libhpdf-dev libfontconfig-dev
  libcminpack-dev libqcustomplot-dev fonts-liberation2
  # the desktop's opener for reports and exports (Qt calls xdg-open)
  xdg-utils
  # tests and their independent peers
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxml2-utils poppler-utils
  libmodbus-dev python3-pymodbus python3-serial python3-serial-asyncio socat
  # trying the windows under a virtual display (xvfb-run, which needs xauth; apt leaves it
  # out as only recommended)
  xvfb xauth
  # the users' locales, which the build makes for the tests with localedef (its sources,
  # and the C library's messages in the users' languages)
  locales libc-l10n
  # fuzzing and sanitizers
  clang libclang-rt-dev
)

# Elsewhere than on Debian the README's "Other distributions" names what stands for these.
if ! command -v apt-get > /dev/null || ! command -v dpkg-query > /dev/null; then
  echo "install-deps.sh: no apt-get here: install the packages that README.md lists under \"Other distributions\"" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# libclang's Python binding for the system's Python, for the checks that read the code as the
# compiler does: Debian's default (python3-clang, clang 14 on Debian 12 and 19 on Debian 13),
# or where a release has none, its newest versioned one.
binding=()
/usr/bin/python3 -c "import clang.cindex" 2> /dev/null || binding=(python3-clang)
[ ${#missing[@]} -eq 0 ] && [ ${#binding[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
if [ ${#binding[@]} -ne 0 ] && ! apt-cache show python3-clang > /dev/null 2>&1; then
  binding=("$(apt-cache pkgnames python3-clang- | sort -V | tail -n 1)")
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" "${binding[@]}"
