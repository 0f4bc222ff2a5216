# Sourced by the tests that play triliza in a real terminal: a private tmux server (on $socket),
# one detached session per case, each run's files in $work/<case>/, the program in $binary. A
# failed check says so on standard error and sets case_failed; finish reports the case.
export LC_ALL=C.UTF-8
tm() { tmux -L "$socket" -f /dev/null -u "$@"; }
failed=0
case_failed=0

fail() {
  echo "FAIL [$name]: $*" >&2
  case_failed=1
}

# Starts case `name` in a detached session of cols x rows; the remaining words go before the
# program on its command line (env settings). With GATE set, the program starts only once the
# file $dir/go exists, and start returns at once: keys typed meanwhile meet the terminal in its
# normal modes.
start() {
  name=$1
  local cols=$2 rows=$3 hangup=${HANGUP:-} gate=${GATE:-} multiplexer=${SCREEN:-}
  shift 3
  case_failed=0
  dir=$work/$name
  mkdir -p "$dir"
  {
    echo 'set -m'
    [ -n "$hangup" ] && echo "trap '' HUP"
    echo "printf '\\033]2;before-$name\\007'"
    echo "echo MARKER-$name"
    echo "stty -g > '$dir/stty.before'"
    echo 'ulimit -c 0'
    [ -n "$gate" ] && echo "while [ ! -e '$dir/go' ]; do sleep 0.05; done"
    echo "bash -c 'echo \$\$ > \"\$0\"; exec \"\$@\"' '$dir/pid' env $* '$binary'"
    echo 'rc=$?'
    # A stopped program is continued in the foreground once the test says so.
    echo "while [ \"\$rc\" = 148 ]; do stty -g > '$dir/stty.stopped'; echo 1 > '$dir/stopped';"
    echo "  while [ ! -e '$dir/resume' ]; do sleep 0.05; done; fg >/dev/null; rc=\$?; done"
    echo "echo \$rc > '$dir/rc.new' && mv '$dir/rc.new' '$dir/rc'"
    echo "stty -g > '$dir/stty.after' 2>/dev/null"
    echo "echo AFTER-$name"
    [ -z "$hangup" ] && echo 'exec sleep 600'
  } > "$dir/run.sh"
  if [ -n "$multiplexer" ]; then
    # GNU screen inside the pane, with none of the machine's or the user's settings.
    mkdir -m 700 "$dir/screen-sockets"
    tm new-session -d -s "$name" -x "$cols" -y "$rows" \
      "SCREENDIR='$dir/screen-sockets' SYSSCREENRC=/dev/null screen -c /dev/null bash '$dir/run.sh'"
  else
    tm new-session -d -s "$name" -x "$cols" -y "$rows" "bash '$dir/run.sh'"
  fi
  [ -n "$gate" ] || wait_pid
}
wait_pid() {
  wait_file "$dir/pid"
  pid=$(cat "$dir/pid")
}

screen() { tm capture-pane -p -t "$name" 2>/dev/null; }
flag() { tm display-message -p -t "$name" "#{$1}" 2>/dev/null; }
keys() { tm send-keys -t "$name" "$@"; }
text() { tm send-keys -t "$name" -l "$1"; }
line() {
  text "$1"
  keys Enter
}
# Raw bytes, given as hex pairs or as a string.
bytes() { tm send-keys -t "$name" -H "$@"; }
raw() {
  # shellcheck disable=SC2046
  bytes $(printf %s "$1" | od -An -tx1)
}

# Polls instead of sleeping: every 20 ms for up to 10 s.
wait_until() {
  local deadline=$((SECONDS + 10))
  until eval "$1"; do
    if [ $SECONDS -ge $deadline ]; then
      fail "timed out waiting for: $1"
      screen | sed 's/^/    | /' >&2
      return 1
    fi
    sleep 0.02
  done
}
wait_text() { wait_until "screen | grep -qF -- $(printf %q "$1")"; }
wait_gone() { wait_until "! screen | grep -qF -- $(printf %q "$1")"; }
wait_file() { wait_until "[ -s '$1' ]"; }
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }
row() { screen | sed -n "$(($1 + 1))p"; }

# While the program runs: the alternate screen, and every key reaching the program as typed (no
# line editing, echo, signals or flow control).
expect_running_modes() {
  expect_eq "$(flag alternate_on)" 1 "alternate screen while running"
  local mode modes
  modes=$(stty -a -F "$(flag pane_tty)" | tr ' ;' '\n\n')
  for mode in -icanon -echo -isig -ixon -icrnl; do
    grep -qx -- "$mode" <<< "$modes" || fail "terminal mode $mode while running"
  done
}

# As start, with everything the pane is sent from the program's start on kept in $dir/out.
start_recorded() {
  GATE=1 start "$@"
  : > "$dir/out"
  wait_text "MARKER-$name" || return
  tm pipe-pane -o -t "$name" "cat >> '$dir/out'"
  touch "$dir/go"
  wait_pid
}

# The program has ended: its exit code, and the terminal exactly as before.
expect_end() {
  wait_file "$dir/rc" || return
  expect_eq "$(cat "$dir/rc")" "$1" "exit code"
  wait_text "AFTER-$name" || return
  expect_eq "$(cat "$dir/stty.after")" "$(cat "$dir/stty.before")" "stty -g"
  # Without an alternate screen in the terminal's entry, the window is cleared away instead.
  [ -n "${NO_ALTERNATE:-}" ] || screen | grep -qF "MARKER-$name" ||
    fail "the main screen did not come back"
  screen | grep -qF "ΚυματοΠλόκια" && fail "the window is still on the screen"
  expect_terminal_modes_restored
}

expect_terminal_modes_restored() {
  screen | grep -qF '$<' && fail "a padding marker was written as text"
  expect_eq "$(flag alternate_on)" 0 "alternate screen"
  expect_eq "$(flag cursor_flag)" 1 "cursor visible"
  expect_eq "$(flag mouse_any_flag)$(flag mouse_standard_flag)$(flag mouse_sgr_flag)" 000 "mouse"
  expect_eq "$(flag keypad_flag)$(flag keypad_cursor_flag)" 00 "keypad"
  expect_eq "$(flag pane_title)" "before-$name" "title"
}

finish() {
  tm kill-session -t "$name" 2>/dev/null
  if [ $case_failed -eq 0 ]; then echo "ok   $name"; else failed=1; fi
}
