#include "board/GB2ShapeCache.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::Value;

namespace {

// "{x,y}" as the shape editor writes points; anything unreadable is (0, 0).
engine::Vec2 pointFromText(const std::string& text) {
    float x = 0.0f;
    float y = 0.0f;
    if (std::sscanf(text.c_str(), " { %f , %f }", &x, &y) != 2) return engine::Vec2();
    return engine::Vec2(x, y);
}

const Value& entry(const Value::Dictionary& dict, const char* key) {
    static const Value kNothing;
    auto found = dict.find(key);
    return found == dict.end() ? kNothing : found->second;
}

const Value::Dictionary& dictionaryAt(const Value::Dictionary& dict, const char* key) {
    static const Value::Dictionary kEmpty;
    const Value& value = entry(dict, key);
    return value.getType() == Value::Type::Dictionary ? value.asDictionary() : kEmpty;
}

const Value::Array& arrayAt(const Value::Dictionary& dict, const char* key) {
    static const Value::Array kEmpty;
    const Value& value = entry(dict, key);
    return value.getType() == Value::Type::Array ? value.asArray() : kEmpty;
}

b2FixtureDef settingsOf(const Value::Dictionary& fixture) {
    b2FixtureDef def;
    def.filter.categoryBits = static_cast<uint16>(entry(fixture, "filter_categoryBits").asInt());
    def.filter.maskBits = static_cast<uint16>(entry(fixture, "filter_maskBits").asInt());
    def.filter.groupIndex = static_cast<int16>(entry(fixture, "filter_groupIndex").asInt());
    def.friction = entry(fixture, "friction").asFloat();
    def.density = entry(fixture, "density").asFloat();
    def.restitution = entry(fixture, "restitution").asFloat();
    def.isSensor = entry(fixture, "isSensor").asInt() != 0;
    return def;
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    static GB2ShapeCache instance;
    return &instance;
}

const std::vector<std::string>& GB2ShapeCache::boardShapeFiles() {
    static const std::vector<std::string> kFiles = {
        "cylinder/bubble.plist",           "cylinder/gem.plist",
        "cylinder/jar_gold.plist",         "cylinder/jar_green.plist",
        "cylinder/jar_purple.plist",       "cylinder/jar_gold_collide.plist",
        "cylinder/jar_green_collide.plist", "cylinder/jar_purple_collide.plist",
    };
    return kFiles;
}

void GB2ShapeCache::reset() { shapeObjects.clear(); }

void GB2ShapeCache::addShapesWithFile(const std::string& path) {
    // An empty dictionary means a missing, empty or malformed file alike, so ask first.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::logLine(kLogTag, "Shape-file not found [%s]", path.c_str());
        return;
    }
    // Parsed here rather than through readDictionary, so a malformed file logs only our line.
    const Value::Dictionary root = engine::PropertyList::parseDictionary(files->getStringFromFile(path));
    if (root.empty()) {
        engine::logLine(kLogTag, "plist file empty or not existing [%s]", path.c_str());
        return;
    }
    const Value::Dictionary& metadata = dictionaryAt(root, "metadata");
    const int format = entry(metadata, "format").asInt();
    ptmRatio = entry(metadata, "ptm_ratio").asFloat();
    if (format != 1) engine::logLine(kLogTag, "Format not supported [%s: %d]", path.c_str(), format);
    // A zero ratio would put every coordinate at infinity.
    if (ptmRatio <= 0.0f) ptmRatio = 32.0f;
    addBodies(dictionaryAt(root, "bodies"));
}

void GB2ShapeCache::addBodies(const Value::Dictionary& bodies) {
    for (const auto& [name, body] : bodies) {
        if (body.getType() != Value::Type::Dictionary) continue;
        shapeObjects[name] = readBody(body.asDictionary());
    }
}

std::unique_ptr<GB2ShapeCache::BodyDef> GB2ShapeCache::readBody(const Value::Dictionary& body) const {
    auto record = std::make_unique<BodyDef>();
    record->anchorPoint = pointFromText(entry(body, "anchorpoint").asString());
    for (const Value& fixture : arrayAt(body, "fixtures")) {
        if (fixture.getType() == Value::Type::Dictionary) readFixture(fixture.asDictionary(), *record);
    }
    return record;
}

void GB2ShapeCache::readFixture(const Value::Dictionary& fixture, BodyDef& into) const {
    const b2FixtureDef settings = settingsOf(fixture);
    const int callbackData = entry(fixture, "userdataCbValue").asInt();
    const std::string type = entry(fixture, "fixture_type").asString();
    auto append = [&](std::unique_ptr<b2Shape> shape) {
        auto def = std::make_unique<FixtureDef>();
        def->fixture = settings;
        def->shape = std::move(shape);
        def->fixture.shape = def->shape.get();
        def->callbackData = callbackData;
        into.fixtures.push_back(std::move(def));
    };
    if (type == "POLYGON") {
        for (const Value& polygon : arrayAt(fixture, "polygons")) {
            if (polygon.getType() != Value::Type::Array) continue;
            b2Vec2 points[b2_maxPolygonVertices];
            int count = 0;
            for (const Value& point : polygon.asArray()) {
                if (count == b2_maxPolygonVertices) break;
                const engine::Vec2 p = pointFromText(point.asString());
                points[count++].Set(p.x / ptmRatio, p.y / ptmRatio);
            }
            // Box2D asserts on fewer than three points; such a polygon is no outline at all.
            if (count < 3) continue;
            auto shape = std::make_unique<b2PolygonShape>();
            shape->Set(points, count);
            append(std::move(shape));
        }
    } else if (type == "CIRCLE") {
        const Value::Dictionary& circle = dictionaryAt(fixture, "circle");
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_radius = entry(circle, "radius").asFloat() / ptmRatio;
        const engine::Vec2 centre = pointFromText(entry(circle, "position").asString());
        shape->m_p.Set(centre.x / ptmRatio, centre.y / ptmRatio);
        append(std::move(shape));
    } else {
        engine::logLine(kLogTag, "Unknown fixtureType [%s]", type.c_str());
    }
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) {
    const BodyDef* record = findBody(name);
    if (!record || !body) return;
    for (const auto& def : record->fixtures) body->CreateFixture(&def->fixture);
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& name) const {
    const BodyDef* record = findBody(name);
    return record ? record->anchorPoint : engine::Vec2();
}

const GB2ShapeCache::BodyDef* GB2ShapeCache::findBody(const std::string& name) const {
    auto found = shapeObjects.find(name);
    return found == shapeObjects.end() ? nullptr : found->second.get();
}
