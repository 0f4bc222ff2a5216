#!/usr/bin/env bash
# Plays triliza in a real terminal: a private tmux server, keys typed with send-keys, the screen
# read with capture-pane. After every case the exit code, the terminal's modes (stty -g before and
# after), the main screen, the cursor, the mouse and keypad modes and the title are checked. The
# rounds and stops that every display shares are played by tests/contract/ (its tty driver uses
# the same sessions); here is what only a text terminal has.
# Usage: tmux_e2e.sh path/to/triliza [case...]
set -u
binary=$(realpath "$1")
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib.sh"
ensure_packages tmux screen locales  # from the project's package list, when missing

work=$(mktemp -d)
socket="triliza-e2e-$$-$RANDOM"
source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh"
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

names() {
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ" && line "$1"
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 2ου ΠΑΙΚΤΗ" && line "$2"
}

# Typed ahead: the program reads them in order, and nine moves stay well inside the key buffer.
moves() {
  local move
  for move in "$@"; do line "$move"; done
}

# Accented Greek letters typed through UTF-8 (the contract's names have none: Wine takes keys
# without an input method, so it has no dead keys).
case_accented_names() {
  start accented_names 80 26 TERM=xterm-256color
  names "Ελένη" "Νίκος"
  wait_text "Ο ΠΑΙΚΤΗΣ Νίκος ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ"
  wait_text "Ο ΠΑΙΚΤΗΣ Ελένη ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  keys F10
  expect_end 255
  finish
}

# Space and Escape dismiss the report too (the contract's bad move dismisses it with Enter).
case_failure_report() {
  local dismiss
  for dismiss in Space Escape; do failure_report "$dismiss"; done
}

failure_report() {
  start "failure_$1" 80 26 TERM=tmux-256color
  names Ann Bob
  moves "x 1"
  wait_text "Application Error"
  wait_text "Invalid numeric input."
  wait_text "[ OK ]"
  screen | grep -q "Exception EInOutError in module triliza at [0-9A-F]\{8\}\." ||
    fail "first line of the report"
  expect_eq "$(flag cursor_flag)" 0 "caret hidden under the box"
  if [ "$1" = Space ]; then
    # Resized under the box: it is drawn again at once, its long line wrapped.
    tm resize-window -t "$name" -x 30 -y 12
    wait_until "screen | grep -q '^ *| Exception EInOutError in *|'"
    wait_text "[ OK ]"
    tm resize-window -t "$name" -x 80 -y 26
    wait_until "screen | grep -q '| Exception EInOutError in module'"
  fi
  text q  # not a way to dismiss it
  keys C-c
  sleep 0.1
  screen | grep -qF "Application Error" || fail "the box went away by itself"
  keys "$1"
  wait_gone "Application Error"
  wait_text "(Inactive ΚυματοΠλόκια - Eκτέλεση)"
  expect_eq "$(flag pane_title)" "(Inactive ΚυματοΠλόκια - Eκτέλεση)" "terminal title"
  screen | grep -q "^x 1$" || fail "the typed line stays"
  keys F10
  expect_end 1
  finish
}

# The box's OK button and the title bar's close box, clicked (SGR mouse reports).
case_failure_clicks() {
  start clicks 80 26 TERM=tmux-256color
  names Ann Bob
  moves "5 1"
  wait_text "Range check error."
  local ok_row ok_column
  ok_row=$(screen | grep -n -F "[ OK ]" | cut -d: -f1)
  ok_column=$(screen | sed -n "${ok_row}p" | sed 's/\[ OK \].*//' | wc -m)
  raw $'\e[<0;1;1M\e[<0;1;1m'  # a click outside the button: nothing
  sleep 0.1
  screen | grep -qF "[ OK ]" || fail "a click outside the button dismissed the box"
  raw "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' $((ok_column + 2)) "$ok_row" $((ok_column + 2)) "$ok_row")"
  wait_gone "[ OK ]"
  wait_text "(Inactive"
  raw $'\e[<0;79;1M\e[<0;79;1m'  # the close box
  expect_end 1
  finish
}

