#pragma once

#include <map>
#include <string>
#include <vector>

#include "LevelPlay.h"
#include "LevelReport.h"

namespace levelcheck {

// Plays each level as playLevel() does, in up to `jobs` child processes (the game keeps its
// state in singletons, so each child is a whole game of its own); each seed of a level is
// handed out on its own, deepest levels first. Every attempt starts from the same state in a
// child as in a serial run, so the summaries equal a serial run's. False, with the reason in `error`, when a child could not
// be started or ended without its result (a crash while playing).
bool playLevelsInParallel(const std::vector<int>& levels, const std::map<int, int>& rowsOf, SeedRange seeds,
                          AutoPlayer::Style style, int jobs, std::map<int, PlaySummary>& out, std::string& error);

// A summary as one text line and back (the children's results travel this way).
std::string encodeSummary(const PlaySummary& summary);
bool decodeSummary(const std::string& line, PlaySummary& summary);

}  // namespace levelcheck
