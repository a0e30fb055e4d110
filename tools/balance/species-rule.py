#!/usr/bin/env python3
"""Writes each species' part lives and head powers into content/species.json from its
weight and rarity (docs/species-design.md, "Strength from weight"), times the species'
own correction below, which the species matrix of `zarnoth balance` measured.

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
# Of a species' life, the body carries 1.3 and the head 0.7 (a pure unit has their mean),
# as a fused unit's weight takes 0.65 of its body and 0.35 of its head.
BODY_SHARE, HEAD_SHARE = 1.3, 0.7

# Each species' strength against the rule, from the matrix.
CORRECTION = {
    "deer": 0.79,
    "crow": 0.82,
    "crocodile": 1.62,
    "ant": 1.42,
    "fox": 0.90,
    "horse": 1.18,
    "goat": 1.07,
    "snake": 0.93,
    "goose": 0.85,
    "panther": 0.64,
    "velociraptor": 0.65,
    "flamingo": 1.01,
    "coyote": 0.79,
    "phoenix": 1.04,
    "penguin": 1.02,
    "crab": 1.28,
    "dragon": 0.74,
    "chicken": 1.22,
    "barnOwl": 0.87,
    "condor": 1.40,
    "giraffe": 0.72,
    "seagull": 1.16,
    "alpaca": 0.76,
    "hummingbird": 0.59,
    "elephant": 0.75,
    "elk": 0.90,
    "boar": 1.21,
    "wolf": 0.96,
    "pteranodon": 1.20,
    "camel": 1.22,
    "possum": 1.41,
    "kangoroo": 0.56,
    "koala": 1.77,
    "tasmanian": 0.90,
    "shark": 1.32,
}

# Where a species' strength lies more in its life than in its bite: its damage a hit against
# the rule's (its life grows to keep the strength).
DAMAGE = {
    "elephant": 0.6,
}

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


def weight(mass):
    return int(0.65 * mass) + int(0.35 * mass)


def hit(power):
    """The mean damage of a pure unit whose head has `power` against the target."""
    return sum(max(3, power // 2 + r) for r in range(-3, 3)) / 6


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
    """The smallest base whose mean damage over the four elements reaches `damage`."""
    for base in range(7, 28):
        p = powers(element, base)
        if sum(hit(p[e]) for e in ELEMENTS) / 4 >= damage:
            return p
    return powers(element, 27)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "content/species.json"
    text = open(path, encoding="utf-8").read()
    species = json.loads(text)["species"]
    blocks = re.split(r'(?=\n      "animal": ")', text)
    assert len(blocks) == len(species) + 1
    out = [blocks[0]]
    for row, block in zip(species, blocks[1:]):
        w = weight(row["body"]["mass"])
        element = row["body"]["animalType"]
        strength = K * w**GAMMA * (1 + RARITY * (row["rarity"] - 3))
        strength *= CORRECTION.get(row["nameID"], 1.0)
        rate = hit_rate_factor(row)
        shared = shared_blow_factor(row)
        power = head_for(element, shared * rate * DAMAGE.get(row["nameID"], 1.0) * DAMAGE_AT_10 * (w / 10) ** DAMAGE_EXPONENT)
        damage = sum(hit(power[e]) for e in ELEMENTS) / 4 / rate / shared
        life = strength / damage
        body, head = round(BODY_SHARE * life), max(1, round(HEAD_SHARE * life))
        lives = iter([body, head])
        block = re.sub(r'"partlife": \d+', lambda m: f'"partlife": {next(lives)}', block, count=2)
        block = re.sub(r'"powerAgainst": \{[^}]*\}',
                       '"powerAgainst": {' + ", ".join(f'"{e}": {power[e]}' for e in ELEMENTS) + "}",
                       block, count=1)
        out.append(block)
        print(f"{row['nameID']:13s} {w:4d} kg  life {(body + head) // 2:4d}  "
              + "/".join(str(power[e]) for e in ELEMENTS))
    open(path, "w", encoding="utf-8").write("".join(out))


main()
