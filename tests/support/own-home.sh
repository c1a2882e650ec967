#!/bin/sh
# Runs a program (a benchmark's run as a test) in a home of its own, removed afterwards: HOME
# and the standard folders point there, as a test program's main points its own
# (tests/support/RunHome.h), so that neither the program nor the libraries that keep caches
# there by themselves (fontconfig, the browser engine, mesa) write into the user's.
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run" || exit 1
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" "$@"
