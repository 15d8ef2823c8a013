#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, 1024 x 768 at 24 bits, or the size MORVENNA_XVFB_SCREEN gives,
# e.g. 800x600) with a window manager (twm), so that framed windows get a desktop's frame. A missing Xvfb or twm fails the test: these tests are about the real display
# and never pass without one.
for tool in xvfb-run Xvfb twm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: install the packages xvfb and twm" >&2
        exit 1
    fi
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A private X server has no desktop session: Qt is not to go looking for a session bus (which leaks in libdbus).
export DBUS_SESSION_BUS_ADDRESS=disabled:
export MORVENNA_TWMRC="$(dirname "$0")/twmrc"
exec xvfb-run -a -s "-screen 0 ${MORVENNA_XVFB_SCREEN:-1024x768}x24 -nolisten tcp -fp built-ins" \
    sh -c 'twm -f "$MORVENNA_TWMRC" >/dev/null 2>&1 & exec "$@"' sh "$@"
