#!/usr/bin/env python3
"""Places the campaign's days and sizes the random missions from a strength curve.

A day's strength is its enemy life over the mean life of the balance report's reference
armies on that day (the "strength" column of `zarnoth balance`). The curve
(tools/balance/campaign-curve.json) gives the strength each day should have; this script
scales the units of every day after the fixed first days until their life matches it,
keeping each day's species, waves and formations, and writes the random missions' life
tables from the missions' own strength curve.

    zarnoth balance --sections campaign,missions --jobs 3 --out /tmp/days
    tools/balance/campaign-days.py --report /tmp/days/balance.json

With --feedback the measured wins move each day: a day on which a reference player wins
more often than the curve's band allows grows, one on which a player wins less shrinks
(towards the goal, for the middle of the four), a day inside the band stays, and no day
rises above the one before it by more than the curve's largest step. The random missions
move the same way by their measured wins at each progress. Rerun after battles change (species,
attacks, maps): play the report, run with --feedback, play again until it holds.
"""

import argparse
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PLAYERS = ("fire", "water", "air", "rock")
UNIT = re.compile(r"^([A-Za-z]+)(?:/([A-Za-z]+))?(?:\*(\d+))?$")
MAX_UNITS_PER_WAVE = 60


def fail(message):
    sys.exit("campaign-days: " + message)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        fail(f"cannot read {path}: {error}")


