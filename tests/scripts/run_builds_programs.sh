#!/usr/bin/env bash
# scripts/run on a fresh build folder plans only what the two programs need:
# the programs, their shipped files, the blank forms and the template; no
# test, test library or benchmark. The folder is configured, never built.
set -euo pipefail
src="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TARVEX_BUILD_DIR="$tmp/build" TARVEX_CONFIGURE_ONLY=1 "$src/scripts/run"
planned=$(ninja -C "$tmp/build" -t targets all | cut -d: -f1)
fail=0
for want in bin/TarvexOrganizer bin/Pellory bin/tmpVelskoDB.mdb bin/Beep.wav tools/blanks.stamp; do
  if ! grep -qx "$want" <<<"$planned"; then
    echo "not planned: $want"
    fail=1
  fi
done
unwanted=$(grep -E '^(tests|bench)/|gtest|gmock|benchmark' <<<"$planned" || true)
if [ -n "$unwanted" ]; then
  echo "planned beyond the programs:"
  head -20 <<<"$unwanted"
  fail=1
fi
exit $fail
