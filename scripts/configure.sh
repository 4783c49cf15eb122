#!/usr/bin/env bash
# Configures a build folder; later calls only rebuild what changed.
# usage: configure.sh <folder> <build type> [cmake options...]
# Without options an existing folder is left as it is configured. Options
# given are applied every time, also to an existing folder, so that a flag
# a caller relies on (-DMORVENDO_WERROR=ON in CI) is never silently dropped
# because an earlier call configured the folder without it. Configuring an
# existing folder again takes seconds and rebuilds only what the flags change.
set -euo pipefail
dir=$1; type=$2; shift 2
if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" > "$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    exit 1
  }
  rm -f "$dir.configure.log"
fi