case_ctrl_c() {
  start ctrl_c 80 26 TERM=tmux-256color
  names Ann Bob
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  keys C-c
  wait_text "(Inactive ΚυματοΠλόκια - Eκτέλεση)"
  # The bar says how to close the window; the caption and the terminal's title stay as they are.
  expect_eq "$(row 0)" " (Inactive ΚυματοΠλόκια - Eκτέλεση)$(printf '%31s')F10 closes [X]" "title bar"
  expect_eq "$(flag pane_title)" "(Inactive ΚυματοΠλόκια - Eκτέλεση)" "terminal title"
  tm resize-window -t "$name" -x 24 -y 12
  wait_until "[ \"\$(row 0)\" = ' (In r1-11 c1-24 F10 [X]' ]"
  tm resize-window -t "$name" -x 80 -y 26
  wait_until "row 0 | grep -qF 'F10 closes [X]'"
  expect_eq "$(flag cursor_flag)" 0 "caret of an inactive window"
  keys C-c  # break checking is off now
  line "1 1"
  sleep 0.1
  screen | grep -q "^1 1" && fail "an inactive window took typed keys"
  [ -s "$dir/rc" ] && fail "the inactive window went away by itself"
  keys F10
  expect_end 255
  finish
}

# Typed before the program starts: the terminal driver turns each Enter into LF, which still
# ends the line.
case_typed_ahead() {
  GATE=1 start typed_ahead 80 26 TERM=tmux-256color
  wait_text "MARKER-$name"
  line Ann
  line Bob
  line "2 2"
  wait_text "2 2"  # echoed by the terminal driver, so the keys wait in its queue
  touch "$dir/go"
  wait_pid
  wait_text "2| - | Ο | -"
  keys F10
  expect_end 255
  finish
}

case_resize_and_view() {
  start view 80 26 TERM=tmux-256color
  names Ann Bob
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  tm resize-window -t "$name" -x 40 -y 12
  wait_until "row 0 | grep -qF 'r1-11 c1-40 [X]'"
  expect_eq "$(row 1)" "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ" "view at the top left"
  keys End
  wait_until "row 0 | grep -qF 'r1-11 c41-80 [X]'"
  keys Home
  wait_until "row 0 | grep -qF 'r1-11 c1-40 [X]'"
  keys C-Right
  wait_until "row 0 | grep -qF 'r1-11 c21-60 [X]'"
  expect_eq "$(row 1)" "ΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ" "view moved right"
  keys Right
  wait_until "row 0 | grep -qF 'c22-61'"
  keys C-Left Left
  wait_until "row 0 | grep -qF 'c1-40'"
  keys PageDown
  wait_until "row 0 | grep -qF 'r12-22'"
  keys C-End
  wait_until "row 0 | grep -qF 'r15-25'"
  keys Up
  wait_until "row 0 | grep -qF 'r14-24'"
  keys PageUp Down
  wait_until "row 0 | grep -qF 'r4-14'"
  keys C-Home
  wait_until "row 0 | grep -qF 'r1-11'"
  # None of the view keys reached the program; typing brings the cursor back into view by the
  # least movement: the cursor, on row 10 after the typed 1, is then at the view's top left.
  keys C-End End
  wait_until "row 0 | grep -qF 'r15-25 c41-80'"
  text "1"
  wait_until "row 0 | grep -qF 'r10-20 c2-41'"
  expect_eq "$(flag cursor_x) $(flag cursor_y)" "0 1" "cursor in view"
  # Far larger than the window: it stays at the top left, the rest blank.
  tm resize-window -t "$name" -x 400 -y 200
  wait_until "[ \"\$(row 0)\" = \" ΚυματοΠλόκια - Eκτέλεση$(printf '%53s')[X]\" ]"
  wait_until "[ \"\$(row 1)\" = 'ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ' ]"
  # Far below the smallest start-up size, the window still draws what fits.
  tm resize-window -t "$name" -x 10 -y 2
  wait_until "[ \"\$(row 0)\" = ' Κυματ [X]' ]"
  tm resize-window -t "$name" -x 80 -y 26
  wait_until "[ \"\$(row 0)\" = \" ΚυματοΠλόκια - Eκτέλεση$(printf '%53s')[X]\" ]"
  text " 1"
  keys Enter
  wait_text "1| Ο | - | -"
  keys F10
  expect_end 255
  finish
}

