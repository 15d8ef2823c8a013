#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, 1024 x 768 at 24 bits, or the size MORVENNA_XVFB_SCREEN gives,
# e.g. 800x600) with a window manager (twm), so that framed windows get a desktop's frame. A missing Xvfb or twm fails
# the test: these tests are about the real display and never pass without one.
#
# Many of these programs start at the same moment (ctest -j, and other people's test runs on the same machine): the
# server picks a free display number itself (-displayfd) and writes it once it takes connections, instead of a number
# guessed from the lock files that two servers starting together would both take. Only a client with the run's own
# cookie connects to it, so a program never draws on another run's server.
for tool in Xvfb twm xauth mcookie setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: install the packages xvfb, xauth, twm and util-linux" >&2
        exit 1
    fi
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A private X server has no desktop session: Qt is not to go looking for a session bus (which leaks in libdbus).
export DBUS_SESSION_BUS_ADDRESS=disabled:
export MORVENNA_TWMRC="$(dirname "$0")/twmrc"

dir=$(mktemp -d "${TMPDIR:-/tmp}/morvenna-xvfb.XXXXXX") || exit 1
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie of its file, whatever display the entry names; the clients find theirs by the number.
export XAUTHORITY="$dir/Xauthority"
cookie=$(mcookie)
: >"$XAUTHORITY"
xauth -q add :0 . "$cookie" || exit 1
mkfifo "$dir/display" || exit 1
# The server ends with this script also when the script is killed outright (a test's time limit), and the window
# manager with the server.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${MORVENNA_XVFB_SCREEN:-1024x768}x24" \
    -nolisten tcp -fp built-ins 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
# The number comes when the server takes connections; a server that failed closes the pipe without one.
read -r number <"$dir/display"
case "$number" in
'' | *[!0-9]*)
    echo "Xvfb did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
    ;;
esac
xauth -q add ":$number" . "$cookie" || exit 1
export DISPLAY=":$number"

twm -f "$MORVENNA_TWMRC" >"$dir/twm.log" 2>&1 &
# The program's temporary files go with the run's folder, however the program ends (a crash, a test's hang guard).
mkdir "$dir/tmp" || exit 1
TMPDIR="$dir/tmp" "$@"
status=$?
# What the window manager said, for a failed run that may have had none.
if [ "$status" -ne 0 ] && [ -s "$dir/twm.log" ]; then
    echo "twm said:" >&2
    cat "$dir/twm.log" >&2
fi
exit $status
