#!/bin/sh
# How `zarnoth simulate` scales with the size of the armies: for each size N it plays N
# against N on one core for a fixed number of game seconds and prints, as a markdown table,
# the speed (game seconds per wall second and per CPU second of the battle's thread), the CPU
# cost per game second, the CPU cost per unit and game second, the growth exponent of the
# CPU cost from the size before (cost ~ units^k), the dead on the field and the peak memory
# of the run. With several binaries (say, before and
# after a change) every size is played by each in turn, so that they share the same
# conditions; one table per binary follows.
#
# Usage: bench/simulate/scaling.sh [path/to/zarnoth ...]   (default: build/zarnoth)
# Environment: MAP (default hangar), SECONDS_CAP (game seconds, default 20), CPU (default 2),
#              SIZES (default "10 50 100 250 500 1000"), SEED (default 1).
# Needs /usr/bin/time (Debian package `time`), taskset and python3.
set -eu
[ $# -eq 0 ] && set -- build/zarnoth
map=${MAP:-hangar}
cap=${SECONDS_CAP:-20}
cpu=${CPU:-2}
sizes=${SIZES:-10 50 100 250 500 1000}
seed=${SEED:-1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run BINARY N OUT: plays N against N for the cap; writes OUT.json and OUT.time.
run() {
    a=$(($2 / 2))
    b=$(($2 - a))
    /usr/bin/time -f '%M %e' -o "$3.time" taskset -c "$cpu" "$1" simulate \
        --map "$map" --seed "$seed" --max-seconds "$cap" --log-level off \
        --ally "fox/wolf*$a,deer/crow*$b" --enemy "boar/snake*$a,goat/goose*$b" >"$3.json"
}

i=0
for n in $sizes; do
    i=0
    for zarnoth in "$@"; do
        run "$zarnoth" "$n" "$tmp/$i-$n"
        i=$((i + 1))
    done
done

echo "map $map, $cap game s per run, seed $seed, core $cpu, $(date -u '+%Y-%m-%d %H:%M UTC')"
i=0
for zarnoth in "$@"; do
    echo
    echo "### $zarnoth"
    echo
    python3 - "$tmp/$i" $sizes <<'EOF'
import json, math, sys
prefix, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
print("| size | units | x real time, wall | x real time, CPU | CPU ms / game s | CPU us / unit / game s | growth exponent | dead | peak MB |")
print("|---|---|---|---|---|---|---|---|---|")
before = None
for n in sizes:
    r = json.load(open("%s-%d.json" % (prefix, n)))
    rss_kb, _ = open("%s-%d.time" % (prefix, n)).read().split()
    g, w, c = r["gameSeconds"], r["wallSeconds"], r.get("cpuSeconds", r["wallSeconds"])
    cost = 1000 * c / g
    units = 2 * n
    k = "" if before is None else "%.2f" % (math.log(cost / before[1]) / math.log(units / before[0]))
    before = (units, cost)
    dead = r["kills"]["ally"] + r["kills"]["enemy"]
    print("| %dv%d | %d | %.2f | %.2f | %.1f | %.1f | %s | %d | %.0f |" % (
        n, n, units, g / w, g / c, cost, 1000 * cost / units, k, dead, int(rss_kb) / 1024))
EOF
    i=$((i + 1))
done
