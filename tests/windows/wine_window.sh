#!/usr/bin/env bash
# The Wine prefix of the window's runs, apart from the one of the headless runs, so that ending its
# wineserver ends only them.
#
# wine_window.sh setup BUILD_DIR     boots the prefix, with keys straight from X (no input method:
#                                    through XIM, Wine loses some typed under load), and ends its
#                                    wineserver, so that its helpers start afresh on the next X
#                                    display
# wine_window.sh run BUILD_DIR EXE [ARGUMENT...]
#                                    runs the exe on the X display in DISPLAY, under a timeout
# wine_window.sh stop BUILD_DIR      ends the prefix's wineserver, and with it what Wine started
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$2/gui" || exit 1
case $1 in
  setup)
    wine_run 60 reg add 'HKCU\Software\Wine\X11 Driver' /v UseXIM /d N /f >/dev/null 2>&1 || {
      echo "FAIL: could not set up Wine's keyboard input" >&2
      exit 1
    }
    wine_stop
    ;;
  run) wine_run 300 "${@:3}" ;;
  stop) wine_stop ;;
  *) echo "usage: wine_window.sh setup|run|stop BUILD_DIR [EXE [ARGUMENT...]]" >&2; exit 2 ;;
esac
