#!/usr/bin/env bash
# Installs what the build needs (only when something is missing), builds, and runs every test.
#   ./test.sh                 the normal build in build/
#   ./test.sh --no-tests      install and build everything, run no test
#   ./test.sh --program       install and build only the program and its installation (run.sh uses this)
#   BUILD_DIR=... CMAKE_ARGS="..." ./test.sh   another build (CI uses this for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config lld
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libxcb1-dev libsqlite3-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libfribidi-dev
    libutf8proc-dev
    fonts-liberation fonts-dejavu-core fonts-droid-fallback
    xdg-utils
    xvfb xauth twm xdotool x11-utils x11-apps
    libreoffice-calc-nogui libreoffice-writer-nogui xclip
    poppler-utils
    python3
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja ${CMAKE_ARGS:-}
if [ "${1:-}" = "--program" ]; then
    # The program's own build: no test, benchmark or fuzz target is compiled for a start.
    cmake --build "$build" -j "$jobs" --target morvenna
    exit 0
fi
cmake --build "$build" -j "$jobs"
[ "${1:-}" = "--no-tests" ] && exit 0
ctest --test-dir "$build" -j "$jobs" --output-on-failure
