#!/usr/bin/env bash
# One scenario of the Windows window under Wine on its own virtual X display with a window
# manager (openbox) and a Greek keyboard layout, typed with xdotool.
#
# window_e2e.sh SCENARIO EXE LINUX_TRILIZA BUILD_DIR
#   quit             a WM_QUIT that another program posts to the window's thread stops the
#                    program: the caption turns inactive, and closing the window ends it with 255
#   live_scroll      a window of 300x200 pixels shows part of a full screen; the view follows the
#                    vertical scroll bar while its mouse button is still down, for a held arrow
#                    and for the dragged thumb, and stays where it is when the button is let go
#   accessible       the window read as a screen reader reads it (TRILIZA_READ_ACCESSIBLE, the
#                    MSAA reader built for the exe's architecture): after every typed line, the
#                    client area's role, name and value against the headless screen; the
#                    inactive caption as its name after Ctrl-C
# Every scenario first proves that the window appeared: its caption is found on the X display.
# Nothing sleeps for a fixed time: each step waits for what it needs, with a timeout.
set -u
scenario=$1 exe=$2 linux=$3 build=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
source "$here/x_session.sh"

readonly CAPTION="ΚυματοΠλόκια - Eκτέλεση"
readonly INACTIVE="(Inactive $CAPTION)"
readonly STEP_SECONDS=30

fail() {
  echo "FAIL: $scenario: $*"
  exit 1
}

[ -f "$exe" ] || fail "$exe is missing (tools/windows builds it)"
work=$(mktemp -d "$build/window-e2e.XXXXXX")
# The GUI runs have a prefix of their own, so that ending its wineserver ends only them. Its
# helper processes must start on this run's X display: whatever an earlier run left goes first.
wine_setup "$build/gui" || exit 1
# Keys straight from X, without an input method: through XIM, Wine loses some typed under load.
wine_run 60 reg add 'HKCU\Software\Wine\X11 Driver' /v UseXIM /d N /f >/dev/null 2>&1 ||
  fail "could not set up Wine's keyboard input"
wine_stop

game_pid=
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  wine_stop
  x_stop
}
trap finish EXIT
x_start "$work" || fail "no X display"
wine_setup "$build/gui" || exit 1

# The game, its exit code in a file once it ends.
(
  wine_run 300 "$exe" </dev/null >"$work/game.out" 2>&1
  echo $? >"$work/exit"
) &
game_pid=$!

