#!/usr/bin/env python3
"""Writes each species' part lives and head powers into content/species.json from its
weight and rarity (docs/species-design.md, "Strength from weight"), times the species'
own correction below, which the species matrix of `zarnoth balance` measured, and splits
each species' life between its body and its head by what the fusions measured
("Body and head").

    tools/balance/species-rule.py [content/species.json]

A species that lands its blows more or less often than the rule's pace (its "moves": its
attack family and interval) hits for less or more, by `hit_rate_factor`, so its damage a
second stays; a breath and a swing, which hurt everyone in their shape, hit each for a
share of it by `shared_blow_factor`. Masses, speeds, reach, paces, rigs and everything else in the file stay as
they are.
"""
import json
import math
import re
import sys

# A pure unit's strength, life x damage a hit, is K x weight^GAMMA x (1 + RARITY x (rarity - 3)):
# an army of n units of a kind fights like n^2 of them one on one only in part, so per kg
# strength balances where it grows with weight^1.46 (fitted on the matrix).
K, GAMMA, RARITY = 2.6, 1.46, 0.05
# The mean damage a pure unit deals a hit: 4 at 10 kg, 10 at 150 kg.
DAMAGE_AT_10, DAMAGE_EXPONENT = 4.0, 0.35

# Each species' strength against the rule, from the matrix.
CORRECTION = {
    "deer": 0.79,
    "crow": 0.82,
    "crocodile": 1.62,
    "ant": 1.53,
    "fox": 0.97,
    "horse": 1.24,
    "goat": 1.11,
    "snake": 0.93,
    "goose": 0.94,
    "panther": 0.61,
    "velociraptor": 0.56,
    "flamingo": 1.09,
    "coyote": 0.79,
    "phoenix": 1.14,
    "penguin": 0.94,
    "crab": 1.26,
    "dragon": 0.55,
    "chicken": 1.37,
    "barnOwl": 0.75,
    "condor": 1.63,
    "giraffe": 0.58,
    "seagull": 1.10,
    "alpaca": 0.76,
    "hummingbird": 0.59,
    "elephant": 0.60,
    "elk": 0.85,
    "boar": 1.38,
    "wolf": 1.05,
    "pteranodon": 1.26,
    "camel": 1.05,
    "possum": 1.89,
    "kangoroo": 0.55,
    "koala": 1.65,
    "tasmanian": 0.94,
    "shark": 1.60,
}

# Where a species' strength lies more in its life than in its bite: its damage a hit against
# the rule's (its life grows to keep the strength).
DAMAGE = {
    "elephant": 0.6,
}

# A fused unit's strength, fitted on the round robin of fusions at 250 kg: the logit of its win
# rate is LIFE_DAMAGE x log(life x damage a hit) - WEIGHT x log(weight) + SPEED x log(the body's
# moveSpeed) + TURN x log(the body's rotateSpeed) + REACH x the head's attackRadius + what the
# species is worth as a body and as a head beyond these (ROLE); tools/balance/fusion-fit.py fits
# them on reports played with different splits.
LIFE_DAMAGE, WEIGHT, SPEED, TURN, REACH = 2.24, 3.39, 0.21, 1.92, 3.01
# Each species' worth as a body and as a head, in the logit of the fusions' win rates: a wide
# body (wings, a shell) is bitten from further and by more at once, a small one slips between.
ROLE = {
    "deer": (0.22, 0.19),
    "crow": (0.45, 0.02),
    "crocodile": (-0.39, -0.08),
    "ant": (-0.08, -0.31),
    "fox": (0.03, 0.16),
    "horse": (0.36, 0.20),
    "goat": (0.28, -0.27),
    "snake": (-0.38, -0.25),
    "goose": (0.05, -0.13),
    "panther": (-0.52, -0.21),
    "velociraptor": (-0.22, -0.08),
    "flamingo": (0.32, 0.06),
    "coyote": (-0.19, 0.00),
    "phoenix": (-0.18, 0.40),
    "penguin": (0.37, 0.21),
    "crab": (-1.00, 0.36),
    "dragon": (-1.24, -0.53),
    "chicken": (0.58, -0.12),
    "barnOwl": (0.19, -0.10),
    "condor": (0.08, 0.29),
    "giraffe": (0.50, 0.09),
    "seagull": (-0.57, 0.02),
    "alpaca": (0.08, 0.19),
    "hummingbird": (1.21, 0.09),
    "elephant": (-0.10, -0.25),
    "elk": (-0.39, -0.21),
    "boar": (0.64, -0.30),
    "wolf": (0.09, 0.10),
    "pteranodon": (-1.20, 0.14),
    "camel": (0.27, 0.18),
    "possum": (0.13, -0.32),
    "kangoroo": (-0.40, 0.16),
    "koala": (0.68, -0.17),
    "tasmanian": (-0.12, -0.01),
    "shark": (0.44, 0.45),
}
# The head's share of a species' two-part life lies in HEAD_SHARE, in steps of 0.01; a species'
# life may move by at most LIFE_SCALE for its fusions' sake, at a cost of PURE_COST x log(scale)^2
# against the fusions' squared errors in log life (the pure matrix wants it at 1).
HEAD_SHARE = (0.03, 0.80)
LIFE_SCALE = (0.90, 1.10)
PURE_COST = 150.0
# The most life a part may carry (the catalogue refuses more than 1000).
MAX_PART_LIFE = 980

