#!/usr/bin/env bash
# tools/play on a terminal (script(1) gives it one): in a fresh tree it shows one line that says how
# far the build has got, wipes it, and only then starts the game, with none of the build's own
# output on the terminal; with nothing to build the game starts at once; the program it built
# speaks Greek under a Greek locale. Run on a copy of the tree.
# Usage: play_test.sh
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib.sh"
ensure_packages "${TRILIZA_BUILD_PACKAGES[@]}" locales

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL [play]: $*" >&2
  failed=1
}

copy_sources "$work/triliza" || exit 1
# Plays one headless round with no keys on a terminal; what the terminal received goes to $1.
play_on_terminal() {
  script -qefc "'$work/triliza/tools/play' --display=headless </dev/null" "$1" </dev/null >/dev/null
}

play_on_terminal "$work/first"
status=$?
[ $status -eq 255 ] || fail "first run: exit $status (the game's own is 255)"
first=$(sed 1d "$work/first")  # script's own header line
wipe=$'\r\033[K'
# The last progress line, wiped, then the game's first line.
last_progress="triliza: building ([0-9]+)/([0-9]+)"$'\r\033'"\[Kcaption: "
[[ $first =~ $last_progress ]] ||
  fail "no progress line wiped before the game: $(head -c 300 <<<"$first" | cat -v)"
[ "${BASH_REMATCH[1]:-0}" = "${BASH_REMATCH[2]:-}" ] || fail "the progress did not reach its end"
# Nothing of the build but the progress line reached the terminal.
before_game=${first%%caption: *}
[ -z "$(tr '\r' '\n' <<<"${before_game//$wipe/$'\n'}" | grep -v '^triliza: \(building [0-9]*/[0-9]*\|configuring the build\)$' | grep -v '^$')" ] ||
  fail "build output on the terminal: $(head -c 300 <<<"$before_game" | cat -v)"
[ -s "$work/triliza/build/build.log" ] || fail "no build log in build/build.log"

play_on_terminal "$work/second"
second=$(sed 1d "$work/second")
[[ $second == "caption: "* ]] || fail "nothing to build, yet the game did not start at once: $(head -c 200 <<<"$second" | cat -v)"

# The program that tools/play builds speaks Greek under a Greek locale: its catalogue is built with
# it and found beside it.
localedef -i el_GR -f UTF-8 "$work/el_GR.UTF-8" 2>/dev/null ||
  fail "localedef could not make el_GR.UTF-8"
error=$(env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE LOCPATH="$work" LANG=el_GR.UTF-8 \
  "$work/triliza/build/triliza" --bogus 2>&1 >/dev/null)
[ "$error" = "triliza: άγνωστο όρισμα '--bogus' (δοκιμάστε --help)" ] ||
  fail "the command-line error under a Greek locale is '$error'"

[ $failed -eq 0 ] && echo "play: all checks passed"
exit $failed
