#!/bin/sh
# Times `zarnoth simulate` for 10 against 10 and 50 against 50 units on the desert map
# and prints the winner, game seconds, wall seconds of the fight and the speed.
# Usage: bench/simulate/simulate_speed.sh [path/to/zarnoth] (default: build/zarnoth)
set -eu
zarnoth=${1:-build/zarnoth}
for n in 10 50; do
    half=$((n / 2))
    rest=$((n - half))
    start=$(date +%s.%N)
    json=$("$zarnoth" simulate --map desert --seed 1 \
        --ally "fox/wolf*$half,deer/crow*$rest" --enemy "boar/snake*$half,goat/goose*$rest")
    end=$(date +%s.%N)
    printf '%sv%s: ' "$n" "$n"
    printf '%s' "$json" | python3 -c '
import json, sys
r = json.load(sys.stdin)
print("winner %s, %.1f game s, fight %.2f wall s, speed %.0fx" %
      (r["winner"], r["gameSeconds"], r["wallSeconds"], r["speed"]), end="")'
    echo ", whole run $(echo "$end - $start" | bc) s"
done
