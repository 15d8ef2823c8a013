#!/usr/bin/env bash
# Writes tools/wheels/SIZES.txt: every wheel formula table of the shipped range beside its lower bound (Schönheim's
# for X = Y, the counting bound otherwise), and the tables left out for needing more than 2,000 tickets.
#   tools/wheels/sizes.sh WHEELGEN
set -euo pipefail
gen=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../../data/wheels
names=$(for k in 3 4 5 6 7; do for v in $(seq $((k + 1)) 35); do for x in $(seq 2 "$k"); do for y in $(seq 2 "$x"); do
    printf '0%d-%02d-%d-%d\n' "$k" "$v" "$x" "$y"; done; done; done; done)
# shellcheck disable=SC2086
"$gen" --bound "$data" $names | awk -v data="$data" '
function lines(f,   n, l) { n = 0; while ((getline l < f) > 0) n++; close(f); return n }
{
    name = $1; bound = $2; f = data "/" name ".txt"
    if ((getline dummy < f) >= 0) { close(f); size = lines(f) } else size = 0
    split(name, p, "-"); k = p[1] + 0; v = p[2] + 0
    kind = (p[3] == p[4]) ? "Schoenheim" : "counting"
    if (size > 0) {
        row[++n] = sprintf("%-10s %6d %6d %6.2f  %s", name, size, bound, size / bound, kind)
        if ((k == 5 || k == 6) && v <= 20) { sum56 += size / bound; n56++; if (size / bound > max56) { max56 = size / bound; maxname = name }
            ks = k " " kind; n5[ks]++; r5[ks] += size / bound; t5[ks] += size; b5[ks] += bound; if (size == bound) e5[ks]++ }
        sumall += size / bound; nall++
        if (size == bound) exact++
    } else left[++m] = sprintf("%-10s bound %d", name, bound)
}
END {
    print "Wheel formula tables: size (tickets) beside the lower bound, and their ratio."
    print "Bound: the Schoenheim bound of C(NN, k, X) where X = Y; the counting bound ceil(C(NN, X) / sets one ticket covers)"
    print "otherwise. Made by tools/wheels/sizes.sh from data/wheels/."
    print ""
    printf "tables shipped: %d, at their bound: %d, mean ratio %.3f\n", nall, exact, sumall / nall
    printf "k = 5 and 6 with NN <= 20: %d tables, mean ratio %.3f, largest %.2f (%s)\n", n56, sum56 / n56, max56, maxname
    split("5 Schoenheim|5 counting|6 Schoenheim|6 counting", order, "|")
    for (i = 1; i <= 4; i++) { ks = order[i]
        printf "  k = %s bound: %3d tables, mean ratio %.3f, %d at the bound, %d tickets in all against %d\n",
            ks, n5[ks], r5[ks] / n5[ks], e5[ks], t5[ks], b5[ks] }
    print ""
    printf "%-10s %6s %6s %6s  %s\n", "table", "size", "bound", "ratio", "bound kind"
    for (i = 1; i <= n; i++) print row[i]
    print ""
    printf "Left out (more than 2,000 tickets needed or found): %d tables\n", m
    for (i = 1; i <= m; i++) print left[i]
}' > "$here/SIZES.txt"
head -6 "$here/SIZES.txt"
