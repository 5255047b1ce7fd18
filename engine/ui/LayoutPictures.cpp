#include "engine/ui/LayoutPictures.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

namespace {

// The members that GUIReader loads a picture from.
constexpr const char* kPictureKeys[] = {"texture", "normal", "pressed", "disabled", "box", "cross", "charMap"};

bool isPictureKey(const char* key) {
    return std::any_of(std::begin(kPictureKeys), std::end(kPictureKeys),
                       [&](const char* k) { return std::string_view(k) == key; });
}

void collect(const rapidjson::Value& v, int depth, std::vector<std::string>& out) {
    if (depth > LayoutPictures::kMaxDepth || out.size() >= LayoutPictures::kMaxPictures) return;
    if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const rapidjson::Value& value = it->value;
            if (value.IsString() && value.GetStringLength() > 0 && isPictureKey(it->name.GetString())) {
                std::string path(value.GetString(), value.GetStringLength());
                if (std::find(out.begin(), out.end(), path) == out.end() && out.size() < LayoutPictures::kMaxPictures)
                    out.push_back(std::move(path));
            } else {
                collect(value, depth + 1, out);
            }
        }
    } else if (v.IsArray()) {
        for (const rapidjson::Value& item : v.GetArray()) collect(item, depth + 1, out);
    }
}

}  // namespace

std::vector<std::string> LayoutPictures::of(const std::string& layoutText) {
    std::vector<std::string> pictures;
    rapidjson::Document document;
    document.Parse(layoutText.c_str(), layoutText.size());
    if (document.HasParseError()) return pictures;
    collect(document, 0, pictures);
    return pictures;
}

int LayoutPictures::preload(const std::string& layoutAsset) {
    int loaded = 0;
    for (const std::string& picture : of(FileUtils::getInstance()->getStringFromFile(layoutAsset))) {
        if (TextureCache::getInstance()->addImage(picture)) ++loaded;
    }
    return loaded;
}

}  // namespace engine::ui
