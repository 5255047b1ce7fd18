/*
 * Turns one JSON text into the typed UI settings held by the shared UiConfig, and answers lookups
 * on them. InitUiConfig fetches a file's text and hands it to loadFromText, which parses it and
 * fills the lists through readList, with a small reader function for each record type. The lookups
 * walk a list in file order and take the first match; those that return a record or a path fall
 * back to one end of the list when nothing matches. getMaxConfigLevel stands apart: it counts
 * level files that exist and keeps the answer.
 */
#include "data/UiConfig.h"

#include <utility>

#include "data/DataBounds.h"
#include "data/JsonField.h"
#include "data/NumberPattern.h"
#include "engine/base/Context.h"
#include "engine/platform/FileUtils.h"

namespace {

UiConfig* g_instance = nullptr;

using Json = rapidjson::Value;
using JF = JsonField;

// Gives a usable reference in both cases, so loadFromText can read an absent section with the same
// getter calls as a present one. The null value is static because the reference has to outlive
// this call. A reference to a section that was found points into the parsed document and is valid
// only as long as that document.
const Json& objectOrNull(const Json& root, const char* name) {
    static const Json null;
    const Json* value = JF::getObject(root, name);
    return value ? *value : null;
}

// Replaces the list instead of adding to it, so a second load does not double the records and an
// absent array leaves the list empty. Elements that are not objects are dropped and later ones
// move up: in an array of object, number, object, the second object lands at index 1. File order
// is kept, and the lookups depend on it.
template <typename Record, typename Reader>
void readList(const Json& root, const char* name, std::vector<Record>& list, Reader read) {
    list.clear();
    const Json* array = JF::getArray(root, name);
    if (!array) return;
    for (const auto& element : array->GetArray()) {
        if (element.IsObject()) list.push_back(read(element));
    }
}

// Braced returns like this one fill the struct by position, so the values must stay in the order
// of the struct's members.
INITSKILL readInitSkill(const Json& e) { return {JF::getInt(e, "skillth"), JF::getInt(e, "num")}; }

GUIDITEM readGuidItem(const Json& e) {
    GUIDITEM item;
    item.picname = JF::getString(e, "picname");
    item.noticestr = JF::getString(e, "noticestr");
    item.fontsize = JF::getInt(e, "fontsize");
    return item;
}

GUIDPARAM readGuidParam(const Json& e) {
    GUIDPARAM guid;
    // A record without "picarray" is still kept, with an empty list, so getHaveGuid finds its
    // level all the same.
    readList(e, "picarray", guid.picarray, readGuidItem);
    guid.level = JF::getInt(e, "level");
    return guid;
}

SHOPCONFIG readShop(const Json& e) {
    SHOPCONFIG shop;
    shop.pricestr = JF::getString(e, "pricestr");
    shop.price = JF::getFloat(e, "price");
    shop.goldstr = JF::getString(e, "goldstr");
    shop.goldnumber = JF::getInt(e, "goldnumber");
    shop.discountstr = JF::getString(e, "discountstr");
    return shop;
}

SKILLIT readSkillIt(const Json& e) {
    SKILLIT it;
    it.beishustr = JF::getString(e, "beishustr");
    it.beishunumber = JF::getInt(e, "beishunumber");
    it.goldstr = JF::getString(e, "goldstr");
    it.goldnumber = JF::getInt(e, "goldnumber");
    it.picpath = JF::getString(e, "picpath");
    it.scal = JF::getFloat(e, "scal");
    return it;
}

// "param" fills at most the three slots; further elements are ignored.
SKILLITEMS readSkillItems(const Json& e) {
    SKILLITEMS items;
    if (const Json* param = JF::getArray(e, "param")) {
        // With a single element only slot 0 is written, and slots 1 and 2 keep what a new
        // SKILLITEMS starts with.
        rapidjson::SizeType count = param->Size() < 3 ? param->Size() : 3;
        for (rapidjson::SizeType i = 0; i < count; ++i) items.param[i] = readSkillIt((*param)[i]);
    }
    items.skillth = JF::getInt(e, "skillth");
    return items;
}

SKILLSLOTS readSkillSlots(const Json& e) {
    SKILLSLOTS slots;
    slots.first = JF::getInt(e, "first");
    slots.fscal = JF::getFloat(e, "fscal");
    slots.second = JF::getInt(e, "second");
    slots.sscal = JF::getFloat(e, "sscal");
    slots.three = JF::getInt(e, "three");
    slots.tscal = JF::getFloat(e, "tscal");
    return slots;
}

GOALMAP readGoalMap(const Json& e) {
    GOALMAP goal;
    goal.key = JF::getString(e, "key");
    goal.name = JF::getString(e, "name");
    goal.picpath = JF::getString(e, "picpath");
    goal.scal = JF::getFloat(e, "scal");
    goal.armscal = JF::getFloat(e, "armscal");
    goal.delay = JF::getFloat(e, "delay");
    // The member's name differs from its key because static is a reserved word in C++.
    goal.staticName = JF::getString(e, "static");
    goal.fly = JF::getString(e, "fly");
    goal.collect = JF::getString(e, "collect");
    goal.remove = JF::getString(e, "remove");
    goal.armpath = JF::getString(e, "armpath");
    return goal;
}

SCROLLVIEWBG readScrollViewBg(const Json& e) { return {JF::getInt(e, "page"), JF::getString(e, "bgpath")}; }

SCROLLMENUPIC readScrollMenuPic(const Json& e) {
    return {JF::getInt(e, "starnumber"), JF::getString(e, "picpath")};
}

SCOREPARAM readScoreParam(const Json& e) {
    SCOREPARAM p;
    // The key has to match the data letter for letter, this spelling included. findScoreBand
    // treats the value as the highest score its band covers.
    p.socre = JF::getInt(e, "socre");
    p.setcolor = JF::getBool(e, "setcolor");
    p.colorr = JF::getInt(e, "colorr");
    p.colorg = JF::getInt(e, "colorg");
    p.colorb = JF::getInt(e, "colorb");
    p.displaytime = JF::getFloat(e, "displaytime");
    p.ydistance = JF::getFloat(e, "ydistance");
    p.scalx = JF::getFloat(e, "scalx");
    p.scaly = JF::getFloat(e, "scaly");
    p.atlaspng = JF::getString(e, "atlaspng");
    p.width = JF::getInt(e, "width");
    p.height = JF::getInt(e, "height");
    return p;
}

ENCOURAGE readEncourage(const Json& e) {
    ENCOURAGE p;
    p.num = JF::getInt(e, "num");
    p.str = JF::getString(e, "str");
    p.colorr = JF::getInt(e, "colorr");
    p.colorg = JF::getInt(e, "colorg");
    p.colorb = JF::getInt(e, "colorb");
    p.displaytime = JF::getFloat(e, "displaytime");
    p.ydistance = JF::getFloat(e, "ydistance");
    p.size = JF::getInt(e, "size");
    p.scalx = JF::getFloat(e, "scalx");
    p.scaly = JF::getFloat(e, "scaly");
    p.fonttype = JF::getString(e, "fonttype");
    return p;
}

LAVEBUBBLECOLOR readLaveColor(const Json& e) {
    LAVEBUBBLECOLOR p;
    p.num = JF::getInt(e, "num");
    p.colorr = JF::getInt(e, "colorr");
    p.colorg = JF::getInt(e, "colorg");
    p.colorb = JF::getInt(e, "colorb");
    p.scalx = JF::getFloat(e, "scalx");
    p.scaly = JF::getFloat(e, "scaly");
    return p;
}

BUYNOTICE readBuyNotice(const Json& e) {
    return {JF::getInt(e, "skillth"), JF::getInt(e, "fontsize"), JF::getString(e, "noticestr")};
}

COMBOFONT readComboFont(const Json& e) {
    // The third key is "heigh", without a final t, unlike the "height" read by readScoreParam.
    return {JF::getInt(e, "th"), JF::getInt(e, "width"), JF::getInt(e, "heigh"), JF::getString(e, "picpath")};
}

COMBOFONTPARAM readComboFontParam(const Json& e) {
    COMBOFONTPARAM p;
    p.num = JF::getInt(e, "num");
    p.armname = JF::getString(e, "armname");
    p.exchangebone = JF::getString(e, "exchangebone");
    p.scalx = JF::getFloat(e, "scalx");
    p.scaly = JF::getFloat(e, "scaly");
    p.addstr = JF::getString(e, "addstr");
    p.th = JF::getInt(e, "th");
    p.displayname = JF::getString(e, "displayname");
    p.persetx = JF::getFloat(e, "persetx");
    p.persety = JF::getFloat(e, "persety");
    return p;
}

COMBOARM readComboArm(const Json& e) { return {JF::getInt(e, "th"), JF::getString(e, "armpath")}; }

COMBOARMPARAM readComboArmParam(const Json& e) {
    COMBOARMPARAM p;
    p.num = JF::getInt(e, "num");
    p.current = JF::getBool(e, "current");
    p.armname = JF::getString(e, "armname");
    p.displayname = JF::getString(e, "displayname");
    p.persetx = JF::getFloat(e, "persetx");
    p.persety = JF::getFloat(e, "persety");
    return p;
}

}  // namespace

