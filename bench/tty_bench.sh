#!/usr/bin/env bash
# What the tty display costs, each figure printed beside its anchor measured in the same run and
# the ratio between them (see bench/tty_measure.py):
#   - bytes sent for one typed and echoed key, per TERM (anchor: the key's own bytes);
#   - bytes sent for a whole nine-move round, per TERM (anchor: the same round on a display that
#     writes its screens plainly, bench_plain_writer);
#   - CPU time per typed key and key-to-echo latency (anchor: an echo through ncurses,
#     bench_ncurses_echo; goal: at most 1.1x each), beside a raw-mode echo (bench_raw_echo);
#   - CPU time while the program waits 10 s at a prompt (goal: under 5 ms).
# Exits with 1 when a goal is missed.
# Usage: bench/tty_bench.sh [path/to/triliza] [tty_measure.py options...]
#   (default: build/triliza; the anchors always come from build/, built as needed)
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../tools/lib.sh"
ensure_packages python3
build_tree "$TRILIZA_ROOT/build" >/dev/null
binary=$TRILIZA_ROOT/build/triliza
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  binary=$1
  shift
fi
exec python3 "$TRILIZA_ROOT/bench/tty_measure.py" --triliza "$(realpath "$binary")" \
  --raw-echo "$TRILIZA_ROOT/build/bench/bench_raw_echo" \
  --plain-writer "$TRILIZA_ROOT/build/bench/bench_plain_writer" \
  --ncurses-echo "$TRILIZA_ROOT/build/bench/bench_ncurses_echo" "$@"