caption_of() { xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'; }
find_window() { window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
caption_is() { [ "$(caption_of "$window")" = "$1" ]; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }

until_true 60 find_window "$CAPTION" || fail "the window never appeared (Wine output: $(head -c 300 "$work/game.out"))"
main_window=$window
echo "the window appeared: $(caption_of "$main_window")"
# The caption's bytes, as the window manager reads them.
[ "$(printf "%s" "$(caption_of "$main_window")" | od -An -tx1)" = "$(printf '%s' "$CAPTION" | od -An -tx1)" ] ||
  fail "caption bytes: $(caption_of "$main_window" | od -An -tx1)"
xdotool windowactivate "$main_window" 2>/dev/null
until_true 20 focused || fail "the window never got the keyboard focus"

# The screen the Linux build shows for the keys so far, cell by cell; the caret's cell aside.
typed=
take_shot() { import -window "$main_window" "$work/shot.png" 2>/dev/null; }
# expect KEYS FILE: writes the screen after KEYS to FILE and prints the caret's cell, as
# screen_cells.py takes it after the file.
expect() {
  printf '%s' "$1" | "$linux" --display=headless >"$2" 2>/dev/null
  sed -n 's/^cursor: //p' "$2"
}
screen_matches() {
  take_shot && python3 "$here/screen_cells.py" "$work/shot.png" \
    "$work/expected" $(expect "$typed" "$work/expected") >"$work/cells"
}
# echoed BEFORE AFTER: a screenshot agrees with the screen after the key and not with the one
# before; the caret's bar, where the key's character belongs, could agree with both.
echoed() {
  take_shot && python3 "$here/screen_cells.py" "$work/shot.png" \
    "$work/expected" $(expect "$2" "$work/expected") \
    --unlike "$work/before" $(expect "$1" "$work/before") >"$work/cells"
}
# press KEYSYM TEXT: one key that types TEXT, then the window's echo of it. Wine on a virtual
# display now and then loses a key typed while the program draws, so a key is pressed again,
# three times at most, but only while the window still shows the screen from before it: on a
# loaded machine a key may be slow rather than lost, and pressed twice it would be typed twice.
press() {
  local try before=$typed
  for try in 1 2 3; do
    xdotool key "$1"
    until_true 10 echoed "$before" "$before$2" && typed=$before$2 && return 0
    screen_matches || break
    echo "no echo of '$2' yet, and the screen is as before it: pressing it again"
  done
  until_true $STEP_SECONDS echoed "$before" "$before$2" ||
    fail "after typing '$2' (pressed $try times): $(cat "$work/cells")"
  typed=$before$2
}
# type_line TEXT: types a line and Enter, each key after the echo of the one before.
type_line() {
  local i char
  for ((i = 0; i < ${#1}; i++)); do
    char=${1:i:1}
    case $char in
      ' ') press space ' ' ;;
      [0-9]) press "$char" "$char" ;;
      *) press "$(keysym_of "$char")" "$char" ;;
    esac
  done
  press Return $'\n'
}
# The X keysym of a Greek letter of the names.
keysym_of() {
  case $1 in
    Ν) echo shift+Greek_nu ;; ι) echo Greek_iota ;; κ) echo Greek_kappa ;; ο) echo Greek_omicron ;;
    ς) echo Greek_finalsmallsigma ;;
    Μ) echo shift+Greek_mu ;; α) echo Greek_alpha ;; ρ) echo Greek_rho ;;
    x) echo Greek_chi ;;
    *) fail "no key for '$1'" ;;
  esac
}
# Wine drops keys typed in the first moments after the window takes the focus. So a Greek
# letter is typed until its echo shows (each try waits for it), then taken back with Backspace.
warm_up() {
  local presses=0 shown=0 n deadline
  while [ $shown -eq 0 ]; do
    [ $presses -lt 20 ] || fail "no typed key ever reached the window"
    xdotool key Greek_alpha
    presses=$((presses + 1))
    deadline=$((SECONDS + 3))
    while [ $shown -eq 0 ] && [ $SECONDS -lt $deadline ]; do
      for n in $(seq "$presses"); do
        typed=$(printf 'α%.0s' $(seq "$n"))
        if screen_matches; then shown=$n; break; fi
      done
    done
  done
  for n in $(seq "$shown"); do xdotool key BackSpace; done
  typed=
  until_true $STEP_SECONDS screen_matches || fail "Backspace did not take back the warm-up keys"
}
close_window() { wmctrl -i -c "$main_window"; }
exit_code_is() {
  until_true 60 test -s "$work/exit" || fail "the program did not end"
  local code
  code=$(cat "$work/exit")
  [ "$code" = "$1" ] || fail "exit code $code, not $1"
  game_pid=
  echo "exit code $code"
}
window_gone() { ! xdotool search --name "^$CAPTION\$" >/dev/null 2>&1 && ! xdotool search --name "^($CAPTION)\$" >/dev/null 2>&1; }
names() {
  warm_up
  type_line "Νικος"
  type_line "Μαρια"
}
# The views of the smaller window, from the screen of the keys typed and the cell size and scroll
# bars of $work/full.png, a screenshot of the window showing the whole screen.
shown_views() {
  take_shot && python3 "$here/screen_cells.py" "$work/shot.png" "$work/expected" \
    $(expect "$typed" "$work/expected") --part-of "$work/full.png" >"$work/views"
}
# view_is ROW: the window shows the screen from that row and the first column, and from no other.
view_is() { shown_views && [ "$(cat "$work/views")" = "$1 0" ]; }
# view_between FIRST LAST: the window shows the screen from one row in that range.
view_between() {
  local row column
  shown_views && [ "$(wc -l <"$work/views")" -eq 1 ] && read -r row column <"$work/views" &&
    [ "$column" -eq 0 ] && [ "$row" -ge "$1" ] && [ "$row" -le "$2" ]
}

