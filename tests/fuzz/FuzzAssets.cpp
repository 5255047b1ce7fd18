/*
 * Gives the fuzz targets a folder on disk for inputs that must be read through a path. The first
 * call of instance() makes the folder and registers its removal; fuzzQuietEngine() makes that call
 * and hands the folder to the engine, so a relative path given to write() is the same one the
 * engine's readers open.
 */
#include "FuzzAssets.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

void removeRoot() {
    // The overload with an error code reports a failed removal there instead of throwing, since an
    // exception leaving an exit handler would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(FuzzAssets::instance().root(), ignored);
}

}  // namespace

// Never destroyed: the folder is removed by an exit handler, after static destructors.
FuzzAssets& FuzzAssets::instance() {
    static FuzzAssets* assets = new FuzzAssets();
    return *assets;
}

FuzzAssets::FuzzAssets() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bj-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs the string's own buffer, and afterwards
    // `pattern` holds the real path.
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: no scratch folder");
        std::abort();
    }
    m_root = pattern;
    std::atexit(removeRoot);
}

void FuzzAssets::write(const std::string& relativePath, const uint8_t* data, size_t size) const {
    const std::filesystem::path full = std::filesystem::path(m_root) / relativePath;
    // An output stream does not create folders, so "UI" must exist before "UI/Fuzz_UI.ExportJson"
    // is opened.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void fuzzQuietEngine() {
    engine::setLogQuiet(true);
    engine::FileUtils::getInstance()->setAssetRoot(FuzzAssets::instance().root());
}