// Builds the object on first use and registers a cleanup callback with the engine context. The
// callback sets g_instance to null before it releases the object, so no stale pointer is left
// behind and a later call builds a new instance.
UiConfig* UiConfig::getInstance() {
    if (!g_instance) {
        g_instance = new UiConfig();
        engine::Context::adopt(g_instance, [] { std::exchange(g_instance, nullptr)->release(); });
    }
    return g_instance;
}

void UiConfig::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

void UiConfig::InitUiConfig(const char* path) {
    // A null path becomes an empty string first, because a std::string must not be built from a
    // null pointer. The result of loadFromText is not passed on to the caller.
    loadFromText(engine::FileUtils::getInstance()->getStringFromFile(path ? path : ""), path ? path : "");
}

bool UiConfig::loadFromText(const std::string& text, const std::string& name) {
    rapidjson::Document doc;
    // Nothing has been assigned at this point, so text that fails to parse leaves the earlier
    // settings as they were.
    if (!JF::parseObject(doc, text)) return false;
    debug = JF::getBool(doc, "debug");
    initGold = JF::getInt(doc, "initgold");
    bool logged = false;
    // The count is held between 0 and kMaxLevels, so code that uses it as a bound never sees a
    // negative or oversized number from the file.
    levelCount = DataBounds::clamp(JF::getInt(doc, "levelCount"), 0, DataBounds::kMaxLevels, name, "levelCount", logged);
    readList(doc, "initskill", initSkills, readInitSkill);
    readList(doc, "guid_param", guidParams, readGuidParam);
    readList(doc, "shop", shopConfigs, readShop);
    readList(doc, "skillitems", skillItems, readSkillItems);
    // Without a "mainskill" object the reader runs on the shared null value, so the slots are
    // still overwritten and nothing from an earlier load remains.
    mainSkill = readSkillSlots(objectOrNull(doc, "mainskill"));
    readList(doc, "goalmaps", goalMaps, readGoalMap);
    const Json& add5 = objectOrNull(doc, "mainadd5");
    add5Gold = JF::getInt(add5, "goldnumber");
    add5Bubbles = JF::getInt(add5, "addbubblenum");
    // This amount is fixed in code; unlike the two add5 values above, it is not read from the
    // file.
    add3Bubbles = 3;
    readList(doc, "scrollviewbg", scrollViewBgs, readScrollViewBg);
    readList(doc, "scrollmenupic", scrollMenuPics, readScrollMenuPic);
    readList(doc, "scoreparam", scoreParams, readScoreParam);
    // Both score lists share one record layout and one reader, so a field added to readScoreParam
    // applies to both.
    readList(doc, "bigscoreparam", bigScoreParams, readScoreParam);
    readList(doc, "encourage", encourages, readEncourage);
    const Json& lave = objectOrNull(doc, "lavebubbleparam");
    laveAtlas = JF::getString(lave, "atlaspng");
    laveWidth = JF::getInt(lave, "width");
    laveHeight = JF::getInt(lave, "height");
    laveScale = JF::getFloat(lave, "scal");
    readList(doc, "lavebubblecolor", laveColors, readLaveColor);
    readList(doc, "buy_notice", buyNotices, readBuyNotice);
    const Json& label = objectOrNull(doc, "mainlvparam");
    levelLabelFontSize = JF::getInt(label, "fontsize");
    levelLabelColor = {JF::getInt(label, "colorr"), JF::getInt(label, "colorg"), JF::getInt(label, "colorb")};
    levelLabelFont = JF::getString(label, "fonttype");
    readList(doc, "ComboFont", comboFonts, readComboFont);
    readList(doc, "ComboFontParam", comboFontParams, readComboFontParam);
    readList(doc, "ComboArm", comboArms, readComboArm);
    readList(doc, "ComboArmParam", comboArmParams, readComboArmParam);
    return true;
}

