#!/usr/bin/env python3
"""Battle statistics of `zarnoth simulate` over many seeds: for a set of matchups, the share
of battles each side wins, the median battle length in game seconds and the mean kills of
each side. With several binaries (say, before and after a change) each plays the same
battles, and a markdown table per matchup compares them.

Usage: bench/simulate/battle_stats.py [--seeds N] [--jobs J] [--cpus LIST] ZARNOTH [ZARNOTH ...]
Each battle runs on one core of LIST (default "2"), J at a time (default: one per core).
"""
import argparse
import json
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

MATCHUPS = [
    ("mixed 10 v 10, hangar", "hangar", "fox/wolf*5,deer/crow*5", "boar/snake*5,goat/goose*5"),
    ("wolf 8 v boar 8, desert", "desert", "wolf*8", "boar*8"),
    ("fox 8 v goat 8, forrest", "forrest", "fox*8", "goat*8"),
    ("deer/crow 8 v goose/snake 8, ring", "ring", "deer/crow*8", "goose/snake*8"),
    ("panther 6 v elephant 4, castle", "castle", "panther*6", "elephant*4"),
]


def play(binary, cpu, matchup, seed):
    _, map_name, ally, enemy = matchup
    out = subprocess.run(
        ["taskset", "-c", str(cpu), binary, "simulate", "--map", map_name, "--ally", ally,
         "--enemy", enemy, "--seed", str(seed), "--max-seconds", "300", "--log-level", "off"],
        capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", type=int, default=30)
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--cpus", default="2")
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    cpus = [int(c) for c in args.cpus.split(",")]
    jobs = args.jobs or len(cpus)
    work = [(b, m, s) for b in args.binaries for m in range(len(MATCHUPS))
            for s in range(1, args.seeds + 1)]
    results = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(play, b, cpus[i % len(cpus)], MATCHUPS[m], s): (b, m, s)
                   for i, (b, m, s) in enumerate(work)}
        for future, key in futures.items():
            results[key] = future.result()
    print("%d seeds per matchup and binary, 300 game s cap" % args.seeds)
    for m, matchup in enumerate(MATCHUPS):
        print()
        print("### " + matchup[0])
        print()
        print("| binary | ally wins | enemy wins | timeouts | median length (game s) "
              "| mean kills by ally | mean kills by enemy |")
        print("|---|---|---|---|---|---|---|")
        for b in args.binaries:
            rs = [results[(b, m, s)] for s in range(1, args.seeds + 1)]
            n = len(rs)
            share = lambda w: 100.0 * sum(r["winner"] == w for r in rs) / n
            print("| %s | %.0f %% | %.0f %% | %.0f %% | %.1f | %.1f | %.1f |" % (
                b, share("ally"), share("enemy"), share("timeout"),
                statistics.median(r["gameSeconds"] for r in rs),
                statistics.mean(r["kills"]["ally"] for r in rs),
                statistics.mean(r["kills"]["enemy"] for r in rs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
