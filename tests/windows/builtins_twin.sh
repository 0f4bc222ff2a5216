#!/usr/bin/env bash
# The built-ins of the Windows build under Wine give the Linux build's results: builtins_demo.exe
# against builtins_demo, call by call, the failure report's module name and offset aside (the
# exe's own name, 8 hexadecimal digits) and the path in the caption, the program's own file. FileExists runs on files that both builds see alike.
#
# builtins_twin.sh LINUX_BUILTINS_DEMO BUILD_DIR EXE_DIR
set -u
linux=$1 build=$2 exes=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
wine_setup "$build" || exit 1
exe=$exes/builtins_demo.exe
[ -f "$exe" ] || { echo "FAIL: $exe is missing (tools/windows builds it)"; exit 1; }

work=$(mktemp -d "$build/builtins-twin.XXXXXX")
cd "$work" || exit 1
echo text >writable.txt
mkdir folder
# A read-only file is not among them: Wine keeps the read-only attribute as the file's mode, and
# as root opens such a file for writing, where Windows refuses.
calls=("power 2 10" "power 2 -2" "power -2 3" "power 0 0" "power 2 0.5" "power 10 5000"
       "power 2 3000000000" "power 0 -1" "power -8 0.5" "power 2 -20000" "naturallog 1"
       "naturallog 10" "naturallog 0" "naturallog -1" "tangent 0" "tangent 1" "tangent -1"
       "tangent 1e10" "tangent 9.22e18" "tangent 1e300" "power 1.0001 100000" "power 1.1 2"
       "power 123456.789 2" "power 1e3000 2"
       "fileexists writable.txt" "fileexists folder" "fileexists missing.txt")

# normalise FILE_NAME: the program's path in the caption (the default title), and the report's
# module and offset, depend on the build; the file name must be the program's own.
normalise() {
  sed -E -e "s/^(Exception E[A-Za-z]+ in module )$1( at )[0-9A-F]{8}\.\$/\1MODULE\2OFFSET./" \
    -e "s/^caption: (\(Inactive )?.*[\\/]$1(\)?)\$/caption: \1PROGRAM\2/"
}
failures=0 ran=0
for call in "${calls[@]}"; do
  # shellcheck disable=SC2086  # each call is words
  expected=$("$linux" $call </dev/null | normalise builtins_demo; echo "exit ${PIPESTATUS[0]}")
  # shellcheck disable=SC2086
  actual=$(wine_run 60 "$exe" $call </dev/null 2>/dev/null | normalise 'builtins_demo\.exe'
           echo "exit ${PIPESTATUS[0]}")
  # A run that printed a window or a report ran: Wine that cannot load an exe prints nothing.
  grep -q '^caption: ' <<<"$actual" && ran=$((ran + 1))
  if [ "$actual" != "$expected" ]; then
    failures=$((failures + 1))
    echo "FAIL: $call differs from the Linux build:"
    diff <(echo "$expected") <(echo "$actual") | head -n 8
  fi
done
echo "${#calls[@]} calls, $ran ran, $failures differ"
cd / && rm -r "$work"
[ $failures -eq 0 ] && [ $ran -eq ${#calls[@]} ]
