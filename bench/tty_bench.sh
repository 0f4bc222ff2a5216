#!/usr/bin/env bash
# What the tty display costs, measured in a real terminal (a private tmux server):
#   - CPU time used while the program waits 10 s at a prompt (goal: under 5 ms);
#   - bytes sent to the terminal for one typed and echoed character (goal: under 32);
#   - bytes sent for a whole nine-move round, from start-up to the closing banner.
# Usage: bench/tty_bench.sh [path/to/triliza]   (default: build/triliza, built as needed)
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../tools/lib.sh"
ensure_packages tmux
binary=${1:-}
if [ -z "$binary" ]; then
  build_tree "$TRILIZA_ROOT/build" >/dev/null
  binary=$TRILIZA_ROOT/build/triliza
fi
binary=$(realpath "$binary")

work=$(mktemp -d)
socket="triliza-bench-$$"
export LC_ALL=C.UTF-8
tm() { tmux -L "$socket" -f /dev/null -u "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT

# Waits (polling) until the command succeeds; gives up after 10 s.
wait_until() {
  local deadline=$((SECONDS + 10))
  until eval "$1"; do
    [ $SECONDS -ge $deadline ] && { echo "timed out: $1" >&2; exit 1; }
    sleep 0.02
  done
}
screen() { tm capture-pane -p -t bench; }
bytes_out() { stat -c %s "$work/out"; }
# The output has been still for 200 ms.
settled() {
  local before
  before=$(bytes_out)
  sleep 0.2
  [ "$(bytes_out)" = "$before" ]
}
# CPU time of the process in nanoseconds (run time as the scheduler counts it).
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

cat > "$work/run.sh" <<SCRIPT
while [ ! -e '$work/go' ]; do sleep 0.02; done
echo \$\$ > '$work/pid'
exec env TERM=tmux-256color '$binary'
SCRIPT
tm new-session -d -s bench -x 80 -y 26 "bash '$work/run.sh'; sleep 600"
: > "$work/out"
tm pipe-pane -o -t bench "cat >> '$work/out'"
touch "$work/go"
wait_until "[ -s '$work/pid' ]"
pid=$(cat "$work/pid")

wait_until "screen | grep -q 'ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου'"
wait_until settled
start_ns=$(cpu_ns "$pid")
sleep 10
end_ns=$(cpu_ns "$pid")
echo "CPU from start-up to the first prompt: $((start_ns / 1000)) us"
echo "CPU while waiting 10 s at a prompt: $(((end_ns - start_ns) / 1000)) us"

before=$(bytes_out)
tm send-keys -t bench -l a
wait_until "screen | grep -q '^a$'"
wait_until settled
echo "bytes for one typed and echoed character: $(($(bytes_out) - before))"

tm send-keys -t bench BSpace
wait_until "! screen | grep -q '^a$'"
for keys in Ann Bob "1 1" "1 2" "1 3" "2 2" "2 1" "2 3" "3 2" "3 1" "3 3"; do
  tm send-keys -t bench -l "$keys"
  tm send-keys -t bench Enter
done
wait_until "screen | grep -q 'ΟΛΟΚΛΗΡΩΣΗ ΕΚΤΕΛΕΣΗΣ'"
wait_until settled
echo "bytes for a whole nine-move round (start-up to the closing banner): $(bytes_out)"
