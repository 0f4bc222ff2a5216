#!/usr/bin/env bash
# The program in its build tree speaks Greek under a Greek locale, as an installed one does: its
# catalogue is found from the program's own place, for the program's messages and for those of
# the text-terminal module alike, and so it is from a copy of the tree moved elsewhere.
# Usage: greek_messages_test.sh TRILIZA
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/lib.sh"
ensure_packages locales

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL [greek messages]: $*" >&2
  failed=1
}

# The Greek locale, made here as the install test makes its own.
localedef -i el_GR -f UTF-8 "$work/el_GR.UTF-8" 2>/dev/null || {
  echo "FAIL [greek messages]: localedef could not make el_GR.UTF-8" >&2
  exit 1
}
greek() {
  env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE LOCPATH="$work" LANG=el_GR.UTF-8 "$@"
}

# The tree as the build leaves it, and a copy of the program, its module and its catalogues.
build=$(dirname "$program")
moved=$work/moved
mkdir -p "$moved"
cp -r "$program" "$build/triliza-tty.so" "$build/po" "$moved/"
for tree in "$build" "$moved"; do
  error=$(greek "$tree/triliza" --bogus 2>&1 >/dev/null)
  [ "$error" = "triliza: άγνωστο όρισμα '--bogus' (δοκιμάστε --help)" ] ||
    fail "from $tree: the command-line error is '$error'"
  error=$(greek "$tree/triliza" --display=tty </dev/null 2>&1 >/dev/null)
  [ "$error" = "triliza: το παράθυρο δεν μπορεί να εμφανιστεί εδώ: η τυπική είσοδος και η \
τυπική έξοδος δεν είναι και οι δύο τερματικό· χρησιμοποιήστε --display=headless" ] ||
    fail "from $tree: the text terminal's refusal is '$error'"
done

[ $failed -eq 0 ] && echo "greek messages: all checks passed"
exit $failed
