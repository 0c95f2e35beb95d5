#!/usr/bin/env python3
"""How hard the missions are, as the autoplay bot finds them (make balance):

    scripts/balance.py GAME [--seeds N] [--first-seed S] [--missions 2-29] [--jobs J]
                            [--difficulty normal] [--standing]

Plays every mission with the bot once per seed (seeds the tests never use), in parallel,
and prints per mission the wins and the median share of hit points left, then the
figures the curve is held to: the win rate over every run, and the median share on
missions 2-5 and on 25-29. --standing instead leaves nobody at the controls and prints
how long a player standing at the start lives. Exits 1 when a run could not be read.
"""
import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

# A mission's result panel opens this long after the deciding moment (a death, say).
RESULT_DELAY = 2.0
RESULT = re.compile(r"result: mission (\d+), ([^,]+),.*?, ([\d.]+) s,.*hit points (\d+) of (\d+)")


def missions_from(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def play(game, mission, seed, difficulty, standing):
    with tempfile.TemporaryDirectory(prefix="sp-balance-") as data:
        command = [game, "--headless", "--mission", str(mission), "--seed", str(seed), "--data-dir", data,
                   "--difficulty", difficulty]
        if not standing:
            command.append("--autoplay")
        run = subprocess.run(command, capture_output=True, text=True, timeout=900)
    found = RESULT.search(run.stdout)
    if found is None:
        return mission, seed, None
    won = found.group(2) == "Mission Completed"
    return mission, seed, {"won": won, "seconds": float(found.group(3)), "left": int(found.group(4)),
                           "most": int(found.group(5))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--first-seed", type=int, default=1001)
    parser.add_argument("--missions", default="2-29")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--difficulty", default="normal", choices=["easy", "normal", "hard"])
    parser.add_argument("--standing", action="store_true")
    args = parser.parse_args()

    missions = missions_from(args.missions)
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    runs = {}
    unread = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(play, args.game, m, s, args.difficulty, args.standing) for m in missions for s in seeds]
        for job in concurrent.futures.as_completed(jobs):
            mission, seed, result = job.result()
            if result is None:
                unread.append((mission, seed))
            else:
                runs.setdefault(mission, []).append(result)

    print(f"{'standing player' if args.standing else 'autoplay bot'}, difficulty {args.difficulty}, "
          f"seeds {seeds.start}-{seeds.stop - 1}")
    if args.standing:
        print("mission  lives (s, median)  longest  deaths")
        for m in missions:
            results = runs.get(m, [])
            deaths = [r for r in results if r["left"] == 0]
            lives = [r["seconds"] - RESULT_DELAY for r in deaths]
            median = f"{statistics.median(lives):6.1f}" if lives else "     -"
            longest = f"{max(lives):6.1f}" if lives else "     -"
            print(f"{m:7d}  {median}             {longest}   {len(deaths)}/{len(results)}")
    else:
        print("mission  wins   hit points left (median share)  lowest")
        shares = {}
        for m in missions:
            results = runs.get(m, [])
            shares[m] = [r["left"] / r["most"] for r in results if r["most"] > 0]
            wins = sum(r["won"] for r in results)
            median = statistics.median(shares[m]) if shares[m] else 0
            lowest = min(shares[m]) if shares[m] else 0
            print(f"{m:7d}  {wins:2d}/{len(results):<2d}  {median:6.0%}                          {lowest:4.0%}")
        total = sum(len(v) for v in runs.values())
        wins = sum(r["won"] for v in runs.values() for r in v)
        print(f"win rate: {wins}/{total} = {wins / max(total, 1):.1%}")
        for low, high in ((2, 5), (25, 29)):
            pooled = [share for m in missions if low <= m <= high for share in shares[m]]
            if pooled:
                print(f"median hit points left, missions {low}-{high}: {statistics.median(pooled):.0%}")
    for mission, seed in sorted(unread):
        print(f"mission {mission}, seed {seed}: no result line", file=sys.stderr)
    return 1 if unread else 0


if __name__ == "__main__":
    sys.exit(main())