ELEMENTS = ["fire", "water", "air", "rock"]
BEATS = {"fire": "air", "air": "rock", "rock": "water", "water": "fire"}


# Blows a pure unit of each species lands a second at its own pace and family, over the blows
# it landed when every species bit once every 0.9 s, measured on the species matrix (its
# damage a second over its mean damage a hit, against the same matrix played with every
# species at that old pace): the rule's damage a second holds when a hit takes this much less.
# A quick attacker lands more often (the ant 1.72), a breath from far less often (the dragon
# 0.60), a wide swipe or swing more often than its pace alone says.
LANDED = {
    "deer": 0.98,
    "crow": 1.37,
    "crocodile": 0.99,
    "ant": 1.72,
    "fox": 1.09,
    "horse": 0.97,
    "goat": 1.00,
    "snake": 1.16,
    "goose": 1.32,
    "panther": 1.22,
    "velociraptor": 1.18,
    "flamingo": 1.23,
    "coyote": 1.01,
    "phoenix": 0.72,
    "penguin": 1.19,
    "crab": 1.40,
    "dragon": 0.60,
    "chicken": 1.47,
    "barnOwl": 1.60,
    "condor": 1.19,
    "giraffe": 1.09,
    "seagull": 1.35,
    "alpaca": 0.96,
    "hummingbird": 1.42,
    "elephant": 1.16,
    "elk": 0.80,
    "boar": 1.03,
    "wolf": 1.04,
    "pteranodon": 1.23,
    "camel": 0.85,
    "possum": 1.34,
    "kangoroo": 0.81,
    "koala": 1.64,
    "tasmanian": 1.24,
    "shark": 0.94,
}


# Only part of it: a blow's worth is not its damage alone (a light unit's extra blows fall
# on a victim that a heavy blow would have killed already), and the matrix at equal weight
# holds best at this share.
LANDED_WEIGHT = 0.8


def hit_rate_factor(row):
    """How much more a hit of this species must take than a hit of the rule, so that its
    damage a second stays where the rule puts it."""
    return LANDED.get(row["nameID"], 1.0) ** -LANDED_WEIGHT


# A breath and a swing hurt everyone in their shape at once: each of their victims takes this
# share of a blow of the rule, so that the blow's worth in a crowd stays near one blow's.
# The life stays that of the rule's full blow.
SHARED_BLOW = {"breath": 0.8, "swing": 0.8}


def shared_blow_factor(row):
    """The share of a blow of the rule that each victim of this species' blow takes."""
    return SHARED_BLOW.get(row.get("moves", {}).get("family"), 1.0)


def weight(mass, head_mass=None):
    return int(0.65 * mass) + int(0.35 * (mass if head_mass is None else head_mass))


def hit(base):
    """The mean damage of a hit whose base is `base` (the base -3..+2, never below 3)."""
    return sum(max(3, base + r) for r in range(-3, 3)) / 6


def powers(element, base):
    """The head's powers around its base: +8 against the element its own beats, 0 against
    the neutral one, -3 against its own, -6 against the one that beats it."""
    beaten_by = next(e for e, b in BEATS.items() if b == element)
    out = {}
    for e in ELEMENTS:
        offset = 8 if e == BEATS[element] else -3 if e == element else -6 if e == beaten_by else 0
        out[e] = max(1, min(35, base + offset))
    return out


