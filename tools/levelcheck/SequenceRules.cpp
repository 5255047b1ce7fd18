/*
 * Finds faults that show only when levels are compared with their neighbours or predecessors, and
 * tabulates where motifs appear. checkSequence() runs the two rules one after the other into one
 * list, repetition first. All passes walk the levels in the order given, so the list has to be
 * sorted by level number for runs and first appearances to come out right.
 */
#include "SequenceRules.h"

#include <algorithm>
#include <map>
#include <set>

#include "Motifs.h"

namespace levelcheck {

namespace {

// Row counts are left out because they are compared with the whole run, not with one level.
bool alike(const LevelReport& a, const LevelReport& b) { return a.kinds == b.kinds && a.specials == b.specials; }

std::string levelList(int first, int last) { return "levels " + std::to_string(first) + "-" + std::to_string(last); }

void checkRepetition(const std::vector<LevelReport>& levels, std::vector<Fault>& faults) {
    // Runs are reported once, from their first level.
    int reportedTo = 0;
    // Adding on the left avoids an unsigned subtraction that would wrap with fewer than five
    // levels.
    for (size_t i = 0; i + kRepeatRun <= levels.size(); ++i) {
        const LevelReport& first = levels[i];
        if (!first.parsed || first.level <= reportedTo) continue;
        int shortest = first.rows;
        int longest = first.rows;
        size_t end = i + 1;
        for (; end < levels.size(); ++end) {
            const LevelReport& next = levels[end];
            // A gap in the level numbers ends the run, as does a level that was not parsed.
            if (!next.parsed || next.level != levels[end - 1].level + 1 || !alike(first, next)) break;
            const int lo = std::min(shortest, next.rows);
            const int hi = std::max(longest, next.rows);
            // The range is tried before it is kept, so the level that breaks the run does not
            // enter the message. With 20 rows as the shortest, 23 stays in and 25 ends the run.
            if (hi > lo * (1.0 + kRepeatRows)) break;
            shortest = lo;
            longest = hi;
        }
        if (end - i < static_cast<size_t>(kRepeatRun)) continue;
        const int last = levels[end - 1].level;
        // Without this mark a run of seven would be reported three times, from its first, second
        // and third level.
        reportedTo = last;
        faults.push_back({Rule::Repetition,
                          levelList(first.level, last) + " all deal " + std::to_string(first.kinds) + " kinds with " +
                              (first.specials.empty() ? std::string("no specials") : first.specials) + " on " +
                              std::to_string(shortest) + "-" + std::to_string(longest) + " rows",
                          "change the colours, the specials or the length of one of the middle levels"});
    }
}

void checkMotifs(const std::vector<LevelReport>& levels, std::vector<Fault>& faults) {
    // With earlier levels left out, an old motif would pass for a new one.
    if (levels.empty() || levels.front().level != 1) return;
    std::set<std::string> seen;
    for (const LevelReport& level : levels) {
        const bool opening = level.level >= kMotifBandsFrom && level.level % 10 == 1;
        if (opening) {
            std::vector<std::string> fresh;
            for (const std::string& m : level.motifs)
                if (!seen.count(m)) fresh.push_back(m);
            // Both sizes count: one new motif beside an old one is a fault too.
            if (fresh.size() != 1 || level.motifs.size() != 1) {
                std::string shown;
                for (const std::string& m : level.motifs) shown += (shown.empty() ? "" : ", ") + m;
                faults.push_back({Rule::Motif,
                                  "level " + std::to_string(level.level) + " opens levels " +
                                      std::to_string(level.level) + "-" + std::to_string(level.level + 9) +
                                      " with " + (shown.empty() ? std::string("no motif") : shown) +
                                      (fresh.empty() && !shown.empty() ? ", none of it new" : ""),
                                  "build the band's opening level around one motif that no earlier level shows"});
            }
        }
        // Added after the check, or the opening level's own motifs would count as already seen.
        seen.insert(level.motifs.begin(), level.motifs.end());
    }
}

}  // namespace

std::vector<MotifUse> motifTable(const std::vector<LevelReport>& levels) {
    std::vector<MotifUse> table;
    for (const std::string& name : motifNames()) {
        MotifUse use;
        use.motif = name;
        for (const LevelReport& level : levels) {
            if (std::find(level.motifs.begin(), level.motifs.end(), name) == level.motifs.end()) continue;
            // 0 stands for "not found yet", so later levels leave the first one in place.
            if (use.firstLevel == 0) use.firstLevel = level.level;
            ++use.levels;
        }
        table.push_back(use);
    }
    return table;
}

std::vector<Fault> checkSequence(const std::vector<LevelReport>& levels) {
    std::vector<Fault> faults;
    checkRepetition(levels, faults);
    checkMotifs(levels, faults);
    return faults;
}

}  // namespace levelcheck
