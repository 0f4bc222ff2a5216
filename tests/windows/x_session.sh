# Sourced by the window tests and the Windows benchmark: a virtual X display with a window
# manager and a Greek keyboard layout, ended with the script.
#
# until_true SECONDS COMMAND...  runs the command until it succeeds, for at most SECONDS
# x_start WORK_DIR               Xvfb (a free display of its own choice) and openbox; exports
#                                DISPLAY; false when either does not come up
# x_stop                         ends both

until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

x_pids=()
x_start() {
  local work=$1
  # Xvfb picks a free number and writes it once it accepts connections.
  # -noreset: the server would start afresh whenever its last client leaves, under the next one.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
    </dev/null >"$work/xvfb.log" 2>&1 &
  x_pids+=($!)
  until_true 20 test -s "$work/display" || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=:$(cat "$work/display")
  # Greek first, US second, as a Greek user's desktop has them: Wine then gives the C key its
  # virtual-key code, so that Ctrl with it is Ctrl-C.
  setxkbmap -layout gr,us || { echo "no Greek keyboard layout"; return 1; }
  openbox </dev/null >"$work/openbox.log" 2>&1 &
  x_pids+=($!)
  until_true 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "openbox did not start"; return 1; }
}

x_stop() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null; done
  x_pids=()
}
