# Shared by the tools: the packages a build needs, installed when missing.
# Sourced, not run.

TRILIZA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# How many compile jobs and tests run at once.
TRILIZA_JOBS=${TRILIZA_JOBS:-$(nproc)}

# Debian packages that building and running the program need (tools/play); the window module
# needs GTK 3.
TRILIZA_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev gettext libgtk-3-dev)

# The desktop window's tests: an X server of their own, a window manager, a Wayland compositor,
# keys, pictures, the Greek locales' sources; a session bus of a run's own, and the one that GLib
# starts on the X display when there is none, as on the desktops the program meets.
TRILIZA_WINDOW_TEST_PACKAGES=(xvfb xauth xdotool x11-utils wmctrl openbox weston
                              fonts-dejavu-core imagemagick x11-xkb-utils locales dbus-daemon
                              dbus-x11)
# The window read as a screen reader reads it: the accessibility bus and pyatspi.
TRILIZA_ACCESSIBILITY_TEST_PACKAGES=("${TRILIZA_WINDOW_TEST_PACKAGES[@]}" dbus-bin at-spi2-core
                                     python3-pyatspi)

# Debian packages that building, testing, benchmarking, fuzzing and packaging need (tools/test):
# the above, and the test, benchmark and fuzzing toolchains (MPFR is the built-ins' exact
# reference, mpmath writes their tables, valgrind counts instructions), the packaging tools and
# what the tests drive (tmux, GNU screen, locales, man, the X server and the window manager); the
# window benchmark's probe needs the damage and test extensions of X, and the programs it times a
# session bus of their own.
TRILIZA_PACKAGES=("${TRILIZA_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev
                  libmpfr-dev python3-mpmath libxdamage-dev libxtst-dev dbus-daemon
                  ncurses-bin tmux screen locales clang libclang-rt-14-dev time python3 valgrind
                  build-essential debhelper dpkg-dev lintian man-db
                  "${TRILIZA_ACCESSIBILITY_TEST_PACKAGES[@]}")

# What cross-building the Windows exes needs (tools/windows).
TRILIZA_WINDOWS_BUILD_PACKAGES=(cmake ninja-build python3 g++-mingw-w64-i686-posix
                                g++-mingw-w64-x86-64-posix)
# The tests also run the Windows exes under Wine (wine32 is Wine for 32-bit exes, from the i386
# architecture) on the same kind of virtual X display as the desktop window's tests.
TRILIZA_PACKAGES+=("${TRILIZA_WINDOWS_BUILD_PACKAGES[@]}" wine wine64 wine32)

# What cross-building for AArch64 Linux and testing that build under qemu needs (tools/test): the
# cross compiler, the emulator, and the arm64 packages of the libraries that the text terminal
# and the tests link (MPFR for the built-ins' exact references), which Debian's multiarch
# installs beside the machine's own.
TRILIZA_AARCH64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libncurses-dev:arm64 libgtest-dev:arm64
                          libmpfr-dev:arm64 libgmp-dev:arm64)
TRILIZA_PACKAGES+=("${TRILIZA_AARCH64_PACKAGES[@]}")

# Installs what is missing when run as root; otherwise prints the line to run and stops.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # A package of another architecture (NAME:ARCH; wine32 is i386's) needs that architecture added
  # to dpkg's first.
  local architectures=() architecture
  for package in "${missing[@]}"; do
    case $package in
      *:*) architecture=${package##*:} ;;
      wine32) architecture=i386 ;;
      *) continue ;;
    esac
    [ "$architecture" = "$(dpkg --print-architecture)" ] ||
      dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      [[ " ${architectures[*]} " == *" $architecture "* ]] || architectures+=("$architecture")
  done
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing ${missing[*]}" >&2
    for architecture in "${architectures[@]}"; do dpkg --add-architecture "$architecture"; done
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null || {
        echo "apt-get could not install: ${missing[*]}" >&2
        exit 1
      }
  else
    echo "Missing packages. Install them with:" >&2
    for architecture in "${architectures[@]}"; do
      echo "  sudo dpkg --add-architecture $architecture" >&2
    done
    [ ${#architectures[@]} -eq 0 ] || echo "  sudo apt-get update" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures and builds a tree, warnings stopping the build: build_tree DIR [cmake options...]
# The options are applied to a tree configured before as well.
build_tree() {
  local dir=$1
  shift
  cmake -S "$TRILIZA_ROOT" -B "$dir" -G Ninja -DTRILIZA_WERROR=ON "$@" >/dev/null || exit 1
  cmake --build "$dir" -j "$TRILIZA_JOBS" || exit 1
}

# Builds the program in DIR (configured for the program alone when new), showing on standard
# error, when that is a terminal, one line that says how far the build has got; the build's own
# output goes to DIR/build.log and is shown only when the build fails. The line is wiped before
# returning, so that the terminal is left as it was.
build_program() {
  local dir=$1 log=$1/build.log status line
  mkdir -p "$dir"
  {
    if [ ! -f "$dir/build.ninja" ]; then
      [ -t 2 ] && printf 'triliza: configuring the build' >&2
      cmake -S "$TRILIZA_ROOT" -B "$dir" -G Ninja -DTRILIZA_WERROR=ON -DTRILIZA_TESTS=OFF \
        -DTRILIZA_BENCH=OFF 2>&1 || exit 1
    fi
    NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --target triliza -j "$TRILIZA_JOBS" 2>&1 || exit 1
  } | {
    local shown=0
    while IFS= read -r line; do
      printf '%s\n' "$line" >&3
      if [ -t 2 ] && [[ $line =~ ^\[([0-9]+/[0-9]+)\]\  ]]; then
        printf '\r\033[Ktriliza: building %s' "${BASH_REMATCH[1]}" >&2
        shown=1
      fi
    done
    [ $shown -eq 0 ] || printf '\r\033[K' >&2
  } 3>"$log"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "triliza: the build failed (its output is above and in $log)" >&2
    exit 1
  fi
}

# Copies the project's files into DIR, without build trees: those that git tracks or would track,
# or, outside a git checkout, everything but the build trees.
copy_sources() {
  mkdir -p "$1" || return 1
  if git -C "$TRILIZA_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$TRILIZA_ROOT" ls-files -z --cached --others --exclude-standard |
      (cd "$TRILIZA_ROOT" && tar --null -T - -cf -) | tar -xf - -C "$1"
  else
    tar -C "$TRILIZA_ROOT" --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - . |
      tar -xf - -C "$1"
  fi
}
