#!/usr/bin/env bash
# Configures a build folder once; later calls only rebuild what changed.
# usage: configure.sh <folder> <build type> [cmake options...]
set -euo pipefail
dir=$1; type=$2; shift 2
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" > "$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    exit 1
  }
  rm -f "$dir.configure.log"
fi
