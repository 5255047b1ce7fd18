/*
 * Reads body outlines from property-list text and turns them into Box2D fixture definitions in
 * metres, kept by body name until they are stamped onto a body. Loading goes from the root
 * dictionary to its bodies, their fixtures and then single polygons or circles; a bad piece is
 * logged and dropped while its neighbours stay. The scale in a file's metadata has to be known
 * before its bodies are read, because each coordinate is divided by it. Missing keys and wrong
 * types read as empty values, so the readers need few checks of their own.
 */
#include "board/GB2ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "board/BoardUnits.h"
#include "board/PolygonCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::Value;

namespace {

// "{x,y}" as the shape editor writes points, with nothing after the brace.
std::optional<engine::Vec2> readPoint(const Value& value) {
    if (value.getType() != Value::Type::String) return std::nullopt;
    const std::string& text = value.asString();
    float x = 0.0f;
    float y = 0.0f;
    int end = -1;
    // %n is not counted in the result, hence 2, and it is reached only after the closing brace, so
    // end stays -1 without one. "{12,-4.5}" gives end 9, its full length; "{1,2}x" gives 5 against
    // 6 and is refused.
    if (std::sscanf(text.c_str(), " { %f , %f } %n", &x, &y, &end) != 2 || end < 0 ||
        static_cast<size_t>(end) != text.size() || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return engine::Vec2(x, y);
}

// The anchor point: anything unreadable is (0, 0).
engine::Vec2 pointOrOrigin(const Value& value) { return readPoint(value).value_or(engine::Vec2()); }

// Box2D takes any number here, but a negative density can drive a body's inertia below zero
// (an assertion), and a NaN poisons the whole world; such values read as 0.
float boundedSetting(const Value& value, float most) {
    // With a limit of 1000, a density of 2500 reads as 1000 and one of -1 reads as 0.
    const float number = value.asFloat();
    if (!std::isfinite(number) || number < 0.0f) return 0.0f;
    return std::min(number, most);
}

const Value& entry(const Value::Dictionary& dict, const char* key) {
    // One shared empty value stands for any missing key, so a reference can be returned either
    // way. A found entry's reference lives only as long as the dictionary.
    static const Value kNothing;
    auto found = dict.find(key);
    return found == dict.end() ? kNothing : found->second;
}

// A value of the wrong type counts as missing, so callers can loop over or search the result
// without testing it.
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

// Leaves def.shape unset; readFixture points each copy at its own shape.
b2FixtureDef settingsOf(const Value::Dictionary& fixture) {
    b2FixtureDef def;
    def.filter.categoryBits = static_cast<uint16>(entry(fixture, "filter_categoryBits").asInt());
    def.filter.maskBits = static_cast<uint16>(entry(fixture, "filter_maskBits").asInt());
    def.filter.groupIndex = static_cast<int16>(entry(fixture, "filter_groupIndex").asInt());
    def.friction = boundedSetting(entry(fixture, "friction"), GB2ShapeCache::kMaxFriction);
    def.density = boundedSetting(entry(fixture, "density"), GB2ShapeCache::kMaxDensity);
    def.restitution = boundedSetting(entry(fixture, "restitution"), GB2ShapeCache::kMaxRestitution);
    def.isSensor = entry(fixture, "isSensor").asInt() != 0;
    return def;
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    static GB2ShapeCache instance;
    // The loaded shapes go with the context; the cache itself lives on.
    static const bool emptied = (engine::Context::addEmptier(&instance, [] { instance.reset(); }), true);
    (void)emptied;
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

// Bodies already built keep their fixtures, since Box2D clones the shape when it creates one.
// Pointers handed out by findBody die here.
void GB2ShapeCache::reset() { shapeObjects.clear(); }

void GB2ShapeCache::addShapesWithFile(const std::string& path) {
    // An empty dictionary means a missing, empty or malformed file alike, so ask first.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::logLine(kLogTag, "Shape-file not found [%s]", path.c_str());
        return;
    }
    addShapesFromText(files->getStringFromFile(path), path);
}

void GB2ShapeCache::addShapesFromText(const std::string& text, const std::string& path) {
    // Parsed here rather than through readDictionary, so a malformed file logs only our line.
    const Value::Dictionary root = engine::PropertyList::parseDictionary(text);
    if (root.empty()) {
        engine::logLine(kLogTag, "plist file empty or not existing [%s]", path.c_str());
        return;
    }
    const Value::Dictionary& metadata = dictionaryAt(root, "metadata");
    const int format = entry(metadata, "format").asInt();
    // One ratio for the whole cache, overwritten by each file and used by readFixture, so it must
    // be set before addBodies runs.
    ptmRatio = entry(metadata, "ptm_ratio").asFloat();
    // Another format is reported but does not stop the load.
    if (format != 1) engine::logLine(kLogTag, "Format not supported [%s: %d]", path.c_str(), format);
    // A zero (or unreadable) ratio would put every coordinate at infinity.
    if (!std::isfinite(ptmRatio) || ptmRatio <= 0.0f) ptmRatio = units::kPointsPerMetre;
    addBodies(dictionaryAt(root, "bodies"), path);
}

void GB2ShapeCache::addBodies(const Value::Dictionary& bodies, const std::string& path) {
    for (const auto& [name, body] : bodies) {
        if (body.getType() != Value::Type::Dictionary) continue;
        // A name that turns up again replaces the earlier record and frees it, so the last file
        // loaded wins.
        shapeObjects[name] = readBody(body.asDictionary(), path + " " + name);
    }
}

std::unique_ptr<GB2ShapeCache::BodyDef> GB2ShapeCache::readBody(const Value::Dictionary& body,
                                                                const std::string& where) const {
    auto record = std::make_unique<BodyDef>();
    record->anchorPoint = pointOrOrigin(entry(body, "anchorpoint"));
    for (const Value& fixture : arrayAt(body, "fixtures")) {
        if (fixture.getType() == Value::Type::Dictionary) readFixture(fixture.asDictionary(), *record, where);
    }
    return record;
}

// One entry of the list can become several Box2D fixtures, one per polygon, all with the same
// settings and callback value.
void GB2ShapeCache::readFixture(const Value::Dictionary& fixture, BodyDef& into, const std::string& where) const {
    const b2FixtureDef settings = settingsOf(fixture);
    const int callbackData = entry(fixture, "userdataCbValue").asInt();
    const std::string type = entry(fixture, "fixture_type").asString();
    auto append = [&](std::unique_ptr<b2Shape> shape) {
        auto def = std::make_unique<FixtureDef>();
        def->fixture = settings;
        def->shape = std::move(shape);
        // The shape lives on the heap, so this pointer stays good when the owning pointers move as
        // the vector grows.
        def->fixture.shape = def->shape.get();
        def->callbackData = callbackData;
        into.fixtures.push_back(std::move(def));
    };
    if (type == "POLYGON") {
        int index = 0;
        for (const Value& polygon : arrayAt(fixture, "polygons")) {
            ++index;
            const char* fault = nullptr;
            b2Vec2 points[b2_maxPolygonVertices];
            int count = 0;
            // The length is checked before any point is copied, because the array has room for
            // just b2_maxPolygonVertices of them.
            if (polygon.getType() != Value::Type::Array) {
                fault = "not a list of points";
            } else if (polygon.asArray().size() > static_cast<size_t>(b2_maxPolygonVertices)) {
                fault = "more than 8 points";
            } else {
                for (const Value& point : polygon.asArray()) {
                    const std::optional<engine::Vec2> p = readPoint(point);
                    if (!p) {
                        fault = "a point that does not read as {x,y}";
                        break;
                    }
                    // With a ratio of 32, the point {64,16} becomes (2, 0.5) metres.
                    points[count++].Set(p->x / ptmRatio, p->y / ptmRatio);
                }
            }
            // Box2D asserts on an outline it cannot use, so the points are tested before Set sees
            // them. A fault found while reading is kept, as it names the real cause.
            if (!fault) fault = PolygonCheck::fault(points, count);
            if (fault) {
                engine::logLine(kLogTag, "[%s] polygon %d skipped: %s", where.c_str(), index, fault);
                // Drops this polygon alone; the others of the fixture are still added.
                continue;
            }
            auto shape = std::make_unique<b2PolygonShape>();
            shape->Set(points, count);
            append(std::move(shape));
        }
    } else if (type == "CIRCLE") {
        const Value::Dictionary& circle = dictionaryAt(fixture, "circle");
        const float radius = entry(circle, "radius").asFloat() / ptmRatio;
        const std::optional<engine::Vec2> centre = readPoint(entry(circle, "position"));
        // A centre that cannot be read counts as the body's own origin.
        const b2Vec2 at = centre ? b2Vec2(centre->x / ptmRatio, centre->y / ptmRatio) : b2Vec2(0.0f, 0.0f);
        if (!PolygonCheck::inRange(radius) || radius <= 0.0f || !PolygonCheck::inRange(at.x) ||
            !PolygonCheck::inRange(at.y)) {
            engine::logLine(kLogTag, "[%s] circle skipped: radius or centre not a finite size on the board",
                            where.c_str());
            return;
        }
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_radius = radius;
        shape->m_p = at;
        append(std::move(shape));
    } else {
        engine::logLine(kLogTag, "Unknown fixtureType [%s]", type.c_str());
    }
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) {
    const BodyDef* record = findBody(name);
    if (!record || !body) return;
    // The stored definitions can serve any number of bodies, as CreateFixture clones the shape.
    // They carry no user data, so ContactListener::nodeOf falls back to the body's node.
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
