#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for the given
# number of seconds (default 60) on seeds the project writes itself.
#   scripts/fuzz.sh          a minute each (CI)
#   scripts/fuzz.sh 3600     an hour each
# Inputs that crash are kept in build-fuzz/funde/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-60}

bash scripts/install-deps.sh
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVENDO_FUZZ=ON \
    > build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log >&2; exit 1; }
  rm -f build-fuzz.configure.log
fi
cmake --build build-fuzz -j"$(nproc)" --target fuzz_mail fuzz_journal_xml fuzz_seeds
rm -rf build-fuzz/seeds
build-fuzz/fuzz/fuzz_seeds build-fuzz/seeds
for ziel in fuzz_mail:mail fuzz_journal_xml:xml; do
  name=${ziel%%:*}
  seeds=${ziel##*:}
  korpus=build-fuzz/korpus/$name
  funde=build-fuzz/funde/$name
  mkdir -p "$korpus" "$funde"
  echo "== $name, ${sekunden} s"
  log=build-fuzz/$name.log
  if ! ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions="$PWD/fuzz/lsan.supp" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/fuzz/$name" -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -artifact_prefix="$funde/" -print_final_stats=1 "$korpus" "build-fuzz/seeds/$seeds" > "$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "$name hat einen Fehler gefunden; die Eingabe liegt in $funde/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::(number_of_executed_units|peak_rss_mb|new_units_added))' "$log"
done
