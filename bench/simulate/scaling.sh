#!/bin/sh
# How `zarnoth simulate` scales with the size of the armies: for each size N it plays N
# against N on one core, twice (to half the game time and to the whole of it), and prints
# the speed over each half, the cost per game second and per unit, the dead on the field
# (ragdolls stay) and the peak memory of the whole run.
#
# Usage: bench/simulate/scaling.sh [path/to/zarnoth]   (default: build-bench/zarnoth)
# Environment: MAP (default hangar), SECONDS_CAP (game seconds, default 30), CPU (default 2),
#              SIZES (default "10 50 100 250"), SEED (default 1).
# Needs /usr/bin/time (Debian package `time`), taskset and python3.
set -eu
zarnoth=${1:-build-bench/zarnoth}
map=${MAP:-hangar}
cap=${SECONDS_CAP:-30}
cpu=${CPU:-2}
sizes=${SIZES:-10 50 100 250}
seed=${SEED:-1}
half_cap=$(python3 -c "print($cap / 2)")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run N CAP: plays N against N for CAP game seconds; writes $tmp/json and $tmp/time.
run() {
    a=$(($1 / 2))
    b=$(($1 - a))
    /usr/bin/time -f '%M %e' -o "$tmp/time" taskset -c "$cpu" "$zarnoth" simulate \
        --map "$map" --seed "$seed" --max-seconds "$2" \
        --ally "fox/wolf*$a,deer/crow*$b" --enemy "boar/snake*$a,goat/goose*$b" >"$tmp/json"
}

echo "map $map, $cap game s, seed $seed, core $cpu"
printf '%-9s %7s %9s %9s %9s %9s %11s %9s %8s\n' \
    size units "speed 1st" "speed 2nd" "speed all" "ms/game s" "us/unit-gs" "dead" "peak MB"
for n in $sizes; do
    run "$n" "$half_cap"
    cp "$tmp/json" "$tmp/half.json"
    run "$n" "$cap"
    python3 - "$n" "$tmp/half.json" "$tmp/json" "$tmp/time" <<'EOF'
import json, sys
n = int(sys.argv[1])
half = json.load(open(sys.argv[2]))
full = json.load(open(sys.argv[3]))
rss_kb, _ = open(sys.argv[4]).read().split()
def dead(r):
    return r["kills"]["ally"] + r["kills"]["enemy"]
g1, w1 = half["gameSeconds"], half["wallSeconds"]
g, w = full["gameSeconds"], full["wallSeconds"]
second = (g - g1) / (w - w1) if w > w1 else float("nan")
ms_per_gs = 1000 * w / g
print("%-9s %7d %9.2f %9.2f %9.2f %9.1f %11.1f %4d/%-4d %8.1f" % (
    "%dv%d" % (n, n), 2 * n, g1 / w1, second, g / w, ms_per_gs,
    1e6 * w / g / (2 * n), dead(half), dead(full), int(rss_kb) / 1024))
EOF
done