case_suspend() {
  start suspend 80 26 TERM=tmux-256color
  names Ann Bob
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  keys C-z
  wait_file "$dir/stopped"
  expect_eq "$(cat "$dir/stty.stopped")" "$(cat "$dir/stty.before")" "stty -g while stopped"
  wait_text "MARKER-$name"
  expect_terminal_modes_restored
  # Resized while stopped: the new size is measured on resume.
  tm resize-window -t "$name" -x 60 -y 20
  touch "$dir/resume"
  wait_until "row 0 | grep -qF 'r1-19 c1-60 [X]'"
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ,ΠΡΩΤΑ Η ΤΙΜΗ ΤΗΣ ΓΡΑΜΜΗΣ"
  expect_eq "$(flag cursor_flag)" 1 "caret back"
  line "2 2"
  wait_text "2| - | Ο | -"
  keys F10
  expect_end 255
  finish
}

# A terminal whose strings carry padding: the padding never shows as text, on a suspend or at
# the end.
case_padding() {
  start padding 80 26 TERM=vt100
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
  keys C-z
  wait_file "$dir/stopped"
  wait_gone "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ"
  expect_terminal_modes_restored
  touch "$dir/resume"
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
  keys F10
  NO_ALTERNATE=1 expect_end 255
  finish
}

# What each kind of terminal is sent, by its terminfo entry: mouse reporting in the form the
# entry's mouse key says (SGR only where it says so), the title only where the entry or our list
# says the terminal keeps a stack of titles to restore it from, and the caret's shape where the
# entry can set it, given back to the terminal's own default at the end (CSI 0 SP q).
case_terminal_kinds() {
  local table=(
    # TERM | standard and SGR mouse flags | title while running | cursor shapes sent
    "xterm-256color|11|ΚυματοΠλόκια - Eκτέλεση|4 0"
    "tmux-256color|10|ΚυματοΠλόκια - Eκτέλεση|4 0"
    "screen|10|before|"
    "rxvt-unicode-256color|10|before|"
    "linux|10|before|"
    "vt100|00|before|"
  )
  local entry term mouse title shapes
  for entry in "${table[@]}"; do
    IFS='|' read -r term mouse title shapes <<< "$entry"
    start_recorded "kind_$term" 80 26 "TERM=$term"
    [ "$title" = before ] && title="before-$name"
    wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
    expect_eq "$(flag mouse_standard_flag)$(flag mouse_sgr_flag)" "$mouse" "mouse modes"
    expect_eq "$(flag pane_title)" "$title" "title while running"
    keys F10
    if infocmp -1 "$term" | grep -q smcup; then expect_end 255; else NO_ALTERNATE=1 expect_end 255; fi
    expect_eq "$(LC_ALL=C grep -ao $'\e\[[0-9] q' "$dir/out" | tr -dc '0-9\n' | paste -sd ' ')" \
      "$shapes" "cursor shapes sent"
    finish
  done
}

# Under GNU screen, which holds a lone Escape back until the next key and then sends both at
# once: Escape still dismisses the report, and a key typed after Escape is not lost.
case_gnu_screen() {
  SCREEN=1 start gnu_screen 80 26 TERM=screen
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
  text A
  keys Escape
  text b
  keys Enter
  wait_text "Ο ΠΑΙΚΤΗΣ Ab ΘΑ"
  line Bob
  moves "x 1"
  wait_text "Application Error"
  keys Escape  # screen sends it along with the next key, which the inactive window then ignores
  text q
  wait_gone "Application Error"
  wait_text "(Inactive ΚυματοΠλόκια - Eκτέλεση)"
  keys F10
  wait_file "$dir/rc" && expect_eq "$(cat "$dir/rc")" 1 "exit code"
  wait_text "AFTER-$name" && expect_eq "$(cat "$dir/stty.after")" "$(cat "$dir/stty.before")" "stty -g"
  finish
}

