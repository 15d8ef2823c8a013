#!/usr/bin/env bash
# Runs the wheel search over the shipped set of tables, a few processes at a time, improving the files of
# data/wheels/ in place (a table is rewritten only when the search finds a smaller one).
#   tools/wheels/generate.sh WHEELGEN [SECONDS] [JOBS] [FILTER]
# WHEELGEN is the built tools/wheels/wheelgen; SECONDS the budget of each table (default 5); JOBS the parallel
# processes (default 4); FILTER an extended regular expression the names must match (default: all), e.g.
# '^0[56]-(0[6-9]|1[0-9]|20)-' for pick counts 5 and 6 with up to 20 numbers.
set -euo pipefail
gen=$1
seconds=${2:-5}
jobs=${3:-4}
filter=${4:-.}
dir=$(cd "$(dirname "$0")/../../data/wheels" && pwd)
for k in 3 4 5 6 7; do
    for v in $(seq $((k + 1)) 35); do
        for x in $(seq 2 "$k"); do
            for y in $(seq 2 "$x"); do
                printf '0%d-%02d-%d-%d\n' "$k" "$v" "$x" "$y"
            done
        done
    done
done | grep -E -- "$filter" | xargs -P "$jobs" -n 1 "$gen" --seconds "$seconds" "$dir"