// Probes level 1, 2, 3 and so on until a file is missing, so a gap ends the count: with files for
// 1, 2 and 4 the result is 2. The search stops at kMaxLevels even if more files exist.
int UiConfig::getMaxConfigLevel(const char* pattern) {
    // Any result from 0 up is final, including a count of 0, and the pattern passed to later calls
    // is then not looked at.
    if (maxConfigLevel >= 0) return maxConfigLevel;
    // A null pattern returns -1 without storing it, so a later call with a real pattern still does
    // the count.
    if (!pattern) return -1;
    auto* files = engine::FileUtils::getInstance();
    int count = 0;
    std::string previous;
    for (int level = 1; level <= DataBounds::kMaxLevels; ++level) {
        std::string path = NumberPattern::format(pattern, {level});
        // A pattern without %d names the same file every time: count it once.
        if (path == previous || !files->isFileExist(path)) break;
        previous = path;
        ++count;
    }
    maxConfigLevel = count;
    return count;
}

// A page with no entry of its own gets the last background in the list, so pages beyond the
// configured ones share that picture. An empty list gives an empty path.
std::string UiConfig::getScrollViewBg(int page) const {
    if (scrollViewBgs.empty()) return "";
    for (const SCROLLVIEWBG& bg : scrollViewBgs) {
        if (bg.page == page) return bg.bgpath;
    }
    return scrollViewBgs.back().bgpath;
}

