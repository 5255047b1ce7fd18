// Layout files ("UI/*.ExportJson") built into widget trees, their actions played a little.
#include <cstddef>
#include <cstdint>

#include "FuzzAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzAssets::instance().write("UI/Fuzz_UI.ExportJson", data, size);
    engine::ui::GUIReader* reader = engine::ui::GUIReader::getInstance();
    if (engine::ui::Widget* root = reader->widgetFromJsonFile("UI/Fuzz_UI.ExportJson")) {
        // Our own reference is held across the update, so the tree stays alive while its actions
        // run, whatever they let go of.
        root->retain();
        engine::ui::ActionManagerEx::getInstance()->update(0.5f);
        root->release();
    }
    // Actions, reader and pool are emptied even when no widget came out, so nothing waits for the
    // next input. The pool goes last, to take in what the two calls before it may have put there.
    engine::ui::ActionManagerEx::getInstance()->releaseActions();
    reader->purge();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
