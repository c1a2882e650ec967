#!/usr/bin/env bash
# The plots try-out: two simulated meters, a plot of both made in the editor on the "Plots"
# screen, live for a minute, saved as CSV and JPEG, and shown again after a restart. The
# screenshots, the CSV and the JPEG go to build/gallery/plots/. Needs a built build/ and
# xvfb-run.
#   scripts/tryout-plots.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../build"
seconds="${1:-60}"
out="gallery/plots"
rm -rf "$out"
mkdir -p "$out"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
ports=()
for i in 1 2; do
    ./usm-sim --map usm-sim-fixed.txt --catalogue ../data/catalogue/USM_150.txt --tcp 0 \
        >"$out/sim$i.log" 2>&1 &
    pids+=("$!")
done
# Each simulator names the port it took on its first line.
for i in 1 2; do
    for _ in $(seq 100); do
        port="$(sed -n 's/^tcp \([0-9]*\)$/\1/p' "$out/sim$i.log" 2>/dev/null | head -1)"
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "simulator $i did not start" >&2; exit 1; }
    ports+=("$port")
done
xvfb-run -a -s "-screen 0 1400x900x24" ./demo_plots "${ports[0]}" "${ports[1]}" "$out" "$seconds"
xvfb-run -a -s "-screen 0 1400x900x24" ./demo_plots "${ports[0]}" "${ports[1]}" "$out" 10 again
ls -l "$out"
