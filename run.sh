#!/usr/bin/env bash
# Installs what the program needs, builds the program alone (tests and benchmarks are ./test.sh's) and starts it on
# the installation's current game.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh --program
exec build/morvenna/morvenna "$@"
