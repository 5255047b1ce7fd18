// The picture and text lists a loading screen takes from a layout ("UI/*.ExportJson").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "engine/ui/LayoutPictures.h"

using engine::ui::LayoutPictures;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit length, so NUL bytes inside the input reach the parser too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pictures = LayoutPictures::of(text);
    // A trap kills the process, which is how a broken promise shows up as a crash on this input.
    if (pictures.size() > LayoutPictures::kMaxPictures) __builtin_trap();
    for (const std::string& picture : pictures)
        if (picture.empty()) __builtin_trap();
    // Sorting puts equal names side by side, which adjacent_find needs to see a repeat.
    std::sort(pictures.begin(), pictures.end());
    if (std::adjacent_find(pictures.begin(), pictures.end()) != pictures.end()) __builtin_trap();
    if (LayoutPictures::textsOf(text).size() > LayoutPictures::kMaxTexts) __builtin_trap();
    return 0;
}
