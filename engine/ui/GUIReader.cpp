/*
 * Turns JSON layouts into widget trees in two stages. First the text is parsed, its widgets are
 * checked and its actions are read into a ParsedFile, which is cached by path; a Failure thrown on
 * the way ends in one log line and a null result. Then a new tree is built from the cached
 * document on each call, and the actions are registered again for that tree. Building does no
 * checks of its own and relies on the first stage.
 */
#include "engine/ui/GUIReader.h"

#include <algorithm>
#include <functional>

#include "engine/armature/JsonFields.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace engine::ui {

// The whole document is kept because buildWidget reads it again for each new tree. Cached copies
// are const, so registration copies the actions and leaves these as they were.
struct GUIReader::ParsedFile {
    rapidjson::Document document;
    std::vector<UiActionData> actions;
};

namespace {

using json::Value;

// Thrown by the checking and reading helpers and caught in widgetFromJsonFile, where the reason
// goes into the log line.
struct Failure {
    std::string reason;
};

// Makes the widget and sets what belongs to its kind. The names here must match the list in
// validateWidget: a name only in that list would give null, which applyCommon dereferences.
Widget* makeKind(const std::string& kind, const Value& v) {
    if (kind == "Widget") return Widget::create();
    if (kind == "Panel") {
        Layout* panel = Layout::create();
        if (const Value* bg = json::member(v, "background"); bg && bg->IsObject()) {
            panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            panel->setBackGroundColor(json::getColor(*bg, "color", Color3B(255, 255, 255)));
            panel->setBackGroundColorOpacity(json::getOpacity(*bg, "opacity", 255));
        }
        return panel;
    }
    if (kind == "ImageView") {
        ImageView* image = ImageView::create();
        // Loading gives the widget the picture's size, so it has to come before applyCommon, where
        // a size in the layout replaces it.
        image->loadTexture(json::getString(v, "texture"));
        return image;
    }
    if (kind == "Button") {
        Button* button = Button::create();
        button->loadTextures(json::getString(v, "normal"), json::getString(v, "pressed"),
                             json::getString(v, "disabled"));
        if (const Value* title = json::member(v, "title"); title && title->IsObject()) {
            button->setTitleFontName(json::getString(*title, "font", "DejaVuSans"));
            button->setTitleFontSize(json::getFloat(*title, "size", 24.0f));
            button->setTitleText(json::getString(*title, "text"));
            button->setTitleColor(json::getColor(*title, "color", Color3B(255, 255, 255)));
        }
        return button;
    }
    if (kind == "CheckBox") {
        CheckBox* box = CheckBox::create();
        box->loadTextures(json::getString(v, "box"), json::getString(v, "cross"));
        box->setSelectedState(json::getBool(v, "selected", false));
        return box;
    }
    if (kind == "LoadingBar") {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture(json::getString(v, "texture"));
        bar->setPercent(json::getInt(v, "percent", 100));
        return bar;
    }
    if (kind == "TextAtlas") {
        TextAtlas* atlas = TextAtlas::create();
        atlas->setProperty(json::getString(v, "text"), json::getString(v, "charMap"), json::getInt(v, "itemWidth", 0),
                           json::getInt(v, "itemHeight", 0), json::getString(v, "startChar", "0"));
        return atlas;
    }
    if (kind == "Text") {
        Text* text = Text::create(json::getString(v, "text"), json::getString(v, "font", "DejaVuSans"),
                                  json::getFloat(v, "fontSize", 24.0f));
        text->setColor(json::getColor(v, "color", Color3B(255, 255, 255)));
        text->setWrapWidth(json::getFloat(v, "wrapWidth", 0.0f));
        return text;
    }
    return nullptr;
}

// Runs after makeKind. Absent fields mostly get fixed defaults, but size, anchor and touchEnabled
// keep what the widget already has, so an image keeps its picture's size and a button still takes
// touches.
void applyCommon(Widget* w, const Value& v) {
    w->setName(json::getString(v, "name"));
    w->setTag(json::getInt(v, "tag", Node::kInvalidTag));
    if (json::has(v, "size")) w->setSize(Size(json::getVec2(v, "size", Vec2()).x, json::getVec2(v, "size", Vec2()).y));
    w->setAnchorPoint(json::getVec2(v, "anchor", w->getAnchorPoint()));
    w->setPosition(json::getVec2(v, "position", Vec2()));
    Vec2 scale = json::getScale(v, "scale", Vec2(1, 1));
    w->setScaleX(scale.x);
    w->setScaleY(scale.y);
    w->setRotation(json::getFloat(v, "rotation", 0.0f));
    w->setVisible(json::getBool(v, "visible", true));
    w->setEnabled(json::getBool(v, "enabled", true));
    w->setTouchEnabled(json::getBool(v, "touchEnabled", w->isTouchEnabled()));
    w->setBright(json::getBool(v, "bright", true));
    w->setOpacity(json::getOpacity(v, "opacity", 255));
    w->setLocalZOrder(json::getInt(v, "z", 0));
}

// Checks a widget's description (and its children's) before anything is built.
void validateWidget(const Value& v, int depth) {
    // The root is at depth 0, so depth 64 passes and 65 fails. This also bounds the recursion in
    // buildWidget, which has no limit of its own.
    if (depth > 64) throw Failure{"widgets nested too deep"};
    if (!v.IsObject()) throw Failure{"a widget is not an object"};
    std::string kind = json::getString(v, "kind");
    static const char* kinds[] = {"Widget", "Panel", "ImageView", "Button", "CheckBox", "LoadingBar", "TextAtlas", "Text"};
    if (std::none_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return kind == k; })) {
        throw Failure{"unknown widget kind \"" + kind + "\""};
    }
    // Only the structure and the kind are checked; other fields are read later with fallbacks, so
    // a missing texture or size does not reject the file.
    if (const Value* children = json::member(v, "children")) {
        if (!children->IsArray()) throw Failure{"children is not a list"};
        for (const Value& c : children->GetArray()) validateWidget(c, depth + 1);
    }
}

