#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/BubbleCategory.h"
#include "engine/base/Ref.h"

class HCSVFile;

// One row of "config_CSV/Papaw.csv" (column 12 is not read).
struct BUBBLE_DATA {
    std::string key;
    std::string color;
    std::string armature;
    std::string col3;
    std::string col4;
    std::string col5;
    std::string col6;
    std::string col7;
    std::string bodyKind;
    std::string animFile;
    int animCount = 0;
    BubbleCategory category = BubbleCategory::Plain;
    int I = 0;
    int C = 0;
    std::string col13;
};

// The bubble kind table.
class PapawData : public engine::Ref {
public:
    static PapawData* SharedBubbleDate();
    static void destroyInstance();

    // Reads the table once; later calls do nothing.
    void initData();
    // Reads the table from a text already in memory instead, replacing what was read.
    void initFromText(const std::string& text);
    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return bubbleData; }
    // The row with that key; an unknown key gives the table's last row.
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key);

    // The animation files behind `animFile`: itself, or the pattern filled with (k, k) for
    // k = 1..animCount, each at most 63 characters.
    static std::vector<std::string> animationFiles(const std::string& animFile, int animCount);

    static constexpr const char* kTablePath = "config_CSV/Papaw.csv";

    ~PapawData() override;

private:
    void readRows();
    PapawData() = default;

    std::vector<BUBBLE_DATA> bubbleData;
    BUBBLE_DATA scratch;
    std::unique_ptr<HCSVFile> reader;
};
