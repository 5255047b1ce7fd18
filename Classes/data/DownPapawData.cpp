/*
 * Keeps the down-element rows in memory behind one shared object. SharedDownDate hands it out
 * empty, so initData or initFromText has to run before GetDownDateByKey can find a row. Both fill
 * downData through readRows, which leaves out row 0.
 */
#include "data/DownPapawData.h"

#include <utility>

#include "data/HCSVFile.h"
#include "engine/base/Context.h"

namespace {

DownPapawData* g_instance = nullptr;

}  // namespace

DownPapawData* DownPapawData::SharedDownDate() {
    if (!g_instance) {
        g_instance = new DownPapawData();
        engine::Context::adopt(g_instance, [] { std::exchange(g_instance, nullptr)->release(); });
    }
    return g_instance;
}

void DownPapawData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

DownPapawData::~DownPapawData() = default;

void DownPapawData::initData() {
    // The reader is set even when the file cannot be opened, so a failed read is not tried again.
    if (reader) return;
    reader = std::make_unique<HCSVFile>(",");
    reader->openFile(kTablePath);
    readRows();
}

void DownPapawData::initFromText(const std::string& text) {
    downData.clear();
    reader = std::make_unique<HCSVFile>(",");
    reader->appendText(text);
    readRows();
}

void DownPapawData::readRows() {
    bool logged = false;
    for (unsigned row = 1; row < reader->getRowCount(); ++row)
        downData.push_back(ElementRow::read(*reader, row, kTablePath, logged));
}

Down_Ddata DownPapawData::GetDownDateByKey(const std::string& key) { return findRowByKey(downData, key, scratch); }