// Builds a checked description from the top down: the widget, its common fields, then its
// children. It takes for granted that the kind is known and that children, if present, is a list.
Widget* buildWidget(const Value& v) {
    Widget* w = makeKind(json::getString(v, "kind"), v);
    applyCommon(w, v);
    if (const Value* children = json::member(v, "children")) {
        for (const Value& c : children->GetArray()) w->addChild(buildWidget(c), json::getInt(c, "z", 0));
    }
    return w;
}

// A key's easing shapes the stretch from that key to the next one. An absent name means linear,
// while an unknown one rejects the whole file.
TweenEasing easingOf(const Value& v) {
    std::string name = json::getString(v, "easing", "linear");
    if (name == "linear") return TweenEasing::Linear;
    if (name == "step") return TweenEasing::Step;
    if (name == "sineIn") return TweenEasing::SineIn;
    if (name == "sineOut") return TweenEasing::SineOut;
    if (name == "sineInOut") return TweenEasing::SineInOut;
    throw Failure{"unknown easing \"" + name + "\""};
}

UiActionKey readKey(const Value& v) {
    if (!v.IsObject() || !json::member(v, "time") || !json::member(v, "time")->IsNumber()) {
        throw Failure{"an action key without a time"};
    }
    UiActionKey k;
    k.time = json::getFloat(v, "time", 0.0f);
    if (k.time < 0) throw Failure{"an action key before time 0"};
    // A property the key does not give stays unset, so sampling passes over this key for it. A key
    // with only a rotation at 1 s does not disturb a move from 0 s to 2 s.
    if (json::isPair(json::member(v, "position"))) k.position = json::getVec2(v, "position", Vec2());
    if (json::has(v, "scale")) k.scale = json::getScale(v, "scale", Vec2(1, 1));
    if (json::has(v, "rotation")) k.rotation = json::getFloat(v, "rotation", 0.0f);
    if (json::has(v, "opacity")) k.opacity = json::getFloat(v, "opacity", 255.0f);
    k.easing = easingOf(v);
    return k;
}