// Here the fallback is the first entry, not the last as in getScrollViewBg, so the order of
// "scrollmenupic" in the file matters.
std::string UiConfig::getScrollMenuPic(int stars) const {
    if (scrollMenuPics.empty()) return "";
    for (const SCROLLMENUPIC& pic : scrollMenuPics) {
        if (pic.starnumber == stars) return pic.picpath;
    }
    return scrollMenuPics.front().picpath;
}

bool UiConfig::getHaveGuid(int level) const {
    for (const GUIDPARAM& guid : guidParams) {
        if (guid.level == level) return true;
    }
    return false;
}

// Returns a copy. A level without a record gets the first one in the list, or a default record if
// the list is empty, so the result alone does not show whether the level matched; getHaveGuid
// answers that.
GUIDPARAM UiConfig::getGuidPicArray(int level) const {
    for (const GUIDPARAM& guid : guidParams) {
        if (guid.level == level) return guid;
    }
    return guidParams.empty() ? GUIDPARAM() : guidParams.front();
}

// Picks the first band whose socre is at least the points, so bands must be listed in ascending
// order for the closest one to win. With bands 100, 300 and 500, 250 points and 300 points both
// give the 300 band, and 900 points pass them all and give the last one, 500. No bands at all
// gives a default record.
SCOREPARAM UiConfig::findScoreBand(const std::vector<SCOREPARAM>& bands, int points) {
    for (const SCOREPARAM& band : bands) {
        if (band.socre >= points) return band;
    }
    return bands.empty() ? SCOREPARAM() : bands.back();
}
