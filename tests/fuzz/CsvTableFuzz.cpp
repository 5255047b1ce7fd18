// The CSV tables under "config_CSV/", read from memory as the file reader would read them;
// BJ_FUZZ_TABLE picks which one this target reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "data/DataBounds.h"
#include "data/DownPapawData.h"
#include "data/MapGuankaData.h"
#include "data/NumberPattern.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"

#ifndef BJ_FUZZ_TABLE
#error "BJ_FUZZ_TABLE names the table: 1 Papaw, 2 PapawUp, 3 PapawDown, 4 Point"
#endif

namespace {

// The up and down tables share this row type, so one check serves both. A count outside 0 to
// kMaxAnimationFiles, both ends allowed, traps, and the run ends as a crash. The table numbers 1
// and 4 build without a call to it, hence maybe_unused.
[[maybe_unused]] void checkElements(const std::vector<ElementRow>& rows) {
    for (const ElementRow& row : rows) {
        if (row.animCount < 0 || row.animCount > DataBounds::kMaxAnimationFiles) __builtin_trap();
        // The result is dropped; the call is here to run the formatter on a pattern that comes
        // straight from the input.
        NumberPattern::format(row.armature, {row.col8});
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is passed along, so NUL bytes inside the input stay in the text instead of ending
    // it.
    const std::string text(reinterpret_cast<const char*>(data), size);
#if BJ_FUZZ_TABLE == 1
    PapawData* table = PapawData::SharedBubbleDate();
    table->initFromText(text);
    for (const BUBBLE_DATA& row : table->GetBubbleDate()) {
        if (row.animCount < 0 || row.animCount > DataBounds::kMaxAnimationFiles) __builtin_trap();
        NumberPattern::format(row.armature, {row.C});
        PapawData::animationFiles(row.animFile, row.animCount);
    }
    table->GetBubbleDateByKey("red");
    // The table is a singleton, so it is dropped after each input to keep one input's rows from
    // reaching the next.
    PapawData::destroyInstance();
#elif BJ_FUZZ_TABLE == 2
    UpPapawData::SharedUpDate()->initFromText(text);
    checkElements(UpPapawData::SharedUpDate()->GetUpDate());
    UpPapawData::SharedUpDate()->GetUpDateByKey("cloud");
    UpPapawData::destroyInstance();
#elif BJ_FUZZ_TABLE == 3
    DownPapawData::SharedDownDate()->initFromText(text);
    checkElements(DownPapawData::SharedDownDate()->GetDownDate());
    DownPapawData::SharedDownDate()->GetDownDateByKey("leaf");
    DownPapawData::destroyInstance();
#else
    // The scratch folder has no table, so the first use reads nothing.
    MapGuankaData* map = MapGuankaData::ShareLevelMapData();
    map->initFromText(text);
    if (map->GetUserLevelData().size() > static_cast<size_t>(DataBounds::kMaxLevels)) __builtin_trap();
    // Each row is looked up by its own page number, so the lookup gets the odd and repeated
    // numbers that the input holds.
    for (const UserLevelData& row : map->GetUserLevelData()) map->GetMapLevelData(row.pageNum);
    map->GetUserLevelDataByID(5);
    MapGuankaData::destroyInstance();
#endif
    return 0;
}
