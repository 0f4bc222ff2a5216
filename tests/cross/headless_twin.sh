#!/usr/bin/env bash
# A cross build's triliza under its emulator gives the native build's output on the headless
# display, byte for byte, its standard error and its exit code, for the hand-written
# whole-round scripts and for 1,000 random ones; the failure report's offset aside, which
# depends on the build (tests/support/headless_twin.sh).
#
# headless_twin.sh NATIVE_TRILIZA BUILD_DIR SCRIPT_DIR COMMAND...
#   COMMAND starts the cross build's triliza: the emulator's words, then the program.
#   TRILIZA_RANDOM_SCRIPTS=N runs N random scripts instead.
set -u
native=$1 build=$2 scripts=$3
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/headless_twin.sh"
[ -x "$native" ] || {
  echo "FAIL: $native is missing: the native build compared with is built first (tools/test)"
  exit 1
}
twin_start "$build" "$scripts" || exit 1
keys=$TWIN_WORK/keys
for part in "" /random; do
  twin_run_all "$TWIN_WORK/native$part" "$keys$part" "$native"
  twin_run_all "$TWIN_WORK/cross$part" "$keys$part" "$@"
done
twin_compare "hand-written rounds" triliza "$TWIN_WORK/native" "$TWIN_WORK/cross" stderr
twin_compare "random scripts" triliza "$TWIN_WORK/native/random" "$TWIN_WORK/cross/random" stderr
twin_finish
