#!/usr/bin/env bash
# The Debian packages: built from a copy of the tree with dpkg-buildpackage, lintian clean at its
# default level and with no second copy of the licence, their Depends found by the tools. triliza (the program, the text terminal,
# headless) needs no GTK; triliza-desktop (the desktop window, its menu entry and icons) depends on
# it. Installed with apt-get, triliza alone plays a headless round and has no desktop window;
# with triliza-desktop the window's module is there; apt-get remove leaves nothing behind.
# Needs root (it installs the package on this machine). Usage: deb_test.sh
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/lib.sh"
ensure_packages "${TRILIZA_BUILD_PACKAGES[@]}" build-essential debhelper dpkg-dev lintian

if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL [deb]: installing the package needs root" >&2
  exit 1
fi
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -qq "$@"; }

work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own unprivileged user
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL [deb]: $*" >&2
  failed=1
}

# dpkg-buildpackage writes beside the source tree, so the tree is a copy in a directory of its own.
copy_sources "$work/triliza" || exit 1
if ! (cd "$work/triliza" && DEB_BUILD_OPTIONS="parallel=$TRILIZA_JOBS" \
  dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1); then
  tail -40 "$work/build.log" >&2
  fail "dpkg-buildpackage failed"
  exit 1
fi
architecture=$(dpkg --print-architecture)
deb=$(ls "$work"/triliza_*_"$architecture".deb)
desktop_deb=$(ls "$work"/triliza-desktop_*_"$architecture".deb)

lintian --fail-on error,warning "$deb" "$desktop_deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian failed"
findings=$(grep -v '^running with root privileges' "$work/lintian.log")
[ -z "$findings" ] || fail "lintian: $findings"
# The licence is in each package's copyright file alone (Debian policy 12.5); lintian tells of a
# second copy only at its info level, which the default above leaves out.
extra=$(lintian --display-info --tags extra-license-file "$deb" "$desktop_deb" 2>&1 |
  grep -v '^running with root privileges')
[ -z "$extra" ] || fail "a second copy of the licence: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libstdc++6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends != *libgtk* ]] || fail "the program's package depends on GTK: $depends"
desktop_depends=$(dpkg-deb -f "$desktop_deb" Depends)
[[ $desktop_depends == *"triliza (= $(dpkg-deb -f "$deb" Version))"* ]] ||
  fail "triliza-desktop does not depend on this triliza: $desktop_depends"
[[ $desktop_depends == *libgtk-3-0* ]] || fail "triliza-desktop Depends lacks GTK: $desktop_depends"

# Packages left by an earlier run that stopped half-way go first.
for package in triliza-desktop triliza; do
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -q installed; then
    apt_get remove "$package" >/dev/null
  fi
done
listed() { { dpkg-deb -c "$deb"; dpkg-deb -c "$desktop_deb"; } | awk '{ print $6 }' |
  sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort -u; }
before=$work/before
listed | while read -r path; do [ -e "$path" ] && echo "$path"; done >"$before"

apt_get install "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get install failed"
  exit 1
}
program=$(dpkg -L triliza | grep -x '/usr/games/triliza\|/usr/bin/triliza')
printf 'Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\n\n' | "$program" >"$work/round.out"
status=$?
[ $status -eq 0 ] || fail "installed round: exit $status"
cmp -s "$work/round.out" "$here/round.expected" ||
  fail "installed round: $(diff "$here/round.expected" "$work/round.out")"
[[ $("$program" --version) == "triliza $(dpkg-deb -f "$deb" Version)" ]] ||
  fail "installed --version: $("$program" --version)"
# Without triliza-desktop nothing of the program loads GTK, and the window is refused.
for file in $(dpkg -L triliza | grep -x "$program\|.*\.so"); do
  ! ldd "$file" | grep -q libgtk || fail "$file loads GTK"
done
DISPLAY=:0 "$program" --display=window </dev/null >/dev/null 2>"$work/window.err"
status=$?
[ $status -eq 2 ] && grep -q 'desktop' "$work/window.err" ||
  fail "the window without triliza-desktop: exit $status, $(cat "$work/window.err")"

apt_get install "$desktop_deb" >>"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get install of triliza-desktop failed"
  exit 1
}
module=$(dpkg -L triliza-desktop | grep '/triliza/triliza-desktop\.so$')
[ -n "$module" ] && ldd "$module" | grep -q libgtk-3 ||
  fail "triliza-desktop holds no desktop module that loads GTK: '$module'"
dpkg -L triliza-desktop | grep -qx /usr/share/applications/triliza.desktop ||
  fail "triliza-desktop lacks its menu entry"

apt_get remove triliza-desktop triliza >>"$work/apt.log" 2>&1 || fail "apt-get remove failed"
for package in triliza triliza-desktop; do
  state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = not-installed ] || fail "after remove $package is '$state'"
done
# Whatever the package brought is gone: every path it lists exists again only if it did before.
left=$(listed | while read -r path; do
  [ -e "$path" ] && ! grep -qx -- "$path" "$before" && echo "$path"
done)
[ -z "$left" ] || fail "left behind after remove: $left"

[ $failed -eq 0 ] && echo "deb: all checks passed"
exit $failed