case_sigterm() {
  start sigterm 80 26 TERM=tmux-256color
  names Ann Bob
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  kill -TERM "$pid"
  expect_end 255
  finish
}

# An interrupt from outside counts as a break: the window stays, inactive.
case_sigint() {
  start sigint 80 26 TERM=tmux-256color
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ"
  kill -INT "$pid"
  wait_text "(Inactive ΚυματοΠλόκια - Eκτέλεση)"
  kill -INT "$pid"  # break checking is off now
  keys F10
  expect_end 255
  finish
}

case_sigterm_inactive() {
  start sigterm_inactive 80 26 TERM=tmux-256color
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ"
  keys C-c
  wait_text "(Inactive"
  kill -TERM "$pid"
  expect_end 255
  finish
}

case_hangup() {
  HANGUP=1 start hangup 80 26 TERM=tmux-256color
  names Ann Bob
  wait_text "ΕΠΙΛΕΓΕΙ ΘΕΣΗ"
  tm kill-pane -t "$name"
  wait_file "$dir/rc"
  expect_eq "$(cat "$dir/rc")" 255 "exit code after the hang-up"
  wait_until "! kill -0 $pid 2>/dev/null"
  finish
}

# Every catchable signal whose default action ends the process, the real-time ones included:
# the terminal is restored first, then the process ends by that signal (the shell sees 128 + N).
# Hang-up, termination, interrupt and quit have cases of their own; SIGPIPE is ignored (a
# terminal that went away shows as a failed write).
case_ending_signals() {
  local signal number
  local signals=(SEGV BUS ILL FPE ABRT TRAP SYS USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT)
  for ((number = $(kill -l SIGRTMIN); number <= $(kill -l SIGRTMAX); ++number)); do
    signals+=("$number")
  done
  for signal in "${signals[@]}"; do
    number=$signal
    [[ $signal =~ ^[0-9]+$ ]] || number=$(kill -l "$signal") || { fail "no signal $signal"; continue; }
    start "signal_$signal" 80 26 TERM=tmux-256color
    wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ"
    kill "-$number" "$pid"
    # AddressSanitizer takes these faults itself, and ends with an abort (tools/test's options).
    if [[ $signal =~ ^(SEGV|BUS|FPE)$ ]] && grep -q __asan_init "$binary"; then
      expect_end 134
    else
      expect_end $((128 + number))
    fi
    finish
  done
}

