#!/usr/bin/env bash
# The Windows exes on the headless display under Wine give the Linux build's output, byte for
# byte, and its exit code, for the hand-written whole-round scripts and for 1,000 random ones.
# The only text that may differ is the failure report's module name, which must be the exe's own
# file name, and its offset, which must be 8 hexadecimal digits (tests/support/headless_twin.sh).
#
# headless_twin.sh LINUX_TRILIZA BUILD_DIR SCRIPT_DIR EXE_DIR
#   EXE_DIR holds triliza.exe and triliza-console.exe; the hand-written scripts (SCRIPT_DIR) run
#   on both, the random ones on triliza.exe. TRILIZA_RANDOM_SCRIPTS=N runs N random ones instead.
set -u
linux=$1 build=$2 scripts=$3 exes=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
source "$here/../support/headless_twin.sh"
wine_setup "$build" || exit 1

for exe in triliza.exe triliza-console.exe; do
  [ -f "$exes/$exe" ] || { echo "FAIL: $exes/$exe is missing (tools/windows builds it)"; exit 1; }
done
twin_start "$build" "$scripts" || exit 1
export -f wine_run wine_env
export TRILIZA_WINE_LOCPATH TRILIZA_WINE
keys=$TWIN_WORK/keys

twin_run_all "$TWIN_WORK/linux" "$keys" "$linux"
twin_run_all "$TWIN_WORK/linux/random" "$keys/random" "$linux"
for exe in triliza.exe triliza-console.exe; do
  twin_run_all "$TWIN_WORK/$exe" "$keys" wine_run 60 "$exes/$exe"
  twin_compare "$exe, hand-written rounds" "$exe" "$TWIN_WORK/linux" "$TWIN_WORK/$exe"
done
twin_run_all "$TWIN_WORK/triliza.exe/random" "$keys/random" wine_run 60 "$exes/triliza.exe"
twin_compare "triliza.exe, random scripts" triliza.exe "$TWIN_WORK/linux/random" \
  "$TWIN_WORK/triliza.exe/random"
twin_finish
