/*
 * Holds the interface settings as plain records that UiConfig fills from JSON and other code reads
 * straight from its public members. Numbers default to 0 and texts to empty, with few exceptions,
 * so a setting missing from the file looks the same as one written as 0 or "". Lookups that need a
 * fallback go through the methods instead of the lists.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

// Built from a brace list in member order; both members are integers, so swapping them here would
// exchange their values without a compile error.
struct INITSKILL {
    int skillth = 0;
    int num = 0;
};

struct GUIDITEM {
    std::string picname;
    int fontsize = 0;
    std::string noticestr;
};

// Matched by level, not by its place in the list; picarray may be empty.
struct GUIDPARAM {
    std::vector<GUIDITEM> picarray;
    int level = 0;
};

struct SHOPCONFIG {
    std::string pricestr;
    float price = 0.0f;
    std::string goldstr;
    int goldnumber = 0;
    std::string discountstr;
};

struct SKILLIT {
    std::string beishustr;
    int beishunumber = 0;
    std::string goldstr;
    int goldnumber = 0;
    std::string picpath;
    float scal = 0.0f;
};

struct SKILLITEMS {
    // The size matches the limit of 3 in readSkillItems, so change both together. Nothing records
    // how many slots the file filled.
    SKILLIT param[3];
    int skillth = 0;
};

// The object "mainskill": booster ids and scales of the game screen's three buttons.
struct SKILLSLOTS {
    // Ids and scales go in pairs: first with fscal, second with sscal, three with tscal.
    int first = 0;
    float fscal = 0.0f;
    int second = 0;
    float sscal = 0.0f;
    int three = 0;
    float tscal = 0.0f;
};

struct GOALMAP {
    std::string key;
    std::string name;
    std::string picpath;
    float scal = 0.0f;
    float armscal = 0.0f;
    float delay = 0.0f;
    std::string staticName;  // "static"
    std::string fly;
    std::string collect;
    std::string remove;
    std::string armpath;
};

struct SCROLLVIEWBG {
    int page = 0;
    std::string bgpath;
};

struct SCROLLMENUPIC {
    int starnumber = 0;
    std::string picpath;
};

// One score style. socre is the highest score the style covers, and the lower limit follows from
// the record before it in the list.
struct SCOREPARAM {
    int socre = 0;
    bool setcolor = false;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.0f;
    float ydistance = 0.0f;
    float scalx = 0.0f;
    float scaly = 0.0f;
    std::string atlaspng;
    int width = 0;
    int height = 0;
};
using BIGSCOREPARAM = SCOREPARAM;

struct ENCOURAGE {
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.0f;
    float ydistance = 0.0f;
    int num = 0;
    std::string str;
    int size = 0;
    float scalx = 0.0f;
    float scaly = 0.0f;
    std::string fonttype;
};

// Holds only what varies per entry; the picture, its size and its common scale are the lave
// settings in UiConfig.
struct LAVEBUBBLECOLOR {
    int num = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float scalx = 0.0f;
    float scaly = 0.0f;
};

// Filled by position from a brace list, so the member order must stay in step with readBuyNotice.
struct BUYNOTICE {
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

struct COMBOFONT {
    int th = 0;
    int width = 0;
    int heigh = 0;
    std::string picpath;
};

struct COMBOFONTPARAM {
    int num = 0;
    std::string armname;
    std::string exchangebone;
    float scalx = 0.0f;
    float scaly = 0.0f;
    std::string addstr;
    int th = 0;
    std::string displayname;
    float persetx = 0.0f;
    float persety = 0.0f;
};

struct COMBOARM {
    int th = 0;
    std::string armpath;
};

struct COMBOARMPARAM {
    int num = 0;
    bool current = false;
    std::string armname;
    std::string displayname;
    float persetx = 0.0f;
    float persety = 0.0f;
};

struct LABELCOLOR {
    int r = 0;
    int g = 0;
    int b = 0;
};

// "UI/ui_cfg.json": numbers, texts and pictures of the screens.
class UiConfig : public engine::Ref {
public:
    static UiConfig* getInstance();
    static void destroyInstance();

    // A missing or malformed file changes nothing.
    void InitUiConfig(const char* path);
    // `name` only names the file in log lines.
    bool loadFromText(const std::string& text, const std::string& name = "UI/ui_cfg.json");

    // Number of readable level files 1, 2, 3, ... (cached after the first count).
    int getMaxConfigLevel(const char* pattern = nullptr);
    std::string getScrollViewBg(int page) const;
    std::string getScrollMenuPic(int stars) const;
    bool getHaveGuid(int level) const;
    // Returns a copy with its own picture list, so changing it does not affect the stored guides.
    GUIDPARAM getGuidPicArray(int level) const;
    // The first style whose "socre" is at least the points, else the last one.
    static SCOREPARAM findScoreBand(const std::vector<SCOREPARAM>& bands, int points);

    bool debug = false;
    int initGold = 0;
    // The number written in the file, limited to the supported range; getMaxConfigLevel counts the
    // existing files instead, and the two can differ.
    int levelCount = 0;
    std::vector<INITSKILL> initSkills;
    std::vector<GUIDPARAM> guidParams;
    std::vector<SHOPCONFIG> shopConfigs;
    std::vector<SKILLITEMS> skillItems;
    SKILLSLOTS mainSkill;
    std::vector<GOALMAP> goalMaps;
    int add5Gold = 0;
    int add5Bubbles = 0;
    int add3Bubbles = 3;
    std::vector<SCROLLVIEWBG> scrollViewBgs;
    std::vector<SCROLLMENUPIC> scrollMenuPics;
    std::vector<SCOREPARAM> scoreParams;
    // The same record type as scoreParams, so findScoreBand accepts either list.
    std::vector<BIGSCOREPARAM> bigScoreParams;
    std::vector<ENCOURAGE> encourages;
    std::string laveAtlas;
    int laveWidth = 0;
    int laveHeight = 0;
    float laveScale = 0.0f;
    std::vector<LAVEBUBBLECOLOR> laveColors;
    std::vector<BUYNOTICE> buyNotices;
    int levelLabelFontSize = 0;
    LABELCOLOR levelLabelColor;
    std::string levelLabelFont;
    std::vector<COMBOFONT> comboFonts;
    std::vector<COMBOFONTPARAM> comboFontParams;
    std::vector<COMBOARM> comboArms;
    std::vector<COMBOARMPARAM> comboArmParams;
    // -1 means not counted yet; any value from 0 up is returned as the answer. Loading a
    // configuration does not reset it.
    int maxConfigLevel = -1;

private:
    // Private, so that outside code has to go through getInstance and share one object.
    UiConfig() = default;
};