UiActionData readAction(const Value& v) {
    if (!v.IsObject()) throw Failure{"an action is not an object"};
    UiActionData a;
    a.name = json::getString(v, "name");
    if (a.name.empty()) throw Failure{"an action without a name"};
    const Value* tracks = json::member(v, "tracks");
    if (tracks && !tracks->IsArray()) throw Failure{"action \"" + a.name + "\": tracks is not a list"};
    if (tracks) {
        for (const Value& t : tracks->GetArray()) {
            UiActionTrack track;
            track.widget = json::getString(t, "widget");
            const Value* keys = json::member(t, "keys");
            if (track.widget.empty() || !keys || !keys->IsArray()) throw Failure{"a track needs a widget and keys"};
            for (const Value& k : keys->GetArray()) track.keys.push_back(readKey(k));
            // Sampling needs the keys in time order. The stable sort keeps file order for equal
            // times, which allows a jump: with 5 and then 8 both at 1 s, the value runs up to 5
            // and is 8 from 1 s on.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const UiActionKey& x, const UiActionKey& y) { return x.time < y.time; });
            for (const auto& k : track.keys) a.duration = std::max(a.duration, k.time);
            a.tracks.push_back(std::move(track));
        }
    }
    // The stated duration can lengthen an action but not cut it. With the last key at 1.5 s, a
    // duration of 2 holds the last pose for 0.5 s more, and a duration of 1 still gives 1.5.
    a.duration = std::max(a.duration, json::getFloat(v, "duration", 0.0f));
    return a;
}

// Turns "ui/Prop_UI.ExportJson" into "Prop_UI.ExportJson"; a path without a slash is returned as
// it is. Layouts with the same name in different folders share one registration, and the one
// loaded last holds it.
std::string bareFileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    static GUIReader instance;
    // What it holds goes with the context; the object itself lives on.
    static const bool emptied = (Context::addEmptier(&instance, [] { instance.purge(); }), true);
    (void)emptied;
    return &instance;
}

namespace {

// Reads the whole file's content before a widget exists, so a bad action rejects the layout
// without leaving a half-built tree behind.
std::shared_ptr<GUIReader::ParsedFile> parseLayout(const std::string& text) {
    auto parsed = std::make_shared<GUIReader::ParsedFile>();
    std::string error;
    if (!JsonText::parse(parsed->document, text, &error)) throw Failure{error};
    const Value* root = json::member(parsed->document, "root");
    if (!root) throw Failure{"no root widget"};
    validateWidget(*root, 0);
    if (const Value* actions = json::member(parsed->document, "actions")) {
        if (!actions->IsArray()) throw Failure{"actions is not a list"};
        for (const Value& a : actions->GetArray()) parsed->actions.push_back(readAction(a));
    }
    return parsed;
}

}  // namespace

Widget* GUIReader::widgetFromJsonFile(const std::string& assetPath) {
    std::shared_ptr<const ParsedFile> parsed;
    if (auto it = m_cache.find(assetPath); it != m_cache.end()) {
        parsed = it->second;
    } else {
        std::string text = FileUtils::getInstance()->getStringFromFile(assetPath);
        // An empty file is treated like an unreadable one.
        if (text.empty()) {
            logLine("LAYOUT", "[%s] cannot be read", assetPath.c_str());
            return nullptr;
        }
        try {
            parsed = parseLayout(text);
        } catch (const Failure& f) {
            logLine("LAYOUT", "[%s] skipped: %s", assetPath.c_str(), f.reason.c_str());
            return nullptr;
        }
        // Reached only after a full parse. Failures are not cached, so the next call reads the
        // file again.
        m_cache[assetPath] = parsed;
    }
    Widget* root = buildWidget(*json::member(parsed->document, "root"));
    // Done on cache hits too, since each call makes a new tree and the actions must find their
    // widgets in the latest one.
    ActionManagerEx::getInstance()->registerLayoutActions(bareFileName(assetPath), root, parsed->actions);
    return root;
}

// Trees already built and actions already registered are not touched; the next load of a path
// reads and checks its file again.
void GUIReader::purge() { m_cache.clear(); }

}  // namespace engine::ui
