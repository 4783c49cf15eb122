#!/usr/bin/env bash
# Fails when a source file of the project is not formatted with the
# project's .clang-format settings; `clang-format -i <file>` formats it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t dateien < <(git ls-files '*.cpp' '*.h')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${dateien[@]}" 2> "$log"; then
  grep 'error:' "$log" | cut -d: -f1 | sort -u | sed 's/^/nicht formatiert: /' >&2
  exit 1
fi
echo "Formatierung in Ordnung (${#dateien[@]} Dateien)."
