#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it on the installation's current game.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh --no-tests
exec build/morvenna/morvenna "$@"
