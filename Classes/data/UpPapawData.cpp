#include "data/UpPapawData.h"

#include "data/HCSVFile.h"

namespace {

UpPapawData* g_instance = nullptr;

Up_Ddata readRow(const HCSVFile& csv, unsigned row) {
    Up_Ddata r;
    std::string* texts[] = {&r.key, &r.col1, &r.armature, &r.col3, &r.col4, &r.col5, &r.animFile};
    for (unsigned col = 0; col < 7; ++col) *texts[col] = csv.getData(row, col);
    r.animCount = HCSVFile::toInt(csv.getData(row, 7));
    r.col8 = HCSVFile::toInt(csv.getData(row, 8));
    return r;
}

}  // namespace

UpPapawData* UpPapawData::SharedUpDate() {
    if (!g_instance) g_instance = new UpPapawData();
    return g_instance;
}

void UpPapawData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

UpPapawData::~UpPapawData() = default;

void UpPapawData::initData() {
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    for (unsigned row = 1; row < reader->getRowCount(); ++row) upData.push_back(readRow(*reader, row));
}

Up_Ddata UpPapawData::GetUpDateByKey(const std::string& key) {
    for (const Up_Ddata& row : upData) {
        scratch = row;
        if (row.key == key) break;
    }
    return scratch;
}
