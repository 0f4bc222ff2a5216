#!/usr/bin/env bash
# wine_prefix.sh setup|stop BUILD_DIR: boots the build tree's Wine prefix before the Windows
# tests, so that they do not race to do it, and ends its wineserver after them.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
case $1 in
  setup) wine_setup "$2" && echo "Wine prefix ready: $WINEPREFIX" ;;
  stop) wine_setup "$2" && wine_stop ;;
  *) echo "usage: wine_prefix.sh setup|stop BUILD_DIR" >&2; exit 2 ;;
esac
