/*
 * Turns a level's JSON into plain lists and numbers that replace those of the level before.
 * InitLveleData builds the path and reads the file; loadFromText does the rest, giving readList a
 * small reader function for each kind of record. Absent members fall back to defaults, so a sparse
 * level still loads, and only a root that is not an object makes loadFromText return false.
 */
#include "data/GuankaData.h"

#include <utility>

#include "data/DataBounds.h"
#include "data/JsonField.h"
#include "data/NumberPattern.h"
#include "engine/base/Context.h"
#include "engine/platform/FileUtils.h"

namespace {

GuankaData* g_instance = nullptr;

// A placement entry of "sub" or "tile": same members, different record.
template <typename Record>
Record readPlacement(const rapidjson::Value& element) {
    Record record;
    record.key = JsonField::getString(element, "key");
    record.x = JsonField::getInt(element, "x");
    record.y = JsonField::getInt(element, "y");
    record.T = JsonField::getInt(element, "T");
    return record;
}

LEVELDATA readBubble(const rapidjson::Value& element) {
    LEVELDATA bubble;
    // key and F fall back to the record's own "N", the numbers to 0.
    bubble.key = JsonField::getString(element, "key", bubble.key);
    bubble.x = JsonField::getInt(element, "x");
    bubble.y = JsonField::getInt(element, "y");
    bubble.T = JsonField::getInt(element, "T");
    bubble.I = JsonField::getInt(element, "I");
    bubble.C = JsonField::getInt(element, "C");
    bubble.F = JsonField::getString(element, "F", bubble.F);
    return bubble;
}

ObjChance readChance(const rapidjson::Value& element) {
    ObjChance chance;
    chance.Key = JsonField::getString(element, "Key");
    chance.P = JsonField::getInt(element, "P");
    return chance;
}

// Empties the list, then appends one record per object element of the array member.
template <typename Record, typename Reader>
void readList(const rapidjson::Value& root, const char* name, std::vector<Record>& list, Reader read) {
    // Emptied before the lookup, so a level without this array does not keep the previous level's
    // entries.
    list.clear();
    const rapidjson::Value* array = JsonField::getArray(root, name);
    if (!array) return;
    for (const auto& element : array->GetArray()) {
        if (element.IsObject()) list.push_back(read(element));
    }
}

const rapidjson::Value& objectOrNull(const rapidjson::Value& root, const char* name) {
    // Static because a reference to it is returned; callers can then go on reading fields without
    // a null check.
    static const rapidjson::Value null;
    const rapidjson::Value* value = JsonField::getObject(root, name);
    return value ? *value : null;
}

}  // namespace

GuankaData* GuankaData::getInstance() {
    if (!g_instance) {
        g_instance = new GuankaData();
        // GuankaData is not a Ref, so it is deleted here where the CSV tables are released.
        engine::Context::adopt(g_instance, [] { delete std::exchange(g_instance, nullptr); });
    }
    return g_instance;
}

void GuankaData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

std::string GuankaData::levelPath(int level) {
    return NumberPattern::format("Level/Level_%d.json", {level});
}

void GuankaData::InitLveleData(int level) {
    const std::string path = levelPath(level);
    // The result is not passed on: after a failed load the caller gets no sign of it and finds the
    // previous level's data.
    loadFromText(engine::FileUtils::getInstance()->getStringFromFile(path), path);
}

bool GuankaData::loadFromText(const std::string& text, const std::string& name) {
    rapidjson::Document document;
    // The text is parsed into a local document before a field is touched, so a failure leaves the
    // old level whole.
    if (!JsonField::parseObject(document, text)) return false;
    readList(document, "ObjChance", objChances, readChance);
    readList(document, "bubble", bubbles, readBubble);
    readList(document, "sub", subs, readPlacement<UPATA>);
    readList(document, "tile", tiles, readPlacement<DOWNDATA>);
    const rapidjson::Value& star = objectOrNull(document, "Star");
    star1 = JsonField::getInt(star, "star1");
    star2 = JsonField::getInt(star, "star2");
    star3 = JsonField::getInt(star, "star3");
    const rapidjson::Value& goal = objectOrNull(document, "LevelType");
    levelType = JsonField::getInt(goal, "Type");
    goalNumber = JsonField::getInt(goal, "Number");
    goalKey = JsonField::getString(goal, "Key");
    bool logged = false;
    // Held to 0..999: 1200 becomes 999 and -3 becomes 0.
    ballNumber = DataBounds::clamp(JsonField::getInt(document, "BallNumber"), 0, DataBounds::kMaxBallNumber, name,
                                   "BallNumber", logged);
    return true;
}
