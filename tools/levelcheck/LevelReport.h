#pragma once

#include <map>
#include <string>
#include <vector>

namespace levelcheck {

// What a fault is about; tests and the JSON report use the names of ruleName().
enum class Rule {
    Parse,          // the file is missing, unreadable or not a JSON object
    Cell,           // a bubble or tile names a cell outside the grid
    DuplicateCell,  // two bubbles, or two tiles, name the same cell
    UnknownKey,     // a key that its table does not have
    Chance,         // the launcher's kind list
    Goal,           // goal type, target, reachability, goal picture
    Shots,
    Stars,
    Board,       // empty board, loose bubbles, tiles with nothing over them
    Gem,         // a covering kind and its covered cells
    LevelCount,  // "levelCount" against the level files
    Table,       // an element table or the UI configuration cannot be read
    Repetition,  // five levels in a row alike
    Motif,       // a band of ten that opens without a motif of its own
};

const char* ruleName(Rule rule);

// One fault: what is wrong and what to do about it.
struct Fault {
    Rule rule = Rule::Parse;
    std::string what;
    std::string fix;
};

// What the goal asks for and what the board offers.
struct GoalSummary {
    int type = 0;
    std::string key;
    int target = 0;
    int available = 0;
};

// One attempt at a level by the built-in player.
struct PlayRun {
    long seed = 0;
    bool won = false;     // the store kept a win when the result dialog opened
    bool capped = false;  // the frame cap ended the attempt before it was decided
    int score = 0;        // the stored score of a win, the result dialog's score of a loss
    int shotsUsed = 0;    // shots fired when the attempt was decided
    int goalGained = 0;
    int goalTarget = 0;
    int frames = 0;
};

// A level's attempts over several seeds.
struct PlaySummary {
    std::vector<PlayRun> runs;

    int wins() const;
    double winRate() const;
    double meanScore() const;
    int minScore() const;
    int maxScore() const;
    double meanShots() const;
    int minShots() const;
    int maxShots() const;
};

struct LevelReport {
    int level = 0;
    bool parsed = false;
    int rows = 0;
    int bubbles = 0;
    // Bubble counts by category name ("plain", "air", ..., "covered" for a gem's covered
    // cells, "unknown" for keys that no table row has).
    std::map<std::string, int> byCategory;
    int overlays = 0;
    int tiles = 0;
    GoalSummary goal;
    int shots = 0;
    int stars[3] = {0, 0, 0};
    int kinds = 0;                       // kinds the launcher deals
    std::string specials;                // the special elements on the board, e.g. "air+cloud"
    std::vector<std::string> motifs;     // the arrangements of Motifs.h the board shows
    std::vector<Fault> faults;
    // The built-in player's attempts, when the levels were played.
    bool played = false;
    PlaySummary play;

    bool valid() const { return parsed && faults.empty(); }
};

// Faults of the content as a whole (tables, configuration, level count).
struct ContentReport {
    std::vector<LevelReport> levels;
    std::vector<Fault> faults;
    // Who played the levels, and with which seeds (when they were played).
    bool casualPlayer = false;
    long firstSeed = 0;
    long lastSeed = 0;
    int levelFiles = 0;
    int levelCount = 0;
    // Set when the levels could not all be played (a playing process crashed); the report
    // is then incomplete.
    std::string playFailure;

    int faultCount() const;
    int invalidLevels() const;
    bool valid() const { return faultCount() == 0; }
};

}  // namespace levelcheck
