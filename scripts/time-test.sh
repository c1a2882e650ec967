#!/usr/bin/env bash
# Times the README's test command (scripts/test.sh) from a clean clone, pinned to a few cores
# as on a small CI machine, and prints each step's wall time and CPU time apart.
#
#   scripts/time-test.sh [COMMIT] [CPUS]     COMMIT default HEAD, CPUS default 0,1 (taskset list)
#
# The clone goes to a new folder under ${TMPDIR:-/tmp} and is removed afterwards unless
# QV_TIME_KEEP=1; the step log and the builds' .ninja_log files stay beside it (the log's
# path is printed). No compiler cache is used, as on CI. Because other work may share the
# cores, it also prints how much CPU time other processes took on the pinned cores during
# the run, and the machine's load. Every test program runs under scripts/cpu-account.py, so
# the suite's CPU time is also printed per test program, the costliest first.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
cpus="${2:-0,1}"
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-time.XXXXXX")
log="$work.log"
loads="$work.load"
[ "${QV_TIME_KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT

git clone -q --no-local "$repo" "$work/src"
git -C "$work/src" checkout -q --detach "$commit"

# Busy time of the pinned cores from /proc/stat (user+nice+system+irq+softirq+steal, ticks).
cpu_names=()
IFS=, read -ra parts <<< "$cpus"
for part in "${parts[@]}"; do
  for ((c = ${part%-*}; c <= ${part#*-}; c++)); do cpu_names+=("cpu$c"); done
done
cores_busy() {
  awk -v list="${cpu_names[*]}" '
    BEGIN { n = split(list, w, " "); for (i = 1; i <= n; i++) want[w[i]] = 1 }
    $1 in want { total += $2 + $3 + $4 + $7 + $8 + $9 }
    END { print total }' /proc/stat
}
# Our own CPU time: every waited-for descendant of this shell (cutime + cstime, ticks).
own_ticks() { awk '{ print $16 + $17 }' "/proc/$$/stat"; }

( while :; do cut -d' ' -f1 /proc/loadavg; sleep 30; done ) > "$loads" &
sampler=$!

busy0=$(cores_busy)
own0=$(own_ticks)
start=$EPOCHREALTIME
# Each command of test.sh is traced with the time and the CPU ticks of test.sh's children so
# far; each output line is stamped with the time it arrived.
cat > "$work/trace.rc" <<'RC'
PS4='+[qv-step] $EPOCHREALTIME $(cut -d" " -f16,17 /proc/$$/stat) '
RC
status=0
(
  cd "$work/src"
  PATH=$(tr ':' '\n' <<< "$PATH" | grep -v ccache | paste -sd:)
  export PATH CCACHE_DISABLE=1
  export QV_CMAKE_ARGS="-DQV_TEST_LAUNCHER=$work/src/scripts/cpu-account.py;$work.tests"
  # PS4 comes from a file: bash run by root takes none from the environment.
  taskset -c "$cpus" bash -c '. "$1"; set -x; . "$0"' scripts/test.sh "$work/trace.rc" 2>&1
) | while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done > "$log" || status=$?
end=$EPOCHREALTIME
own1=$(own_ticks)
busy1=$(cores_busy)
kill "$sampler" 2>/dev/null || true
# What each build step cost stays beside the log.
for b in build build-fuzz; do
  [ -f "$work/src/$b/.ninja_log" ] && cp "$work/src/$b/.ninja_log" "$work.$b.ninja_log"
done

python3 - "$log" "$start" "$end" "$(getconf CLK_TCK)" "$own0" "$own1" "$busy0" "$busy1" \
  "$loads" "$commit" "$cpus" "${#cpu_names[@]}" "$status" "$work.tests" <<'PY'
import os, re, sys
log, start, end, tick, own0, own1, busy0, busy1, loads, commit, cpus, ncores, status, tests = sys.argv[1:]
start, end, tick, ncores = float(start), float(end), int(tick), int(ncores)
names = [("install-deps", "install packages"), ("cmake -S", "configure"),
         ("cmake --build", "build"), ("fuzz.sh", "fuzz (build + run)"),
         ("pl_PL.UTF-8 ctest", "suite under pl_PL"), ("ctest", "suite"), ("install-check", "install check")]
steps = []      # (name, start time, CPU ticks of test.sh's children at its start)
fuzz_run = None # when the first fuzz target started
for raw in open(log, errors="replace"):
    t, _, line = raw.rstrip("\n").partition(" ")
    m = re.match(r"\+\+\[qv-step\] (\S+) (\d+) (\d+) (.*)", line)  # test.sh's own commands
    if m:
        cmd = m.group(4)
        name = next((n for key, n in names if key in cmd), None)
        steps.append((name or cmd[:40], float(m.group(1)), int(m.group(2)) + int(m.group(3)), name))
    elif line.startswith("fuzzing ") and fuzz_run is None:
        fuzz_run = float(t)

def fmt(s): return "%5.1f min" % (s / 60)
print(f"commit {commit[:10]} on cores {cpus}")
print(f"{'step':24} {'wall':>10} {'CPU':>10}")
for i, (name, t0, c0, known) in enumerate(steps):
    t1, c1 = (steps[i + 1][1], steps[i + 1][2]) if i + 1 < len(steps) else (end, None)
    if t1 - t0 < 1 and not known:
        continue
    cpu = fmt((c1 - c0) / tick) if c1 is not None else "(in total)"
    print(f"{name:24} {fmt(t1 - t0):>10} {cpu:>10}")
    if known and known.startswith("fuzz") and fuzz_run and t0 <= fuzz_run <= t1:
        print(f"{'  fuzz build':24} {fmt(fuzz_run - t0):>10}")
        print(f"{'  fuzzing':24} {fmt(t1 - fuzz_run):>10}")
own = (int(own1) - int(own0)) / tick
print(f"{'total':24} {fmt(end - start):>10} {fmt(own):>10}  (user+sys of the whole run)")
other = max((int(busy1) - int(busy0)) / tick - own, 0)
print(f"other processes on these cores: {fmt(other)} of CPU, "
      f"{100 * other / (ncores * (end - start)):.0f} % of the cores' time")
samples = [float(x) for x in open(loads).read().split()]
if samples:
    print(f"machine load average during the run: mean {sum(samples) / len(samples):.1f}, "
          f"max {max(samples):.1f}")
if os.path.exists(tests):
    rows = [line.split("\t") for line in open(tests) if line.strip()]
    rows = sorted(((float(u) + float(s), float(u), float(s), n) for n, u, s, _ in rows), reverse=True)
    print(f"suite CPU per test program ({len(rows)} programs, {sum(r[0] for r in rows) / 60:.1f} min):")
    for total, user, system, name in rows:
        print(f"  {name:40} {total:8.1f} s  (user {user:.1f}, sys {system:.1f})")
print("test command: " + ("passed" if status == "0" else f"FAILED (status {status})"))
print(f"log: {log}")
PY
exit "$status"
