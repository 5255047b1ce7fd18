#include "data/DownPapawData.h"

#include "data/HCSVFile.h"

namespace {

DownPapawData* g_instance = nullptr;

Down_Ddata readRow(const HCSVFile& csv, unsigned row) {
    Down_Ddata r;
    std::string* texts[] = {&r.key, &r.col1, &r.armature, &r.col3, &r.col4, &r.col5, &r.animFile};
    for (unsigned col = 0; col < 7; ++col) *texts[col] = csv.getData(row, col);
    r.animCount = HCSVFile::toInt(csv.getData(row, 7));
    r.col8 = HCSVFile::toInt(csv.getData(row, 8));
    return r;
}

}  // namespace

DownPapawData* DownPapawData::SharedDownDate() {
    if (!g_instance) g_instance = new DownPapawData();
    return g_instance;
}

void DownPapawData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

DownPapawData::~DownPapawData() = default;

void DownPapawData::initData() {
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    for (unsigned row = 1; row < reader->getRowCount(); ++row) downData.push_back(readRow(*reader, row));
}

Down_Ddata DownPapawData::GetDownDateByKey(const std::string& key) {
    for (const Down_Ddata& row : downData) {
        scratch = row;
        if (row.key == key) break;
    }
    return scratch;
}