case $scenario in
  quit)
    names
    # A program of our own, compiled here, posts the request as another program would.
    x86_64-w64-mingw32-g++-posix -Wall -Wextra -Werror -O1 -static -s -o "$work/post_quit.exe" \
      "$here/post_quit.cpp" || fail "could not compile post_quit.cpp"
    wine_run 60 "$work/post_quit.exe" >"$work/post_quit.out" 2>&1 ||
      fail "post_quit.exe: $(cat "$work/post_quit.out")"
    until_true $STEP_SECONDS caption_is "$INACTIVE" ||
      fail "caption after the quit request: $(caption_of "$main_window")"
    [ -e "$work/exit" ] && fail "the program ended at the quit request"
    close_window
    exit_code_is 255
    ;;
  live_scroll)
    names
    # Taken cells, asked again: each answer is echoed on a row of its own, so that the rows down
    # to the last but two differ, and each view of them shows rows no other view shows.
    type_line "1 1"
    for third in 2 3 4 5 6; do type_line "1 1 $third"; done
    until_true $STEP_SECONDS screen_matches || fail "the full screen: $(cat "$work/cells")"
    cp "$work/shot.png" "$work/full.png"
    read -r _ cell_height bar < <(python3 "$here/screen_cells.py" --geometry "$work/full.png")
    xdotool windowsize "$main_window" 300 200
    # The view follows the cursor into the smaller window; Ctrl+Home takes it to the first row.
    until_true $STEP_SECONDS view_between 1 24 || fail "the smaller window: $(cat "$work/views")"
    read -r width height < <(identify -format '%w %h\n' "$work/shot.png")
    rows=$(((height - bar) / cell_height))
    last=$((25 - rows))
    xdotool key ctrl+Home
    until_true $STEP_SECONDS view_is 0 || fail "after Ctrl+Home: $(cat "$work/views")"
    echo "a view of $rows rows in $width x $height px, from row 0"

    # The down arrow, held: the view goes down a row at a time to the last, the button still down.
    xdotool mousemove --window "$main_window" $((width - bar / 2)) $((height - bar - bar / 2))
    xdotool mousedown 1
    until_true $STEP_SECONDS view_is $last ||
      { xdotool mouseup 1; fail "the view with the down arrow held: $(cat "$work/views")"; }
    xdotool mouseup 1
    echo "with the down arrow held, the view went to row $last"
    # The terminal's view is the one shown: the next line up is the last row but one.
    xdotool key Up
    until_true $STEP_SECONDS view_is $((last - 1)) ||
      fail "after the arrow's release and Up: $(cat "$work/views")"

    # The thumb, dragged up: the view follows it, the button still down, to the first row.
    track=$((height - bar - 2 * bar))
    thumb=$((track * rows / 25))
    room=$((track - thumb))
    x=$((width - bar / 2))
    y=$((bar + room * (last - 1) / last + thumb / 2))
    xdotool mousemove --window "$main_window" $x $y
    xdotool mousedown 1
    xdotool mousemove --window "$main_window" $x $((y - room / 2))
    until_true $STEP_SECONDS view_between 1 $((last - 2)) ||
      { xdotool mouseup 1; fail "the view with the thumb dragged half way: $(cat "$work/views")"; }
    echo "with the thumb dragged half way, the view is at row $(cut -d' ' -f1 "$work/views")"
    xdotool mousemove --window "$main_window" $x $((y - room - thumb))
    until_true $STEP_SECONDS view_is 0 ||
      { xdotool mouseup 1; fail "the view with the thumb dragged to the top: $(cat "$work/views")"; }
    xdotool mouseup 1
    echo "with the thumb dragged to the top, the view is at row 0"
    xdotool key Down
    until_true $STEP_SECONDS view_is 1 || fail "after the thumb's release and Down: $(cat "$work/views")"
    close_window
    exit_code_is 255
    ;;
  accessible)
    reader=${TRILIZA_READ_ACCESSIBLE:-}
    [ -f "$reader" ] || fail "the MSAA reader ${reader:-(TRILIZA_READ_ACCESSIBLE)} is missing"
    # reads_as KEYS: the window's accessible object reads as the headless screen after KEYS.
    reads_as() {
      printf '%s' "$1" | "$linux" --display=headless >"$work/expected" 2>/dev/null
      wine_run 60 "$reader" </dev/null >"$work/read" 2>"$work/read.err" &&
        python3 "$here/accessible_matches.py" "$work/read" "$work/expected" >"$work/matches"
    }
    warm_up
    until_true $STEP_SECONDS reads_as "" ||
      fail "at the first prompt: $(cat "$work/matches" "$work/read.err" 2>/dev/null)"
    # From now on, once the object has been read, every change is announced.
    wine_run 280 "$reader" watch </dev/null >"$work/events" 2>&1 &
    until_true $STEP_SECONDS grep -q '^value$' "$work/events" ||
      fail "the watching reader did not start: $(cat "$work/events")"
    for line in "Νικος" "Μαρια" "1 1" "2 1"; do
      type_line "$line"
      until_true $STEP_SECONDS reads_as "$typed" ||
        fail "after '$line': $(cat "$work/matches" "$work/read.err" 2>/dev/null)"
      echo "after '$line': $(cat "$work/matches")"
    done
    for try in 1 2 3; do
      xdotool key ctrl+Greek_psi
      until_true 5 caption_is "$INACTIVE" && break
    done
    until_true $STEP_SECONDS reads_as "$typed"$'\003' ||
      fail "after Ctrl-C: $(cat "$work/matches" "$work/read.err" 2>/dev/null)"
    # An echo a key at least, and the inactive caption.
    announced() {
      [ "$(grep -c '^value changed$' "$work/events")" -ge 10 ] &&
        grep -q '^name changed$' "$work/events"
    }
    until_true $STEP_SECONDS announced ||
      fail "changes announced: $(grep changed "$work/events" | sort | uniq -c | tr '\n' ' ')"
    echo "changes announced: $(grep changed "$work/events" | sort | uniq -c | tr '\n' ' ')"
    close_window
    exit_code_is 255
    ;;
  *)
    fail "no such scenario"
    ;;
esac
rm -r "$work"