# Malformed and mixed input at a name prompt: each sequence and what it types.
case_malformed_bytes() {
  start bytes 80 26 TERM=tmux-256color
  local table=(
    "ce 9f|Ο"            # well formed
    "ff|?"               # never valid
    "80|?"               # a lone continuation byte
    "ce 41|?A"           # cut short by ASCII
    "e2 82 42|??B"       # two bytes of a three-byte form
    "c0 80|??"           # overlong
    "ed a0 80|???"       # a surrogate
    "f0 9f 98 80|?"      # valid but not in Windows-1253
    "e2 82 ac|€"         # in Windows-1253
    "1b 5b 43|"          # Right: moves the view, types nothing
    "1b 5b 31 3b 35 44|" # Ctrl+Left
    "1b 5b 3c 36 34 3b 31 3b 31 4d|"  # the mouse wheel
    "1b 4f 50|"          # F1
    "ce 1b 5b 41 43|?C"  # a broken character, then Up
    "41 7f|"             # Backspace takes back the A
    "1b 5d 31 31 3b 72 67 62 3a 30 30 2f 30 30 2f 30 30 1b 5c|"  # an OSC reply, ended by ST
    "1b 5d 31 30 3b 72 67 62 3a 66 66 2f 66 66 2f 66 66 07|"     # ended by BEL
    "1b 50 31 24 72 34 20 71 1b 5c|"                             # a DCS reply
    "1b 5f 41 50 43 1b 5c 1b 5e 50 4d 1b 5c 1b 58 53 4f 53 1b 5c|"  # APC, PM, SOS
  )
  wait_text "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ"
  local entry hex expected echoed="" all=""
  for entry in "${table[@]}"; do
    hex=${entry%%|*}
    expected=${entry#*|}
    # shellcheck disable=SC2086
    bytes 5b $hex 5d
    echoed="[$expected]"
    all+=$echoed
  done
  keys Enter
  wait_text "Ο ΠΑΙΚΤΗΣ $all ΘΑ"
  keys F10
  expect_end 255
  finish
}

# A locale whose character set is ISO-8859-7: typed bytes are decoded from it and the window is
# drawn in it (tmux itself reads UTF-8, so the pane's output is checked as bytes).
case_iso_8859_7() {
  local locales=$work/locales
  mkdir -p "$locales"
  name=iso_8859_7
  if ! localedef -i el_GR -f ISO-8859-7 "$locales/el_GR.ISO-8859-7" 2>/dev/null; then
    fail "localedef could not make el_GR.ISO-8859-7"
    finish
    return
  fi
  start iso_8859_7 80 26 TERM=tmux-256color "LOCPATH=$locales" LC_ALL=el_GR.ISO-8859-7
  : > "$dir/out"
  tm pipe-pane -o -t "$name" "cat >> '$dir/out'"
  bytes b6 d7 ef 0d  # "Άχο" and Enter, typed ahead
  # "Άχο ΘΑ" as ISO-8859-7 in the line that names the player.
  wait_until "LC_ALL=C grep -q \$'\\xb6\\xd7\\xef \\xc8\\xc1' '$dir/out'"
  keys F10
  expect_end 255
  finish
}

# The checks at start-up: one line naming the reason and the alternative, exit code 2.
case_refusals() {
  name=refusals
  case_failed=0
  dir=$work/$name
  mkdir -p "$dir"
  {
    echo "cd '$dir'"
    echo "env -u TERM '$binary' 2> unset.err; echo \$? > unset.rc"
    echo "TERM=dumb '$binary' 2> dumb.err; echo \$? > dumb.rc"
    echo "TERM=no-such-terminal '$binary' 2> unknown.err; echo \$? > unknown.rc"
    echo "stty cols 19 rows 5; TERM=tmux-256color '$binary' 2> small.err; echo \$? > small.rc"
    echo "echo 1 > done"
    echo "exec sleep 600"
  } > "$dir/run.sh"
  tm new-session -d -s "$name" -x 80 -y 26 "bash '$dir/run.sh'"
  wait_file "$dir/done" || return
  local reason
  for reason in "unset|(TERM is empty)" "dumb|'dumb' cannot show a window" \
    "unknown|'no-such-terminal' is unknown" "small|is 19x5, smaller than 20x5"; do
    expect_eq "$(cat "$dir/${reason%%|*}.rc")" 2 "exit code (${reason%%|*})"
    grep -qF "${reason#*|}; use --display=headless instead" "$dir/${reason%%|*}.err" ||
      fail "message (${reason%%|*}): $(cat "$dir/${reason%%|*}.err")"
    expect_eq "$(wc -l < "$dir/${reason%%|*}.err")" 1 "one line (${reason%%|*})"
  done
  finish
}

all_cases=(accented_names typed_ahead failure_report failure_clicks ctrl_c resize_and_view
           suspend padding terminal_kinds gnu_screen sigterm sigint sigterm_inactive hangup ending_signals
           malformed_bytes iso_8859_7 refusals)
tm start-server \; set -g exit-empty off 2>/dev/null
for c in "${@:-${all_cases[@]}}"; do "case_$c"; done
exit $failed
