#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   scripts/run.sh [PROGRAM OPTIONS]
#   scripts/run.sh --demo [PROGRAM OPTIONS]   against a simulated meter, no meter needed
# --demo starts the simulator (build/usm-sim) on a free port and the program connected to
# it as the meter "Demo"; the simulator ends with the program, also when the program is
# killed or the script is interrupted. QV_PREBUILT=FOLDER runs a finished build from that
# folder without installing or building (the script's own test does).
set -euo pipefail
cd "$(dirname "$0")/.."
demo=false
if [[ "${1:-}" == --demo ]]; then
  demo=true
  shift
fi
build="${QV_PREBUILT:-build}"
if [[ -z "${QV_PREBUILT:-}" ]]; then
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
fi
$demo || exec "$build/quorvalent" "$@"

sim_pid=
program_pid=
stop_simulator() {
  if [[ -n "$sim_pid" ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap stop_simulator EXIT
# Ctrl+C, a closed terminal or a kill of the script ends the program in order; the
# simulator follows it. SIGTERM also ends a program still starting, which SIGINT would not
# (a program started in the background of a script ignores SIGINT until it handles it).
end_program() {
  if [[ -n "$program_pid" ]]; then
    kill -TERM "$program_pid" 2>/dev/null || true
  else
    exit 130
  fi
}
trap end_program INT TERM HUP

# The simulator's output comes through a pipe: its first line names the port it took.
exec {sim_out}< <(exec "$build/usm-sim" --map "$build/usm-sim-fixed.txt" \
  --catalogue data/catalogue/USM_150.txt --tcp 0 < /dev/null)
sim_pid=$!
port=
while read -r -u "$sim_out" word value; do
  [[ "$word" == tcp ]] && port="$value"
  [[ "$word" == ready ]] && break
done
if [[ -z "$port" ]]; then
  echo "the simulator did not start" >&2
  exit 1
fi
echo "simulated meter on 127.0.0.1:$port"

"$build/quorvalent" --ip "127.0.0.1:$port" --usmname Demo "$@" {sim_out}<&- &
program_pid=$!
# A wait interrupted by a signal returns early: wait again until the program has ended.
while true; do
  status=0
  wait "$program_pid" || status=$?
  kill -0 "$program_pid" 2>/dev/null || break
done
exit "$status"
