# shellcheck shell=bash
# Sourced by the tests that compare another build's program with the native Linux build's on the
# headless display (tests/windows/headless_twin.sh, tests/cross/headless_twin.sh): the same
# scripts for both, each program's output with its exit code, compared byte for byte but for the
# failure report's offset, which depends on the build, and its module name, the program's file.
#
# twin_start BUILD_DIR SCRIPT_DIR
#   A work directory in BUILD_DIR ($TWIN_WORK): in $TWIN_WORK/keys the hand-written whole-round
#   scripts of SCRIPT_DIR as NAME.keys, in $TWIN_WORK/keys/random 1,000 random ones
#   (TRILIZA_RANDOM_SCRIPTS=N: N of them).
# twin_run_all OUT_DIR KEYS_DIR COMMAND...
#   Every script of KEYS_DIR on the headless display of COMMAND, six at a time: OUT_DIR/NAME.out
#   is the standard output with the exit code as its last line, OUT_DIR/NAME.out.err the
#   standard error. COMMAND may be a shell function that the caller has exported.
# twin_compare LABEL FILE_NAME REFERENCE_DIR OUT_DIR [stderr]
#   Every .out of REFERENCE_DIR (the native build's, whose file is triliza) against OUT_DIR's,
#   whose program file is FILE_NAME, and with `stderr` their standard errors too. Says how many
#   scripts ran and how many differ; a comparison that fails adds one to twin_failures.
# twin_finish
#   Says how many starts were tried again, and removes $TWIN_WORK when nothing failed; returns 0
#   then.

twin_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
twin_failures=0

twin_start() {
  TWIN_WORK=$(mktemp -d "$1/headless-twin.XXXXXX") || return 1
  export TWIN_RETRIES=$TWIN_WORK/start-retries
  local script
  mkdir -p "$TWIN_WORK/keys"
  cp "$2"/* "$TWIN_WORK/keys/" || return 1
  for script in "$TWIN_WORK/keys"/*; do mv "$script" "$script.keys"; done
  python3 "$twin_here/../windows/random_keys.py" "${TRILIZA_RANDOM_SCRIPTS:-1000}" 20261218 \
    "$TWIN_WORK/keys/random"
}

# One run. A run that wrote nothing did not start: triliza always writes its window at the end.
# Under load Wine now and then fails to start a program at all (it says "Application could not
# be started", or writes nothing); such a start is tried again, twice at most, and counted.
twin_run_one() {  # twin_run_one OUT_DIR KEYS COMMAND...
  local out keys=$2 _
  out=$1/$(basename "$2" .keys).out
  shift 2
  for _ in 1 2 3; do
    "$@" --display=headless <"$keys" >"$out" 2>"$out.err"
    local status=$? started=yes
    [ -s "$out" ] && ! grep -q '^Application could not be started' "$out" || started=no
    echo "exit $status" >>"$out"
    [ $started = yes ] && return 0
    echo "$out" >>"$TWIN_RETRIES"
  done
}
export -f twin_run_one

twin_run_all() {
  local out=$1 keys=$2
  shift 2
  mkdir -p "$out"
  find "$keys" -maxdepth 1 -name '*.keys' -print0 |
    xargs -0 -P 6 -I{} bash -c 'twin_run_one "$@"' _ "$out" {} "$@"
}

twin_normalise() {  # twin_normalise FILE FILE_NAME
  local name=${2//./\\.}
  sed -E "s/^(Exception E[A-Za-z]+ in module )$name( at )[0-9A-F]{8}\.\$/\1MODULE\2OFFSET./" "$1"
}

twin_compare() {
  local label=$1 name=$2 reference_dir=$3 out_dir=$4 streams=out count=0 ran=0 bad=0 expected
  [ "${5:-}" = stderr ] && streams="out out.err"
  for expected in "$reference_dir"/*.out; do
    local actual stream differs=no
    actual=$out_dir/$(basename "$expected")
    count=$((count + 1))
    # A run that printed a window or a report ran: a program that could not start prints nothing.
    grep -qE '^(caption: |no window$)' "$actual" 2>/dev/null && ran=$((ran + 1))
    for stream in $streams; do
      local want=${expected%.out}.$stream got=${actual%.out}.$stream
      cmp -s <(twin_normalise "$want" triliza) <(twin_normalise "$got" "$name") && continue
      differs=yes
      if [ $bad -lt 3 ]; then
        echo "FAIL: $label: $(basename "$want") differs from the native build's:"
        diff <(twin_normalise "$want" triliza) <(twin_normalise "$got" "$name") | head -n 12
      fi
    done
    if [ $differs = yes ]; then
      [ $bad -lt 3 ] && head -c 300 "$actual.err"
      bad=$((bad + 1))
    fi
  done
  echo "$label: $count scripts, $ran ran, $bad differ"
  [ $count -gt 0 ] && [ $ran -eq $count ] && [ $bad -eq 0 ] || twin_failures=$((twin_failures + 1))
}

twin_finish() {
  [ -f "$TWIN_RETRIES" ] &&
    echo "A program did not start $(wc -l <"$TWIN_RETRIES") times; each was tried again"
  [ $twin_failures -eq 0 ] && rm -r "$TWIN_WORK"
  [ $twin_failures -eq 0 ]
}
