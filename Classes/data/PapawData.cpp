/*
 * Reads the bubble-kind table and looks its rows up by key. SharedBubbleDate only makes the
 * object; initData or initFromText then fills bubbleData row by row. animationFiles needs no
 * loaded table, as it spells out file names from the animFile and animCount it is given.
 */
#include "data/PapawData.h"

#include <utility>

#include "data/DataBounds.h"
#include "data/ElementRow.h"
#include "data/HCSVFile.h"
#include "data/NumberPattern.h"
#include "engine/base/Context.h"

namespace {

PapawData* g_instance = nullptr;

BUBBLE_DATA readRow(const HCSVFile& csv, unsigned row, bool& logged) {
    BUBBLE_DATA r;
    // The order is that of columns 0 to 9, and the loop stores each column through the pointer at
    // its index, so moving an entry would mix up the fields.
    std::string* texts[] = {&r.key, &r.color, &r.armature, &r.col3, &r.col4,
                            &r.col5, &r.col6, &r.col7, &r.bodyKind, &r.animFile};
    for (unsigned col = 0; col < 10; ++col) *texts[col] = csv.getData(row, col);
    r.animCount = DataBounds::clamp(HCSVFile::toInt(csv.getData(row, 10)), 0, DataBounds::kMaxAnimationFiles,
                                    PapawData::kTablePath, "animCount", logged);
    // A number outside the enum is cast as it stands; traitsOf gives such a category its fallback
    // traits.
    r.category = static_cast<BubbleCategory>(HCSVFile::toInt(csv.getData(row, 11)));
    r.col13 = csv.getData(row, 13);
    return r;
}

}  // namespace

PapawData* PapawData::SharedBubbleDate() {
    if (!g_instance) {
        g_instance = new PapawData();
        engine::Context::adopt(g_instance, [] { std::exchange(g_instance, nullptr)->release(); });
    }
    return g_instance;
}

void PapawData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

PapawData::~PapawData() = default;

void PapawData::initData() {
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    readRows();
}

void PapawData::initFromText(const std::string& text) {
    bubbleData.clear();
    reader = std::make_unique<HCSVFile>(",");
    reader->appendText(text);
    readRows();
}

void PapawData::readRows() {
    bool logged = false;
    for (unsigned row = 1; row < reader->getRowCount(); ++row) bubbleData.push_back(readRow(*reader, row, logged));
}

BUBBLE_DATA PapawData::GetBubbleDateByKey(const std::string& key) { return findRowByKey(bubbleData, key, scratch); }

std::vector<std::string> PapawData::animationFiles(const std::string& animFile, int animCount) {
    if (animCount <= 0) return {animFile};
    std::vector<std::string> files;
    const int count = animCount < DataBounds::kMaxAnimationFiles ? animCount : DataBounds::kMaxAnimationFiles;
    // k is passed twice for patterns that number both folder and file: with a count of 2,
    // gem_%d/gem_%d gives gem_1/gem_1 and gem_2/gem_2. Longer names are cut to 63 characters.
    for (int k = 1; k <= count; ++k) files.push_back(NumberPattern::format(animFile, {k, k}).substr(0, 63));
    return files;
}
