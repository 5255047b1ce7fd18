// Stored player record values: the Base64 texts the store holds, read back as numbers. The
// first byte picks which record reads the rest.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "engine/platform/UserDefault.h"
#include "state/UserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    engine::UserDefault::setStorePath(FuzzAssets::instance().root() + "/store.db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseStr(text);
    if (size == 0) return 0;
    // The store keeps texts up to the first NUL, as SQLite's text binding does.
    const std::string value(text.c_str() + 1);
    UserData* user = UserData::sharedUserData();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    switch (data[0] % 4) {
        case 0:
            store->setStringForKey("USER_GOLD", value);
            user->GetUserGold();
            break;
        case 1:
            store->setStringForKey("UNLOCK_LEVEL", value);
            user->GetUnlockLevel();
            break;
        case 2:
            store->setStringForKey("LEVEL_HIGH_SCORE_3", value);
            user->GetLevelHighScore(3);
            break;
        default:
            user->GetValueByKey("NO_SUCH_KEY", value.c_str());
            break;
    }
    return 0;
}
