#!/usr/bin/env bash
# Installs a build folder ($1, default build) into a temporary prefix and runs the installed
# program from <prefix>/bin: its catalogue text export must equal the reference export.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
for f in lib/quorvalent/quorvalent lib/quorvalent/quorvalent-crash-report lib/quorvalent/libqv_workflow.so \
         lib/quorvalent/libqv_browser.so lib/quorvalent/USM_150.tvq \
         lib/quorvalent/fehtab.csv lib/quorvalent/lang/en_US/app.tsv lib/quorvalent/Doku_de/Quorvalent_de.pdf \
         lib/quorvalent/Doku_en/Quorvalent_en.pdf lib/quorvalent/Workflows_de/Inbetriebnahme.xml \
         lib/quorvalent/Workflows_en/Commissioning_settings.html lib/quorvalent/rpr_kk_de/Kennlinienkorrektur.rpr \
         lib/quorvalent/rpr_cust_en/logo.jpg share/applications/quorvalent.desktop \
         share/icons/hicolor/scalable/apps/quorvalent.svg share/icons/hicolor/48x48/apps/quorvalent.png; do
  [ -e "$work/prefix/$f" ] || { echo "install-check: $f was not installed"; exit 1; }
done
# The workflow module, which the program opens from its own folder on first use, finds
# every library it needs from there.
if ldd "$work/prefix/lib/quorvalent/libqv_workflow.so" | grep -q "not found"; then
  echo "install-check: the installed workflow module misses a library"
  ldd "$work/prefix/lib/quorvalent/libqv_workflow.so" | grep "not found"
  exit 1
fi
# A home of its own: the export creates the settings folder and the catalogue cache.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$work/prefix/bin/quorvalent" --wfile "$work/export.txt" --wmv 150 --wlang ru > /dev/null
cmp "$work/export.txt" tests/core/meter/catalogue/fixtures/export_150_ru.txt
echo "install-check: the installed program exported the catalogue texts"
