/*
 * Loads a comma-separated table into a vector of rows and looks rows up by key, through one shared
 * instance made on first use. Both loaders set `reader` and then call readRows, which appends.
 */
#include "data/UpPapawData.h"

#include "data/HCSVFile.h"

namespace {

UpPapawData* g_instance = nullptr;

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
    // A text loaded by initFromText also sets `reader`, so a later initData keeps those rows and
    // never opens the file.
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
    // Row 0 is skipped: a table of 5 rows gives 4 entries.
    for (unsigned row = 1; row < reader->getRowCount(); ++row)
        upData.push_back(ElementRow::read(*reader, row, kTablePath, logged));
}

Up_Ddata UpPapawData::GetUpDateByKey(const std::string& key) { return findRowByKey(upData, key, scratch); }
