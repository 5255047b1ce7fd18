#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/ElementRow.h"
#include "engine/base/Ref.h"

class HCSVFile;

// One row of "config_CSV/PapawDown.csv".
using Down_Ddata = ElementRow;

// The down-element table.
class DownPapawData : public engine::Ref {
public:
    static DownPapawData* SharedDownDate();
    static void destroyInstance();

    // Reads the table once; later calls do nothing.
    void initData();
    // Reads the table from a text already in memory instead, replacing what was read.
    void initFromText(const std::string& text);
    const std::vector<Down_Ddata>& GetDownDate() const { return downData; }
    // The row with that key; an unknown key gives the table's last row.
    Down_Ddata GetDownDateByKey(const std::string& key);

    static constexpr const char* kTablePath = "config_CSV/PapawDown.csv";

    ~DownPapawData() override;

private:
    void readRows();
    DownPapawData() = default;

    std::vector<Down_Ddata> downData;
    Down_Ddata scratch;
    std::unique_ptr<HCSVFile> reader;
};
