#!/usr/bin/env bash
# The Windows exes on the headless display under Wine give the Linux build's output, byte for
# byte, and its exit code, for the hand-written whole-round scripts and for 1,000 random ones.
# The only text that may differ is the failure report's module name, which must be the exe's own
# file name, and its offset, which must be 8 hexadecimal digits.
#
# headless_twin.sh LINUX_TRILIZA BUILD_DIR SCRIPT_DIR EXE_DIR
#   EXE_DIR holds triliza.exe and triliza-console.exe; the hand-written scripts (SCRIPT_DIR) run
#   on both, the random ones on triliza.exe. TRILIZA_RANDOM_SCRIPTS=N runs N random ones instead.
set -u
linux=$1 build=$2 scripts=$3 exes=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
wine_setup "$build" || exit 1

for exe in triliza.exe triliza-console.exe; do
  [ -f "$exes/$exe" ] || { echo "FAIL: $exes/$exe is missing (tools/windows builds it)"; exit 1; }
done
work=$(mktemp -d "$build/headless-twin.XXXXXX")
mkdir -p "$work/keys"
cp "$scripts"/* "$work/keys/"
for script in "$work/keys"/*; do mv "$script" "$script.keys"; done
python3 "$here/random_keys.py" ${TRILIZA_RANDOM_SCRIPTS:-1000} 20261218 "$work/keys/random" || exit 1

# One run: the output with the exit code as its last line. Under load Wine now and then fails to
# start a program at all: it says "Application could not be started", or it ends with nothing
# written, where triliza always writes its window at the end. Such a start is tried again, twice
# at most, and counted.
run_one() {  # run_one OUT_DIR KEYS COMMAND...
  local out=$1/$(basename "$2" .keys).out keys=$2 try
  shift 2
  for try in 1 2 3; do
    "$@" --display=headless <"$keys" >"$out" 2>"$out.err"
    local status=$? started=yes
    [ -s "$out" ] && ! grep -q '^Application could not be started' "$out" || started=no
    echo "exit $status" >>"$out"
    [ $started = yes ] && return 0
    echo "$out" >>"$TWIN_WORK/wine-start-failures"
  done
}
export -f run_one wine_run wine_env
export TRILIZA_WINE_LOCPATH TRILIZA_WINE TWIN_WORK=$work

# run_all OUT_DIR KEYS_DIR COMMAND...: every script of the directory, six at a time.
run_all() {
  local out=$1 keys=$2
  shift 2
  mkdir -p "$out"
  find "$keys" -maxdepth 1 -name '*.keys' -print0 |
    xargs -0 -P 6 -I{} bash -c 'run_one "$@"' _ "$out" {} "$@"
}

# The report names the module and where in it the failure was; both depend on the build.
normalise() {  # normalise FILE MODULE_NAME
  sed -E "s/^(Exception E[A-Za-z]+ in module )$2( at )[0-9A-F]{8}\.\$/\1MODULE\2OFFSET./" "$1"
}

# compare LABEL EXE_NAME LINUX_DIR WINDOWS_DIR
failures=0
compare() {
  local label=$1 name=$2 linux_dir=$3 windows_dir=$4 count=0 ran=0 bad=0 expected
  for expected in "$linux_dir"/*.out; do
    local actual=$windows_dir/$(basename "$expected")
    count=$((count + 1))
    # A run that printed a window or a report ran: Wine that cannot load an exe prints nothing.
    grep -qE '^(caption: |no window$)' "$actual" 2>/dev/null && ran=$((ran + 1))
    if ! cmp -s <(normalise "$expected" triliza) <(normalise "$actual" "${name//./\\.}"); then
      bad=$((bad + 1))
      if [ $bad -le 3 ]; then
        echo "FAIL: $label: $(basename "$expected" .out) differs from the Linux build:"
        diff <(normalise "$expected" triliza) <(normalise "$actual" "${name//./\\.}") | head -n 12
        head -c 300 "$actual.err"
      fi
    fi
  done
  echo "$label: $count scripts, $ran ran, $bad differ"
  [ $count -gt 0 ] && [ $ran -eq $count ] && [ $bad -eq 0 ] || failures=$((failures + 1))
}

run_all "$work/linux" "$work/keys" "$linux"
run_all "$work/linux/random" "$work/keys/random" "$linux"
for exe in triliza.exe triliza-console.exe; do
  run_all "$work/$exe" "$work/keys" wine_run 60 "$exes/$exe"
  compare "$exe, hand-written rounds" "$exe" "$work/linux" "$work/$exe"
done
run_all "$work/triliza.exe/random" "$work/keys/random" wine_run 60 "$exes/triliza.exe"
compare "triliza.exe, random scripts" triliza.exe "$work/linux/random" "$work/triliza.exe/random"

[ -f "$work/wine-start-failures" ] &&
  echo "Wine could not start a program $(wc -l <"$work/wine-start-failures") times; each was tried again"
[ $failures -eq 0 ] && rm -r "$work"
exit $((failures > 0))
