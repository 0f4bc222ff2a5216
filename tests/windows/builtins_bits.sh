#!/usr/bin/env bash
# builtins_demo --bits under Wine gives the Linux build's line for each of some 3,000 calls
# (bits_across_builds.py): both Windows exes in one comparison with the Linux build, each exe
# started once for all the calls.
#
# builtins_bits.sh LINUX_BUILTINS_DEMO BUILD_DIR EXE_DIR...
set -u
linux=$1 build=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
wine_setup "$build" || exit 1
# The comparison runs each build's command in a shell of its own.
export -f wine_env wine_run

builds=("linux=$(printf %q "$linux")")
for exes in "$@"; do
  exe=$exes/builtins_demo.exe
  [ -f "$exe" ] || { echo "FAIL: $exe is missing (tools/windows builds it)"; exit 1; }
  name=$(basename "$exes")
  builds+=("wine-${name#build-windows-}=wine_run 120 $(printf %q "$exe")")
done
python3 "$here/../builtins/bits_across_builds.py" "${builds[@]}"
