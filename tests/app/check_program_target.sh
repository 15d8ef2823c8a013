#!/bin/sh
# What run.sh builds: the program's target (in the Ninja build in $1) lays out the installation and compiles nothing
# of the tests, benchmarks or fuzz targets, so a first start is as quick as the program's own build.
commands=$(ninja -C "$1" -t commands morvenna) || exit 1
if ! printf '%s\n' "$commands" | grep -q 'mkinstall'; then
    echo "the program's target does not lay out its installation" >&2
    exit 1
fi
stray=$(printf '%s\n' "$commands" | grep -E -e '/(tests|bench|fuzz)/' -e 'gtest|gmock|benchmark' | head -5)
if [ -n "$stray" ]; then
    echo "the program's target builds more than the program:" >&2
    printf '%s\n' "$stray" >&2
    exit 1
fi
