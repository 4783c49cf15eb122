#!/usr/bin/env bash
# The storage and dialog tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/; only their targets are built,
# so that CI stays within its time. `./test --sanitize` runs every test so.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(
  tst_dbfaults tst_kwdbmanager tst_spalten tst_kwanhangmanager
  tst_kwbo_person tst_kwbo_notiz tst_kwbo_gruppe
  tst_dialogs tst_dialogmanager tst_dlg_eingaben tst_dlg_journal tst_dlg_person
  tst_dlg_stammdaten tst_dlg_vorlagen tst_dlg_drucken tst_konflikt tst_reports
  tst_engines tst_uebertragung
)
bash scripts/install-deps.sh
# (configures every time, so the targets named below are known to the build)
bash scripts/configure.sh build-asan Release -DMORVENDO_SANITIZE=ON
cmake --build build-asan -j"$(nproc)" --target "${tests[@]}"
cd build-asan
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)" -R "^($(IFS='|'; echo "${tests[*]}"))\$"
