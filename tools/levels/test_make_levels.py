#!/usr/bin/env python3
"""The level script's tuning and star rules on made-up play (CTest: levels_tuning)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_levels as M  # noqa: E402


def report(level, shots, needed):
    """A play report of one level: each seed's shots to meet the goal, None for a seed that never met it."""
    runs = [{"shots": shots if x is None else x, "goal": 0 if x is None else 1, "capped": False} for x in needed]
    return {"level": level, "shots": shots, "goal": {"target": 1}, "play": {"runs": runs}}


class TooEasy(unittest.TestCase):
    # The skilled player needs 6 to 12 shots, the casual one 8 to 17.
    skilled_needs = [6, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 12, 12, 12]
    casual_needs = [8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 17]

    def left(self, shots, needs):
        won = [x for x in needs if x is not None and x + 1 <= shots]
        return sum(shots - x for x in won) / len(won) / shots

    # Level 17 keeps its shots unless they break a margin; on 30 the skilled player keeps
    # two thirds of them.
    def test_held_when_a_tuning_seed_was_lost(self):
        for lost in (1, 2):
            needs = self.skilled_needs[:20 - lost] + [None] * lost
            shots = M.tune_two_players(report(17, 30, needs), report(17, 30, self.casual_needs))
            self.assertIsNotNone(shots, "lost %d" % lost)
            self.assertLessEqual(self.left(shots, needs), M.TOO_EASY_LEFT, "lost %d" % lost)

    def test_not_held_with_three_seeds_lost(self):
        # 17 of 20: twenty other seeds are rarely all won
        needs = self.skilled_needs[:17] + [None] * 3
        self.assertIsNone(M.tune_two_players(report(17, 30, needs), report(17, 30, self.casual_needs)))

    def test_breather_that_cannot_dip_far_enough_takes_the_nearest(self):
        # won on every seed: past about 18 shots it is too easy, and the caps want more
        needs = self.skilled_needs + [12]
        shots = M.tune_two_players(report(31, 30, needs), report(31, 30, self.casual_needs),
                                   casual_cap=5.0, skilled_cap=5.0)
        self.assertLessEqual(self.left(shots, needs), M.TOO_EASY_LEFT)
        self.assertGreater(self.left(shots + 1, needs), M.TOO_EASY_LEFT)

    def test_tutorial_levels_are_not_held(self):
        needs = [4] * 20
        self.assertIsNone(M.tune_two_players(report(12, 30, needs), report(12, 30, [6] * 20)))


class StarThree(unittest.TestCase):
    skilled = [100 * i for i in range(100, 140)]  # 10,000 .. 13,900

    def test_out_of_reach_of_casual_wins_where_both_score_alike(self):
        casual = [100 * i for i in range(106, 136, 2)]  # 15 wins up to 13,400
        star3 = M.stars_from_two_players(self.skilled, casual, None)[2]
        self.assertGreaterEqual(star3, M.CASUAL_STAR3_MARGIN * max(casual) - 100)
        beyond = [w for w in self.skilled if w > max(casual)]
        # with 15 casual wins, the top third of the skilled wins past the best casual one
        self.assertLessEqual(sum(w >= star3 for w in beyond), len(beyond) / 3 + 1)

    def test_skilled_percentile_where_casual_scores_low(self):
        casual = [5000 + 100 * i for i in range(15)]
        stars = M.stars_from_two_players(self.skilled, casual, None)
        self.assertEqual(stars[2], int(M.percentile(self.skilled, 0.85) // 100) * 100)
        self.assertEqual(stars[1], int(M.percentile(self.skilled, 0.5) // 100) * 100)

    def test_rising(self):
        for casual in ([], [13900] * 3, [9000, 14500]):
            s = M.stars_from_two_players(self.skilled, casual, None)
            self.assertTrue(0 < s[0] < s[1] < s[2], (casual, s))


class PartShapes(unittest.TestCase):
    # An entry's shapes replace the drawn ones; heights and specials come from the same draws.
    def test_shapes_replace_the_drawn_parts_only(self):
        n = 74
        saved = M.AUTO_EXTRA.get(n)
        try:
            M.AUTO_EXTRA.pop(n, None)
            drawn = M.auto_spec(n)
            M.AUTO_EXTRA[n] = {"shapes": ["lattice", "funnel"]}
            chosen = M.auto_spec(n)
        finally:
            M.AUTO_EXTRA.pop(n, None)
            if saved is not None:
                M.AUTO_EXTRA[n] = saved
        self.assertEqual([h for _, h in chosen["parts"]], [h for _, h in drawn["parts"]])
        self.assertEqual([p for p, _ in chosen["parts"]][:2], ["lattice", "funnel"])
        self.assertEqual(chosen["parts"][2:], drawn["parts"][2:])
        self.assertEqual(chosen["specials"], drawn["specials"])


if __name__ == "__main__":
    unittest.main()
