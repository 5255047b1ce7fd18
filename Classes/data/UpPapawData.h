#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class HCSVFile;

// One row of "config_CSV/PapawUp.csv".
struct Up_Ddata {
    std::string key;
    std::string col1;
    std::string armature;
    std::string col3;
    std::string col4;
    std::string col5;
    std::string animFile;
    int animCount = 0;
    int col8 = 0;
};

// The up-element table.
class UpPapawData : public engine::Ref {
public:
    static UpPapawData* SharedUpDate();
    static void destroyInstance();

    // Reads the table once; later calls do nothing.
    void initData();
    const std::vector<Up_Ddata>& GetUpDate() const { return upData; }
    // The row with that key; an unknown key gives the table's last row.
    Up_Ddata GetUpDateByKey(const std::string& key);

    static constexpr const char* kTablePath = "config_CSV/PapawUp.csv";

    ~UpPapawData() override;

private:
    UpPapawData() = default;

    std::vector<Up_Ddata> upData;
    Up_Ddata scratch;
    std::unique_ptr<HCSVFile> reader;
};
