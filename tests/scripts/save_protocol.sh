#!/usr/bin/env bash
# Records the file system calls of a save storm (save files, their backups and the key-value
# store) with strace and checks the durable-write protocol of every write in it
# (write_protocol.py): temporary file -> fsync -> rename -> folder fsync, and every backup
# holding the previous contents.
# Usage: save_protocol.sh <racer-binary> <build-dir>
set -u
tool="$2/tools/save_storm"
[ -x "$tool" ] || { echo "save_storm not built"; exit 77; }
command -v strace >/dev/null || { echo "strace not installed"; exit 77; }
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# A first storm leaves files and backups, so the traced one replaces existing ones.
"$tool" --data-dir "$data/game" --saves 20 >/dev/null || exit 1
cp -a "$data/game" "$data/before"
# LeakSanitizer cannot run under ptrace.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq -y -xx -s 1048576 -e trace=openat,write,fsync,rename,renameat,renameat2,close -o "$data/trace" \
  "$tool" --data-dir "$data/game" --saves 100 >/dev/null || { echo "storm failed"; exit 1; }
python3 "$here/write_protocol.py" "$data/trace" "$data/game" "$data/before" 200
