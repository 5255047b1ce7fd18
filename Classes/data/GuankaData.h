#pragma once

#include <string>
#include <vector>

// One bubble of a level's "bubble" list.
struct LEVELDATA {
    std::string key = "N";
    int x = 0;
    int y = 0;
    int T = 0;
    int I = 0;
    int C = 0;
    std::string F = "N";
};

// One entry of the "sub" list.
struct UPATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;
};

// One tile of the "tile" list.
struct DOWNDATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;
};

// A kind that the launcher may load; `picked` belongs to the launcher's own copy.
struct ObjChance {
    std::string Key;
    int P = 0;
    bool picked = false;
};

// The level store: what the most recently loaded "Level/Level_%d.json" says.
class GuankaData {
public:
    static GuankaData* getInstance();
    static void destroyInstance();

    // Reads level `level`; an unreadable file or a root that is not an object changes nothing.
    void InitLveleData(int level);
    // The same from a text already in memory (the level checker and tests use it).
    // `name` only names the file in log lines.
    bool loadFromText(const std::string& text, const std::string& name = "level file");

    std::vector<LEVELDATA> bubbles;
    std::vector<DOWNDATA> tiles;
    std::vector<UPATA> subs;
    std::vector<ObjChance> objChances;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    int levelType = 0;
    int goalNumber = 0;
    std::string goalKey;
    int ballNumber = 0;

    static std::string levelPath(int level);
};
