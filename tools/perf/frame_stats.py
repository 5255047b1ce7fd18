#!/usr/bin/env python3
"""Summarises a --frame-stats CSV: where the play frames' time went and the worst frames.

Play frames are those with the field in play: at least MIN_BODIES bodies in the world (the
opening scroll and the closing frames have only the walls, ceiling, launcher and jars,
under 20 bodies).
"""
import argparse
import csv
import sys


def percentile(sorted_values, fraction):
    if not sorted_values:
        return 0
    index = min(len(sorted_values) - 1, int(fraction * len(sorted_values)))
    return sorted_values[index]


def main(path, min_bodies):
    with open(path, newline="") as f:
        rows = [{k: int(v) for k, v in row.items()} for row in csv.DictReader(f)]
    play = [r for r in rows if r["bodies"] >= min_bodies]
    if not play:
        print("no play frames")
        return 1
    step = sum(r["step_us"] for r in play)
    player = sum(r["player_us"] for r in play)
    draw = sum(r["draw_us"] for r in play)
    total = sum(r["total_us"] for r in play)
    own = total - step - player - draw
    totals = sorted(r["total_us"] for r in play)
    players = sorted(r["player_us"] for r in play)
    n = len(play)
    print(f"frames {len(rows)}, play frames {n} (at least {min_bodies} bodies), {n / 60:.1f} s of game time")
    print(f"mean per play frame: total {total / n:.1f} us, step {step / n:.1f}, player {player / n:.1f}, "
          f"draw {draw / n:.1f}, own {own / n:.1f}")
    print(f"own / step {100 * own / max(step, 1):.1f}%, player share of total {100 * player / max(total, 1):.1f}%")
    print(f"total: p50 {percentile(totals, 0.5)} us, p99 {percentile(totals, 0.99)}, "
          f"p99.9 {percentile(totals, 0.999)}, max {totals[-1]}; frames above 4 ms: "
          f"{sum(1 for t in totals if t > 4000)}")
    print(f"player: p99 {percentile(players, 0.99)} us, max {players[-1]}")
    everything = sum(r["total_us"] for r in rows)
    slow = [r for r in rows if r["total_us"] > 4000]
    listed = ", ".join(f"{r['frame']} ({r['total_us']} us)" for r in slow[:10])
    more = f" and {len(slow) - 10} more" if len(slow) > 10 else ""
    print(f"every frame: max {max(r['total_us'] for r in rows)} us, {len(slow)} above 4 ms"
          + (f": {listed}{more}" if slow else ""))
    print(f"game time / frame time, every frame: {len(rows) / 60 / (everything / 1e6):.0f}x real time")
    worst = sorted(play, key=lambda r: -r["total_us"])[:5]
    print("worst frames: " + ", ".join(f"{r['frame']} ({r['total_us']} us, {r['bodies']} bodies)" for r in worst))
    return 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--min-bodies", type=int, default=20)
    args = parser.parse_args()
    sys.exit(main(args.csv, args.min_bodies))