def along(points, x):
    """The curve through `points` ([[x, y], ...], x rising) at x, flat beyond its ends."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


class Catalogue:
    def __init__(self, species_file):
        self.rows = {row["nameID"]: row for row in read_json(species_file)["species"]}

    def life(self, body, head):
        for name in (body, head):
            if name not in self.rows:
                fail(f"unknown species {name!r}")
        total = self.rows[body]["body"]["partlife"] + self.rows[head]["head"]["partlife"]
        return total // 2 if body == head else total


def parse_unit(text):
    match = UNIT.match(text)
    if not match:
        fail(f"cannot read the unit {text!r}")
    body, head, count = match.groups()
    return [body, head or body, int(count or 1)]


def unit_text(body, head, count):
    name = body if body == head else f"{body}/{head}"
    return name if count == 1 else f"{name}*{count}"


def day_life(catalogue, waves):
    return sum(catalogue.life(b, h) * n for wave in waves for b, h, n in wave)


def scale_day(catalogue, waves, target, tolerance, ceiling):
    """Counts near the day's own proportions whose life is nearest `target`, never above
    `ceiling`."""
    current = day_life(catalogue, waves)
    if current <= 0 or (abs(current - target) <= tolerance * target and current <= ceiling):
        return waves
    factor = target / current
    ideal = [[n * factor for _, _, n in wave] for wave in waves]
    counts = [[max(0, round(x)) for x in wave] for wave in ideal]
    for w, wave in enumerate(counts):
        if not any(wave):
            wave[max(range(len(wave)), key=lambda i: ideal[w][i])] = 1
    lives = [[catalogue.life(b, h) for b, h, _ in wave] for wave in waves]

    def total():
        return sum(l * n for lw, cw in zip(lives, counts) for l, n in zip(lw, cw))

    # One unit more or less at a time, the move that brings the life nearest the target,
    # among moves that keep every wave and stay close to the day's proportions.
    while abs(total() - target) > tolerance * target or total() > ceiling:
        gap = target - total() if total() <= ceiling else ceiling - total()
        best = None
        for w, wave in enumerate(counts):
            for i, n in enumerate(wave):
                step = 1 if gap > 0 else -1
                if step < 0 and (n == 0 or sum(wave) == 1):
                    continue
                if step > 0 and (sum(wave) >= MAX_UNITS_PER_WAVE or
                                 total() + lives[w][i] > ceiling):
                    continue
                miss = abs(gap - step * lives[w][i])
                drift = abs(n + step - ideal[w][i])
                key = (miss, drift)
                if best is None or key < best[0]:
                    best = (key, w, i, step)
        if best is None or (best[0][0] >= abs(gap) and total() <= ceiling):
            break
        _, w, i, step = best
        counts[w][i] += step
    return [
        [[b, h, n] for (b, h, _), n in zip(wave, cw) if n > 0] for wave, cw in zip(waves, counts)
    ]


def report_rows(report):
    numbers = report.get("numbers", report)
    days = {row["day"]: row for row in numbers.get("campaign", [])}
    if not days or any("armyLife" not in row for row in days.values()):
        fail("the report holds no campaign days with their army life: "
             "play `zarnoth balance --sections campaign,missions`")
    return days, numbers.get("missions", [])


def in_band(curve, won):
    low, high = curve["band"]
    return low <= won <= high


def centre_win(row):
    wins = [row[p] for p in PLAYERS if p in row]
    return (min(wins) + max(wins)) / 2 if wins else None


def plan_days(curve, days, feedback):
    """The strength each day should have, by day."""
    fixed = curve["fixedDays"]
    goal = curve["goal"]
    gain = curve["gain"]
    targets = {}
    for day in sorted(days):
        row = days[day]
        if day <= fixed:
            target = row["strength"]
        elif feedback and centre_win(row) is not None:
            wins = [row[p] for p in PLAYERS if p in row]
            target = row["strength"]
            if not in_band(curve, min(wins)) or not in_band(curve, max(wins)):
                target *= math.exp(gain * (centre_win(row) - goal))
        else:
            target = along(curve["strength"], day)
        targets[day] = target
    return targets


def plan_missions(curve, days, missions, campaign, feedback):
    """Each random mission's life table, by its text id."""
    goal = curve["goal"]
    gain = curve["missionGain"]
    tables = {}
    for mission in campaign.get("randomMissions", []):
        name = mission.get("nameID", "")
        measured = {row["progress"]: row for row in missions if row["mission"] == name}
        points = []
        for progress in curve["missionProgress"]:
            if progress < mission["day"] or progress not in days:
                continue
            if feedback and progress in measured:
                row = measured[progress]
                # The budget the report played (the table in force when it was made).
                life = row.get("budget") or along(mission.get("life") or [[1, row["life"]]],
                                                  progress)
                if not in_band(curve, row["won"]):
                    life *= math.exp(gain * (row["won"] - goal))
            else:
                life = along(curve["missionStrength"], progress) * days[progress]["armyLife"]
            points.append([progress, max(1, round(life))])
        tables[name] = points
    return tables


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--report", required=True, help="balance.json of `zarnoth balance`")
    parser.add_argument("--campaign", default=ROOT / "content" / "campaign.json")
    parser.add_argument("--species", default=ROOT / "content" / "species.json")
    parser.add_argument("--curve", default=ROOT / "tools" / "balance" / "campaign-curve.json")
    parser.add_argument("--feedback", action="store_true",
                        help="move each day and mission by its measured wins")
    parser.add_argument("--dry-run", action="store_true", help="print, write nothing")
    args = parser.parse_args()

    curve = read_json(args.curve)
    catalogue = Catalogue(args.species)
    campaign = read_json(args.campaign)
    days, missions = report_rows(read_json(args.report))
    targets = plan_days(curve, days, args.feedback)

    # Each day after the fixed ones rises at most `maxStep` above the strength the day
    # before it ends with.
    print("day  army life  enemy life  strength  target")
    previous = None
    for entry in campaign["days"]:
        day = entry["day"]
        if not entry.get("waves") or day not in targets:
            continue
        army = days[day]["armyLife"]
        waves = [[parse_unit(u) for u in wave["units"]] for wave in entry["waves"]]
        before = day_life(catalogue, waves)
        target = targets[day]
        if day > curve["fixedDays"]:
            ceiling = math.inf if previous is None else previous + curve["maxStep"]
            target = min(target, ceiling)
            waves = scale_day(catalogue, waves, target * army, curve["tolerance"],
                              ceiling * army)
            for wave, units in zip(entry["waves"], waves):
                wave["units"] = [unit_text(*u) for u in units]
        after = day_life(catalogue, waves)
        previous = after / army
        print(f"{day:3}  {army:9.0f}  {before:5} -> {after:5}  {previous:8.2f}  {target:6.2f}")

    tables = plan_missions(curve, days, missions, campaign, args.feedback)
    for mission in campaign.get("randomMissions", []):
        table = tables[mission.get("nameID", "")]
        if table:
            mission["life"] = table
        print("mission", mission.get("nameID") or "every species", mission.get("life"))

    if not args.dry_run:
        write_campaign(args.campaign, campaign)


def write_campaign(path, campaign):
    """The campaign file in its own layout: one line a cut-scene, a wave, a mission."""
    lines = ["{", '  "cutscenes": [']
    cuts = [json.dumps(c) for c in campaign["cutscenes"]]
    lines += ["    " + c + ("," if i + 1 < len(cuts) else "") for i, c in enumerate(cuts)]
    lines += ["  ],", '  "days": [']
    for d, day in enumerate(campaign["days"]):
        head = {k: v for k, v in day.items() if k != "waves"}
        text = "    " + json.dumps(head)[:-1] + ","
        waves = day.get("waves", [])
        if not waves:
            lines.append(text + ' "waves": []}' + ("," if d + 1 < len(campaign["days"]) else ""))
            continue
        lines.append(text)
        lines.append('      "waves": [')
        for w, wave in enumerate(waves):
            lines.append("        " + json.dumps(wave) + ("," if w + 1 < len(waves) else ""))
        lines.append("      ]}" + ("," if d + 1 < len(campaign["days"]) else ""))
    lines += ["  ],", '  "randomMissions": [']
    missions = campaign.get("randomMissions", [])
    lines += ["    " + json.dumps(m) + ("," if i + 1 < len(missions) else "")
              for i, m in enumerate(missions)]
    lines += ["  ]", "}"]
    Path(path).write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
