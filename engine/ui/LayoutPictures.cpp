/*
 * Finds the pictures and texts a layout will need by walking its JSON, without making widgets, so
 * they can be loaded and rendered ahead of time. One walk gathers picture paths, another gathers
 * texts with their font settings; both stop at fixed depth and count limits. The keys and defaults
 * here must stay in step with GUIReader, or the work done ahead will not match what the widgets
 * ask for.
 */
#include "engine/ui/LayoutPictures.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

namespace {

// The members that GUIReader loads a picture from.
constexpr const char* kPictureKeys[] = {"texture", "normal", "pressed", "disabled", "box", "cross", "charMap"};

// The string_view makes this compare characters; two plain pointers would compare addresses.
bool isPictureKey(const char* key) {
    return std::any_of(std::begin(kPictureKeys), std::end(kPictureKeys),
                       [&](const char* k) { return std::string_view(k) == key; });
}

// Goes by key name alone, at whatever level it appears, without looking at the widget's kind.
// Paths come out once each, in the order first met.
void collect(const rapidjson::Value& v, int depth, std::vector<std::string>& out) {
    if (depth > LayoutPictures::kMaxDepth || out.size() >= LayoutPictures::kMaxPictures) return;
    if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const rapidjson::Value& value = it->value;
            if (value.IsString() && value.GetStringLength() > 0 && isPictureKey(it->name.GetString())) {
                std::string path(value.GetString(), value.GetStringLength());
                // The count is tested again because the loop over this object's members goes on
                // after the list has filled up.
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

// v must be an object. A member that is absent or not a string gives the fallback.
std::string stringOf(const rapidjson::Value& v, const char* key, const char* fallback) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd() || !it->value.IsString()) return fallback;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Whole numbers count too, so a size written as 24 gives 24.0.
float floatOf(const rapidjson::Value& v, const char* key, float fallback) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// Text widgets and button titles, with the font, size and wrap width GUIReader gives them.
void collectTexts(const rapidjson::Value& v, int depth, std::vector<LayoutPictures::TextItem>& out) {
    // One test on entry is enough for the count, since an object adds at most one item before its
    // members are walked.
    if (depth > LayoutPictures::kMaxDepth || out.size() >= LayoutPictures::kMaxTexts) return;
    if (v.IsObject()) {
        const std::string kind = stringOf(v, "kind", "");
        if (kind == "Text") {
            out.push_back({stringOf(v, "text", ""), stringOf(v, "font", "DejaVuSans"), floatOf(v, "fontSize", 24.0f),
                           floatOf(v, "wrapWidth", 0.0f)});
        } else if (kind == "Button") {
            auto title = v.FindMember("title");
            if (title != v.MemberEnd() && title->value.IsObject()) {
                const rapidjson::Value& t = title->value;
                // Titles get wrap width 0, so they are rendered only once, unwrapped.
                out.push_back({stringOf(t, "text", ""), stringOf(t, "font", "DejaVuSans"), floatOf(t, "size", 24.0f), 0});
            }
        }
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) collectTexts(it->value, depth + 1, out);
    } else if (v.IsArray()) {
        for (const rapidjson::Value& item : v.GetArray()) collectTexts(item, depth + 1, out);
    }
}

}  // namespace

std::vector<LayoutPictures::TextItem> LayoutPictures::textsOf(const std::string& layoutText) {
    std::vector<TextItem> texts;
    rapidjson::Document document;
    // Text that does not parse gives an empty list, with no error passed on.
    if (!JsonText::parse(document, layoutText)) return texts;
    collectTexts(document, 0, texts);
    return texts;
}

std::vector<std::string> LayoutPictures::of(const std::string& layoutText) {
    std::vector<std::string> pictures;
    rapidjson::Document document;
    if (!JsonText::parse(document, layoutText)) return pictures;
    collect(document, 0, pictures);
    return pictures;
}

namespace {

// A text widget renders first unwrapped, then at its wrap width.
void prerenderTextsOf(const std::string& layout) {
    for (const LayoutPictures::TextItem& t : LayoutPictures::textsOf(layout)) {
        LabelTTF::prerender(t.text, t.font, t.size);
        // A wrap width of 200 leads to two renders of the text, and a width of 0 to one.
        if (t.wrapWidth > 0) LabelTTF::prerender(t.text, t.font, t.size, t.wrapWidth);
    }
}

}  // namespace

std::vector<std::string> LayoutPictures::ofAsset(const std::string& layoutAsset) {
    return of(FileUtils::getInstance()->getStringFromFile(layoutAsset));
}

// Reads the layout once for both walks. The result counts only pictures for which addImage gave a
// texture, so 5 paths with one failure return 4; texts are not counted.
int LayoutPictures::preload(const std::string& layoutAsset) {
    const std::string layout = FileUtils::getInstance()->getStringFromFile(layoutAsset);
    int loaded = 0;
    for (const std::string& picture : of(layout)) {
        if (TextureCache::getInstance()->addImage(picture)) ++loaded;
    }
    prerenderTextsOf(layout);
    return loaded;
}

// Does only the text half of preload, leaving the pictures unloaded.
void LayoutPictures::prerenderTexts(const std::string& layoutAsset) {
    prerenderTextsOf(FileUtils::getInstance()->getStringFromFile(layoutAsset));
}

}  // namespace engine::ui
