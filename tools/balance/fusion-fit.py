#!/usr/bin/env python3
"""Fits the fusions' strength for tools/balance/species-rule.py from the round robins of
`zarnoth balance --sections fusions`, each with the species.json it was played with.

    tools/balance/fusion-fit.py REPORT/balance.json SPECIES.json [REPORT2/balance.json SPECIES2.json ...]

The logit of each fusion's round robin win rate is fitted, by least squares with a small
ridge on the species' own terms, as LIFE_DAMAGE x log(life x damage a hit) - WEIGHT x
log(weight) + SPEED x log(the body's moveSpeed) + TURN x log(the body's rotateSpeed) + REACH x
the head's attackRadius + each species' worth as a body and as a head + one constant per
report. Prints the constants and the ROLE table to paste into species-rule.py. Reports played
with different splits of life pin the species' terms down best.
"""
import json
import math
import sys

ELEMENTS = ["fire", "water", "air", "rock"]
RIDGE = 3.0


def hit(base):
    return sum(max(3, base + r) for r in range(-3, 3)) / 6


def solve(a, b):
    """x with a x = b, by Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c and m[r][c]:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def features(species, a, b, run, runs, index):
    """The fitted terms of the fusion with a's body and b's head, in report `run`."""
    body, head = species[a]["body"], species[b]["head"]
    life = body["partlife"] + head["partlife"]
    damage = sum(hit((species[a]["head"]["powerAgainst"][e] + head["powerAgainst"][e]) // 2)
                 for e in ELEMENTS) / 4
    w = int(0.65 * body["mass"]) + int(0.35 * species[b]["body"]["mass"])
    x = [math.log(life * damage), math.log(w), math.log(body["moveSpeed"]),
         math.log(body["rotateSpeed"]), head["attackRadius"]]
    x += [1.0 if r == run else 0.0 for r in range(runs)]
    roles = [0.0] * (2 * len(index))
    roles[index[a]] = roles[len(index) + index[b]] = 1.0
    return x + roles


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    runs = len(args) // 2
    rows, wins, names = [], [], None
    for run in range(runs):
        try:
            fusions = json.load(open(args[2 * run], encoding="utf-8"))["fusions"]
            species = {r["nameID"]: r for r in json.load(open(args[2 * run + 1], encoding="utf-8"))["species"]}
            names = names or list(species)
            index = {s: i for i, s in enumerate(names)}
            for f in fusions:
                a, b = f["fusion"].split("/")
                rows.append(features(species, a, b, run, runs, index))
                p = min(max(float(f["roundRobin"]), 0.02), 0.98)
                wins.append(math.log(p / (1 - p)))
        except (OSError, ValueError, KeyError, TypeError) as e:
            sys.exit(f"cannot read {args[2 * run]} with {args[2 * run + 1]}: {e!r}")
    if not rows:
        sys.exit("no fusions in the reports")
    n = len(rows[0])
    first_role = 5 + runs
    normal = [[sum(r[i] * r[j] for r in rows) + (RIDGE if i == j and i >= first_role else 0.0)
               for j in range(n)] for i in range(n)]
    c = solve(normal, [sum(r[i] * y for r, y in zip(rows, wins)) for i in range(n)])
    print(f"LIFE_DAMAGE, WEIGHT, SPEED, TURN, REACH = {c[0]:.2f}, {-c[1]:.2f}, {c[2]:.2f}, {c[3]:.2f}, {c[4]:.2f}")
    print("ROLE = {")
    for i, s in enumerate(names):
        print(f'    "{s}": ({c[first_role + i]:.2f}, {c[first_role + len(names) + i]:.2f}),')
    print("}")


main()
