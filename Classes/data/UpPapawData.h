#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/ElementRow.h"
#include "engine/base/Ref.h"

class HCSVFile;

// One row of "config_CSV/PapawUp.csv".
using Up_Ddata = ElementRow;

// The up-element table.
class UpPapawData : public engine::Ref {
public:
    static UpPapawData* SharedUpDate();
    static void destroyInstance();

    // Reads the table once; later calls do nothing.
    void initData();
    // Reads the table from a text already in memory instead, replacing what was read.
    void initFromText(const std::string& text);
    const std::vector<Up_Ddata>& GetUpDate() const { return upData; }
    // The row with that key; an unknown key gives the table's last row.
    Up_Ddata GetUpDateByKey(const std::string& key);

    static constexpr const char* kTablePath = "config_CSV/PapawUp.csv";

    ~UpPapawData() override;

private:
    void readRows();
    UpPapawData() = default;

    std::vector<Up_Ddata> upData;
    Up_Ddata scratch;
    std::unique_ptr<HCSVFile> reader;
};
