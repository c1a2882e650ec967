#!/usr/bin/env bash
# Runs the shared saves' tests (settings, users, shared changes) once more with their files on
# a file system of whole-second file times (ext2 with small inodes; ext3, FAT and some network
# homes alike), where saves within one second leave a file its time. The image needs a loop
# mount (root): where the machine allows none, it says so and ends well, and the settings
# store's own test of whole-second times, which every suite run holds, stands for it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work=$(mktemp -d)
trap 'umount "$work/mounted" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/mounted"
truncate -s 256M "$work/image"
if ! mkfs.ext2 -q -F -I 128 "$work/image" 2>/dev/null || ! mount -o loop "$work/image" "$work/mounted" 2>/dev/null; then
  echo "whole-second-times: no ext2 image could be made and mounted here (mkfs.ext2, a loop mount as root);" \
    "the run on whole-second file times is left out"
  exit 0
fi
chmod 1777 "$work/mounted"
TMPDIR="$work/mounted" ctest --test-dir "$build" --output-on-failure -R '^test_core_(app|app_users|shared_changes)$'
