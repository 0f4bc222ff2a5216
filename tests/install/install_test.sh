#!/usr/bin/env bash
# triliza as `cmake --install` leaves it: exactly the expected files under a temporary prefix and
# under DESTDIR; the installed program's --version, --help and messages in English and in Greek
# (UTF-8 and ISO-8859-7), in Greek still once the installation is moved; a piped headless round
# with its exact output in every locale; the manual page found by man and rendered without
# warnings; every message of the sources translated.
# Usage: install_test.sh
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/lib.sh"
ensure_packages "${TRILIZA_BUILD_PACKAGES[@]}" man-db locales

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL [install]: $*" >&2
  failed=1
}

version=$(sed -n 's/^project(triliza VERSION \([0-9.]*\).*/\1/p' "$TRILIZA_ROOT/CMakeLists.txt")
prefix=$work/prefix
tree=$work/build
cmake -S "$TRILIZA_ROOT" -B "$tree" -G Ninja -DTRILIZA_WERROR=ON -DTRILIZA_TESTS=OFF \
  -DTRILIZA_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 &&
  cmake --build "$tree" -j "$TRILIZA_JOBS" >"$work/build.log" 2>&1 &&
  cmake --install "$tree" >"$work/install.log" 2>&1 || {
  cat "$work"/*.log >&2
  fail "configure, build or install failed"
  exit 1
}

# Nothing but these is installed, in the GNU places under the prefix, and DESTDIR moves them all.
expected_files="bin/triliza
lib/triliza/triliza-desktop.so
lib/triliza/triliza-tty.so
share/applications/triliza.desktop
share/doc/triliza/CHANGELOG.md
share/doc/triliza/LICENSE
share/doc/triliza/README.md
share/doc/triliza/doc/benchmarks.md
share/doc/triliza/doc/builtins.md
share/doc/triliza/doc/installing.md
share/doc/triliza/doc/windows.md
share/icons/hicolor/128x128/apps/triliza.png
share/icons/hicolor/16x16/apps/triliza.png
share/icons/hicolor/256x256/apps/triliza.png
share/icons/hicolor/32x32/apps/triliza.png
share/icons/hicolor/48x48/apps/triliza.png
share/icons/hicolor/64x64/apps/triliza.png
share/icons/hicolor/scalable/apps/triliza.svg
share/locale/el/LC_MESSAGES/triliza.mo
share/man/man6/triliza.6"
files_under() { (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }
[ "$(files_under "$prefix")" = "$expected_files" ] ||
  fail "installed files differ: $(diff <(echo "$expected_files") <(files_under "$prefix"))"
DESTDIR=$work/stage cmake --install "$tree" >/dev/null 2>&1 || fail "install with DESTDIR failed"
[ "$(files_under "$work/stage$prefix")" = "$expected_files" ] ||
  fail "DESTDIR files differ: $(diff <(echo "$expected_files") <(files_under "$work/stage$prefix"))"
[ "$(files_under "$work/stage")" = "$(files_under "$work/stage$prefix" | sed "s|^|${prefix#/}/|")" ] ||
  fail "DESTDIR install wrote outside DESTDIR/prefix"

# Greek locales of both character sets, made here as the tty test makes its own.
locales=$work/locales
mkdir -p "$locales"
localedef -i el_GR -f UTF-8 "$locales/el_GR.UTF-8" 2>/dev/null &&
  localedef -i el_GR -f ISO-8859-7 "$locales/el_GR.ISO-8859-7" 2>/dev/null ||
  fail "localedef could not make the Greek locales"
# Runs the installed program under a locale: in_locale LOCALE command...
in_locale() {
  local locale=$1
  shift
  env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE LOCPATH="$locales" LANG="$locale" "$@"
}
program=$prefix/bin/triliza

out=$(in_locale C "$program" --version)
[ $? -eq 0 ] && [ "$out" = "triliza $version" ] || fail "--version: '$out'"
[ "$(in_locale el_GR.UTF-8 "$program" --version)" = "triliza $version" ] ||
  fail "--version differs under a Greek locale"

english=$(in_locale C "$program" --help) || fail "--help exit code $?"
[[ $english == "Usage: triliza ["* ]] || fail "English --help: $english"
greek=$(in_locale el_GR.UTF-8 "$program" --help) || fail "Greek --help exit code $?"
[[ $greek == "Χρήση: triliza ["* ]] || fail "Greek --help: $greek"
# Every option is still there, and nothing is left in English but the option names.
for option in --display=tty --display=headless --help --version; do
  [[ $greek == *"  $option "* ]] || fail "Greek --help lacks $option"
done
[[ $greek != *"show the"* && $greek != *"Exit codes"* ]] || fail "Greek --help has English: $greek"
# The same text in the locale's own character set.
greek_8859=$(in_locale el_GR.ISO-8859-7 "$program" --help | iconv -f ISO-8859-7 -t UTF-8)
[ "$greek_8859" = "$greek" ] || fail "--help under el_GR.ISO-8859-7 is not the Greek text"

error=$(in_locale el_GR.UTF-8 "$program" --bogus 2>&1 >/dev/null)
[ $? -eq 2 ] && [ "$error" = "triliza: άγνωστο όρισμα '--bogus' (δοκιμάστε --help)" ] ||
  fail "Greek command-line error: '$error'"
# Moved elsewhere, the installation still finds its catalogue, from the program's own place.
mv "$prefix" "$work/moved"
error=$(in_locale el_GR.UTF-8 "$work/moved/bin/triliza" --bogus 2>&1 >/dev/null)
[ "$error" = "triliza: άγνωστο όρισμα '--bogus' (δοκιμάστε --help)" ] ||
  fail "Greek command-line error of a moved installation: '$error'"
mv "$work/moved" "$prefix"
error=$(in_locale C "$program" --bogus 2>&1 >/dev/null)
[ "$error" = "triliza: unknown argument '--bogus' (try --help)" ] || fail "English error: '$error'"
error=$(in_locale el_GR.UTF-8 "$program" --version 2>&1 >/dev/full)
[ $? -eq 3 ] && [[ $error == "triliza: δεν είναι δυνατή η εγγραφή στην τυπική έξοδο: "* ]] ||
  fail "Greek write failure: '$error'"

# The game's texts, caption and report are the same bytes in every locale.
keys='Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\n\n'
for locale in C el_GR.UTF-8 el_GR.ISO-8859-7; do
  printf "$keys" | in_locale "$locale" "$program" --display=headless >"$work/round.out"
  status=$?
  [ $status -eq 0 ] || fail "headless round under $locale: exit $status"
  cmp -s "$work/round.out" "$here/round.expected" ||
    fail "headless round under $locale: $(diff "$here/round.expected" "$work/round.out")"
  # Read whole: a reader that stopped after the report would make the rest a failed write.
  printf 'Ann\nBob\n1 x\n' | in_locale "$locale" "$program" >"$work/report.out"
  status=$?
  [ $status -eq 1 ] && [ "$(sed -n 2p "$work/report.out" | cut -c1-40)" = \
    "Exception EInOutError in module triliza " ] ||
    fail "failure report under $locale: exit $status, $(head -2 "$work/report.out")"
done

# The manual page: found in its section by man, rendered without a warning.
[ "$(MANPATH="$prefix/share/man" man -w 6 triliza 2>&1)" = "$prefix/share/man/man6/triliza.6" ] ||
  fail "man does not find triliza(6) under the prefix"
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/triliza.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"

# Every message that any source file translates has its Greek translation, none of them fuzzy.
(cd "$TRILIZA_ROOT" && git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
  xargs -0 xgettext --keyword=Translate --language=C++ --from-code=UTF-8 -o "$work/triliza.pot") ||
  fail "xgettext failed"
msgcmp "$TRILIZA_ROOT/po/el.po" "$work/triliza.pot" || fail "po/el.po lacks a message"
statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$TRILIZA_ROOT/po/el.po" 2>&1)
[[ $statistics =~ ^[0-9]+\ translated\ messages?\.$ ]] || fail "po/el.po: $statistics"

[ $failed -eq 0 ] && echo "install: all checks passed"
exit $failed
