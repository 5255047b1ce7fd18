/*
 * Loads the up-element rows from a CSV file or from text in memory and looks them up by key. Both
 * ways set the reader and then run readRows.
 */
#include "data/UpPapawData.h"

#include <utility>

#include "data/HCSVFile.h"
#include "engine/base/Context.h"

namespace {

UpPapawData* g_instance = nullptr;

}  // namespace

UpPapawData* UpPapawData::SharedUpDate() {
    if (!g_instance) {
        g_instance = new UpPapawData();
        engine::Context::adopt(g_instance, [] { std::exchange(g_instance, nullptr)->release(); });
    }
    return g_instance;
}

void UpPapawData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

UpPapawData::~UpPapawData() = default;

void UpPapawData::initData() {
    // The reader doubles as the "already loaded" mark, so initData also does nothing after
    // initFromText.
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    readRows();
}

void UpPapawData::initFromText(const std::string& text) {
    upData.clear();
    reader = std::make_unique<HCSVFile>(",");
    reader->appendText(text);
    readRows();
}

void UpPapawData::readRows() {
    bool logged = false;
    // Row 0 is skipped: a text of three rows yields two records, and an empty one yields none.
    for (unsigned row = 1; row < reader->getRowCount(); ++row)
        upData.push_back(ElementRow::read(*reader, row, kTablePath, logged));
}

Up_Ddata UpPapawData::GetUpDateByKey(const std::string& key) { return findRowByKey(upData, key, scratch); }
