#!/usr/bin/env python3
"""Moves each species' correction in tools/balance/species-rule.py towards an even win per kg,
from the species matrix of a balance report, after a change to how battles are fought.

    tools/balance/species-refit.py REPORT.json [--damping D]

A species' logit of win per kg grows by about LIFE_DAMAGE x log(its strength) (the fit of
docs/species-design.md), so a species at win w has its correction multiplied by
exp(-D x logit(w) / LIFE_DAMAGE), at most a fifth either way in one go; D (default 0.7) keeps
a round from overshooting while the others move too. Then run species-rule.py to write the
file and play the matrix again.
"""
import json
import math
import re
import sys
from pathlib import Path

RULE = Path(__file__).with_name("species-rule.py")
LIFE_DAMAGE = 2.24
MOST = 1.2


def main():
    args = sys.argv[1:]
    damping = 0.7
    if "--damping" in args:
        i = args.index("--damping")
        try:
            damping = float(args[i + 1])
        except (IndexError, ValueError):
            sys.exit("species-refit: --damping needs a number")
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    try:
        report = json.loads(Path(args[0]).read_text(encoding="utf-8"))
        wins = {row["species"]: float(row["winPerKg"]) for row in report["species"]}
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"species-refit: {args[0]} is not a balance report with a species matrix ({e})")
    text = RULE.read_text(encoding="utf-8")
    block = re.search(r"CORRECTION = \{\n(.*?)\n\}", text, flags=re.S)
    if not block:
        sys.exit(f"species-refit: no CORRECTION table in {RULE}")
    lines = []
    for line in block.group(1).splitlines():
        m = re.match(r'\s*"(\w+)": ([0-9.]+),', line)
        if not m:
            sys.exit(f"species-refit: unreadable line in CORRECTION: {line!r}")
        name, old = m.group(1), float(m.group(2))
        w = min(max(wins.get(name, 0.5), 0.02), 0.98)
        factor = math.exp(-damping * math.log(w / (1 - w)) / LIFE_DAMAGE)
        factor = min(max(factor, 1 / MOST), MOST)
        new = old * factor
        lines.append(f'    "{name}": {new:.2f},')
        print(f"{name:13s} win per kg {w:5.1%}  correction {old:.2f} -> {new:.2f}")
    text = text[:block.start(1)] + "\n".join(lines) + text[block.end(1):]
    RULE.write_text(text, encoding="utf-8")


main()