def head_for(element, damage):
    """The smallest base whose mean damage as a pure unit (half the power) over the four
    elements reaches `damage`."""
    for base in range(7, 28):
        p = powers(element, base)
        if sum(hit(p[e] // 2) for e in ELEMENTS) / 4 >= damage:
            return p
    return powers(element, 27)


def split(rows):
    """Each species' head share and life scale: the ones with which every fusion of two species
    has, as near as they allow, the life its weight, body, head and damage ask for."""
    names = list(rows)
    asked = {}
    for a in names:
        body, role_a = rows[a]["body"], ROLE[a][0]
        for b in names:
            if a == b:
                continue
            damage = (sum(hit((rows[a]["power"][e] + rows[b]["power"][e]) // 2) for e in ELEMENTS) / 4
                      / rows[b]["rate"])
            worth = (SPEED * math.log(body["moveSpeed"]) + TURN * math.log(body["rotateSpeed"]) + role_a
                     + REACH * rows[b]["head"]["attackRadius"] + ROLE[b][1])
            w = weight(body["mass"], rows[b]["body"]["mass"])
            asked[a, b] = (WEIGHT * math.log(w) - worth) / LIFE_DAMAGE - math.log(damage)
    share = {s: 0.35 for s in names}
    scale = {s: 1.0 for s in names}

    def life(a, b):
        return 2 * rows[a]["life"] * scale[a] * (1 - share[a]) + 2 * rows[b]["life"] * scale[b] * share[b]

    def cost(s, level):
        e = sum((math.log(life(s, b)) - asked[s, b] - level) ** 2 for b in names if b != s)
        e += sum((math.log(life(a, s)) - asked[a, s] - level) ** 2 for a in names if a != s)
        return e + PURE_COST * math.log(scale[s]) ** 2

    def best(s, field, lo, hi):
        tried = []
        for step in range(round(lo * 100), round(hi * 100) + 1):
            field[s] = step / 100
            if 2 * rows[s]["life"] * scale[s] * (1 - share[s]) <= MAX_PART_LIFE:
                tried.append((cost(s, level), field[s]))
        field[s] = min(tried)[1]

    for _ in range(20):
        level = sum(math.log(life(a, b)) - v for (a, b), v in asked.items()) / len(asked)
        for s in names:
            best(s, share, *HEAD_SHARE)
            best(s, scale, *LIFE_SCALE)
    return share, scale


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "content/species.json"
    text = open(path, encoding="utf-8").read()
    species = json.loads(text)["species"]
    blocks = re.split(r'(?=\n      "animal": ")', text)
    assert len(blocks) == len(species) + 1
    rows = {}
    for row in species:
        w = weight(row["body"]["mass"])
        strength = K * w**GAMMA * (1 + RARITY * (row["rarity"] - 3))
        strength *= CORRECTION.get(row["nameID"], 1.0)
        rate = hit_rate_factor(row)
        shared = shared_blow_factor(row)
        power = head_for(row["body"]["animalType"],
                         shared * rate * DAMAGE.get(row["nameID"], 1.0) * DAMAGE_AT_10 * (w / 10) ** DAMAGE_EXPONENT)
        damage = sum(hit(power[e] // 2) for e in ELEMENTS) / 4 / rate / shared
        rows[row["nameID"]] = {"body": row["body"], "head": row["head"], "power": power,
                               "life": strength / damage, "weight": w, "rate": rate * shared}
    share, scale = split(rows)
    out = [blocks[0]]
    for row, block in zip(species, blocks[1:]):
        r = rows[row["nameID"]]
        both = 2 * round(r["life"] * scale[row["nameID"]])
        head = max(1, round(share[row["nameID"]] * both))
        lives = iter([both - head, head])
        block = re.sub(r'"partlife": \d+', lambda m: f'"partlife": {next(lives)}', block, count=2)
        block = re.sub(r'"powerAgainst": \{[^}]*\}',
                       '"powerAgainst": {' + ", ".join(f'"{e}": {r["power"][e]}' for e in ELEMENTS) + "}",
                       block, count=1)
        out.append(block)
        print(f"{row['nameID']:13s} {r['weight']:4d} kg  life {both // 2:4d} = {both - head:4d} body + "
              f"{head:3d} head  x{scale[row['nameID']]:.2f}  " + "/".join(str(r["power"][e]) for e in ELEMENTS))
    open(path, "w", encoding="utf-8").write("".join(out))


main()
