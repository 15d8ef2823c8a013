#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, 1024 x 768 at 24 bits). A missing Xvfb fails the test: these
# tests are about the real display and never pass without one.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is missing (xvfb-run or Xvfb not found): install the package xvfb" >&2
    exit 1
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A private X server has no desktop session: Qt is not to go looking for a session bus (which leaks in libdbus).
export DBUS_SESSION_BUS_ADDRESS=disabled:
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
