#!/usr/bin/env bash
# Start-up of the Windows exes under Wine on a virtual X display: from the start of the process
# to the first prompt painted in the window, against an empty Win32 window program built the same
# way (bench_empty_window.exe) to its window painted; the time to the window shown beside. Runs interleaved, RUNS of each
# (default 10) for each architecture; prints the medians, their ratio (goal: at most 1.5) and the
# size of each exe (goal: under 1 MiB). Exits with 1 when a goal is missed.
#
# bench/windows_startup.sh [RUNS]   (tools/windows builds the exes first)
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-10}
source "$root/tests/windows/wine_env.sh"
source "$root/tests/windows/x_session.sh"
"$root/tools/windows" >/dev/null || exit 1

readonly CAPTION="ΚυματοΠλόκια - Eκτέλεση"
mkdir -p "$root/build"
work=$(mktemp -d "$root/build/windows-startup.XXXXXX")
trap 'wine_stop; x_stop; rm -rf "$work"' EXIT
wine_setup "$root/build/bench" || exit 1
wine_stop
x_start "$work" || exit 1
wine_setup "$root/build/bench" || exit 1
# The first prompt as the Linux build's headless display shows it, for the painted check.
linux=$root/build/triliza
[ -x "$linux" ] || cmake --build "$root/build" --target triliza >/dev/null || exit 1
"$linux" --display=headless </dev/null >"$work/first_prompt"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
shown() { window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
# Both checks cost one screenshot and one look at it, so that both programs are timed alike: the
# first cells of the prompt's row hold ink, or the empty window's corner is painted white. The
# whole prompt is checked afterwards, untimed.
prompt_painted() {
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    [ "$(convert "$work/shot.png" -crop 64x16+0+0 -format %k info:)" -gt 1 ]
}
empty_painted() {
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    [ "$(convert "$work/shot.png" -crop 64x16+0+0 -format '%k %[hex:p{0,0}]' info:)" = "1 FFFFFF" ]
}
whole_prompt() {
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    python3 "$root/tests/windows/screen_cells.py" "$work/shot.png" "$work/first_prompt" 1 0 >/dev/null
}

# measure EXE CAPTION CHECK: milliseconds from the start to the window shown, then to CHECK's
# success.
measure() {
  local exe=$1 caption=$2 check=$3 start shown_at elapsed pid
  start=$(now_ms)
  wine_run 120 "$exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  until_true 60 shown "$caption" || { echo "FAIL: $exe showed no window" >&2; return 1; }
  shown_at=$(($(now_ms) - start))
  until_true 60 "$check" || { echo "FAIL: $exe was never painted" >&2; return 1; }
  elapsed=$(($(now_ms) - start))
  [ "$check" = empty_painted ] || until_true 10 whole_prompt ||
    { echo "FAIL: $exe did not paint its first prompt" >&2; return 1; }
  wmctrl -i -c "$window"
  wait "$pid"
  echo "$shown_at $elapsed"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
for arch in i686 x86_64; do
  tree=$root/build-windows-$arch
  : >"$work/game" && : >"$work/empty"
  # A first run of each warms Wine's caches and is not counted.
  measure "$tree/triliza.exe" "$CAPTION" prompt_painted >/dev/null || exit 1
  measure "$tree/bench_empty_window.exe" "empty window" empty_painted >/dev/null || exit 1
  for _ in $(seq "$runs"); do
    measure "$tree/triliza.exe" "$CAPTION" prompt_painted >>"$work/game" || exit 1
    measure "$tree/bench_empty_window.exe" "empty window" empty_painted >>"$work/empty" || exit 1
  done
  game_shown=$(cut -d' ' -f1 "$work/game" | median)
  empty_shown=$(cut -d' ' -f1 "$work/empty" | median)
  game=$(cut -d' ' -f2 "$work/game" | median)
  empty=$(cut -d' ' -f2 "$work/empty" | median)
  ratio=$(awk -v a="$game" -v b="$empty" 'BEGIN { printf "%.2f", a / b }')
  echo "$arch: window shown: triliza ${game_shown} ms, empty window ${empty_shown} ms (medians of $runs): ratio $(awk -v a="$game_shown" -v b="$empty_shown" 'BEGIN { printf "%.2f", a / b }')"
  echo "$arch: painted: triliza's first prompt ${game} ms, the empty window ${empty} ms: ratio $ratio (goal <= 1.5)"
  awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || status=1
  for exe in triliza.exe triliza-console.exe bench_empty_window.exe; do
    size=$(stat -c %s "$tree/$exe")
    echo "$arch: $exe $size bytes ($(awk -v s="$size" 'BEGIN { printf "%.2f", s / 1048576 }') MiB)"
    [ "$exe" = bench_empty_window.exe ] || [ "$size" -lt 1048576 ] || status=1
  done
done
exit $status
