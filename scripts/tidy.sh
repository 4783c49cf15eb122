#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on the program's sources
# (src/, with the headers they include), on the compile commands of a built
# folder (default build/: the generated headers must exist). Any finding
# fails the run.
#   scripts/tidy.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ ! -f "$dir/compile_commands.json" ]; then
  echo "$dir/compile_commands.json fehlt: zuerst konfigurieren und bauen." >&2
  exit 1
fi
start=$(date +%s)
# clang cannot read GCC's precompiled header: the checks run on the compile
# commands without it (each source includes what it uses in any case)
db="$dir/tidy-db"
mkdir -p "$db"
python3 - "$dir/compile_commands.json" "$db/compile_commands.json" <<'EOF'
import json, re, sys
commands = json.load(open(sys.argv[1]))
for entry in commands:
    entry["command"] = re.sub(r" -Winvalid-pch| -include \S+/cmake_pch\.hxx", "", entry["command"])
json.dump(commands, open(sys.argv[2], "w"), indent=1)
EOF
# only the program's own sources, not the generated ones of the build folder
# (compiler warnings are the compiler's to judge, also where the build
# makes them errors: -Wno-error keeps clang's own from stopping the checks)
run-clang-tidy-14 -p "$db" -quiet -j"$(nproc)" -extra-arg=-Wno-error "^$PWD/src/.*\.cpp\$" > "$dir/tidy.log" 2>&1 || {
  grep -E 'warning:|error:' -A3 "$dir/tidy.log" >&2 || tail -n 50 "$dir/tidy.log" >&2
  echo "clang-tidy hat Befunde; das Protokoll liegt in $dir/tidy.log" >&2
  exit 1
}
echo "clang-tidy: keine Befunde ($(( $(date +%s) - start )) s)"
