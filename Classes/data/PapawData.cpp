#include "data/PapawData.h"

#include "data/ElementRow.h"
#include "data/HCSVFile.h"
#include "data/NumberPattern.h"

namespace {

PapawData* g_instance = nullptr;

BUBBLE_DATA readRow(const HCSVFile& csv, unsigned row) {
    BUBBLE_DATA r;
    std::string* texts[] = {&r.key, &r.color, &r.armature, &r.col3, &r.col4,
                            &r.col5, &r.col6, &r.col7, &r.bodyKind, &r.animFile};
    for (unsigned col = 0; col < 10; ++col) *texts[col] = csv.getData(row, col);
    r.animCount = HCSVFile::toInt(csv.getData(row, 10));
    r.category = HCSVFile::toInt(csv.getData(row, 11));
    r.col13 = csv.getData(row, 13);
    return r;
}

}  // namespace

PapawData* PapawData::SharedBubbleDate() {
    if (!g_instance) g_instance = new PapawData();
    return g_instance;
}

void PapawData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

PapawData::~PapawData() = default;

void PapawData::initData() {
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    for (unsigned row = 1; row < reader->getRowCount(); ++row) bubbleData.push_back(readRow(*reader, row));
}

BUBBLE_DATA PapawData::GetBubbleDateByKey(const std::string& key) { return findRowByKey(bubbleData, key, scratch); }

std::vector<std::string> PapawData::animationFiles(const std::string& animFile, int animCount) {
    if (animCount <= 0) return {animFile};
    std::vector<std::string> files;
    for (int k = 1; k <= animCount; ++k) files.push_back(NumberPattern::format(animFile, {k, k}).substr(0, 63));
    return files;
}
