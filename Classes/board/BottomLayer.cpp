/*
 * Builds the scoring jars along the bottom of the board and manages the hairballs that come and go
 * with the player's shots. Initialisation measures the pictures, works out every jar's centre,
 * then creates the gather parts followed by the rims, all added to the board rather than to this
 * node. Each static body carries its sprite as user data, so a contact leads to a tag, and a
 * gather tag leads back to the jar's tube and points. Hairballs are children of this node, and a
 * null entry in the place array means a free place.
 */
#include "board/BottomLayer.h"

#include <cstdlib>

#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/BodyTags.h"
#include "board/ContactListener.h"
#include "board/GB2ShapeCache.h"
#include "board/MapLayer.h"
#include "board/Obstacle.h"
#include "engine/base/Random48.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Director.h"
#include "engine/render/Sprite.h"
#include "state/GlobalData.h"

namespace {

using units::kPointsPerMetre;
constexpr const char* kTubeArmature = "fx_tube";
constexpr const char* kTubeMovement = "fx_tube_emit";

// Built in this order: gold, left purple, left green, right purple, right green.
struct JarSpec {
    const char* name;
    int gatherTag;
    int rimTag;
    int rimZ;
    int points;
    BottomLayer::TubeSlot tube;
};

// Array order is build order, not left to right, so a tube slot is not an index here: gold is
// entry 0 but slot 2. Left and right jars share picture names and differ by tags, slot and, for
// green, rim depth.
constexpr JarSpec kJarSpecs[BottomLayer::kJarCount] = {
    {"jar_gold", BodyTags::kGoldGather, BodyTags::kGoldRim, 5003, 1000, BottomLayer::kGold},
    {"jar_purple", BodyTags::kLeftPurpleGather, BodyTags::kLeftPurpleRim, 5002, 500, BottomLayer::kLeftPurple},
    {"jar_green", BodyTags::kLeftGreenGather, BodyTags::kLeftGreenRim, 5001, 200, BottomLayer::kLeftGreen},
    {"jar_purple", BodyTags::kRightPurpleGather, BodyTags::kRightPurpleRim, 5002, 500, BottomLayer::kRightPurple},
    {"jar_green", BodyTags::kRightGreenGather, BodyTags::kRightGreenRim, 5003, 200, BottomLayer::kRightGreen},
};

std::string picturePath(const std::string& name) { return "cylinder/" + name + ".png"; }

// The sprite is made only to be measured and is never added to the scene. A missing picture counts
// as width 0, so layout still goes on.
float pictureWidth(const std::string& name) {
    engine::Sprite* probe = engine::Sprite::create(picturePath(name));
    return probe ? probe->getContentSize().width : 0.0f;
}

// Jar centres from the picture widths: each side jar overlaps its inner neighbour a little
// and sits a little lower.
engine::Vec2 jarCentre(BottomLayer::TubeSlot slot, float cx, float y, float gold, float purple, float green) {
    // With cx 360 and widths gold 200, purple 160, green 120, left purple is at 360 - 100 - 80 +
    // 15 = 195 and left green at 360 - 100 - 160 - 60 + 30 = 70. The right side mirrors them at
    // 525 and 650. Green's 30 is two overlaps of 15, its own and purple's.
    switch (slot) {
        case BottomLayer::kLeftPurple:
            return {cx - gold / 2 - purple / 2 + 15, y - 10};
        case BottomLayer::kLeftGreen:
            return {cx - gold / 2 - purple - green / 2 + 30, y - 15};
        case BottomLayer::kRightPurple:
            return {cx + gold / 2 + purple / 2 - 15, y - 10};
        case BottomLayer::kRightGreen:
            return {cx + gold / 2 + purple + green / 2 - 30, y - 15};
        case BottomLayer::kGold:
        default:
            return {cx, y};
    }
}

b2Vec2 toMetres(const engine::Vec2& points) { return b2Vec2(points.x / kPointsPerMetre, points.y / kPointsPerMetre); }

// Compared with <=, so rolls 0 to 10 succeed, which is a fraction below about 0.11.
constexpr int kRareRollPercent = 10;

// The fraction can round up to 1, so the product can be n; that index means 0.
int randomIndex(size_t n) {
    // Needs n above 0: for an empty list the result 0 would not be a valid index, so callers test
    // for empty first. With n = 6, a fraction of 0.5 gives 3.
    const float u = engine::Random48::shared().nextFraction();
    const int index = static_cast<int>(u * static_cast<float>(n));
    return index >= static_cast<int>(n) ? 0 : index;
}

// The fraction can round up to 1, so the roll gives 0 to 100.
int percentRoll() { return static_cast<int>(engine::Random48::shared().nextFraction() * 100.0f); }

}  // namespace

// Gives ten paths, two for each jar, but only six different ones, since the purple and green names
// each occur twice.
std::vector<std::string> BottomLayer::pictures() {
    std::vector<std::string> paths;
    for (const JarSpec& spec : kJarSpecs) {
        paths.push_back(picturePath(spec.name));
        paths.push_back(picturePath(std::string(spec.name) + "_collide"));
    }
    return paths;
}

BottomLayer* BottomLayer::create(MapLayer* board) {
    auto* layer = new BottomLayer();
    // Init does the real setup; the inherited init() is overridden to fail, so a layer cannot be
    // set up without a board. Autorelease happens only on success, which leaves the failed layer
    // free to be deleted directly.
    if (layer->Init(board)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BottomLayer::Init(MapLayer* board) {
    if (!board || !engine::Node::init()) return false;
    m_Board = board;
    m_World = board->getWorld();
    engine::Sprite* green = engine::Sprite::create(picturePath("jar_green"));
    // Must be set before layOutJars, which reads it for every centre. A green picture 200 high
    // gives 100 + 160 = 260.
    m_JarY = (green ? green->getContentSize().height : 0.0f) * 0.5f + kJarRowLift;
    layOutJars();
    for (Jar& jar : m_Jars) buildGather(jar);
    for (Jar& jar : m_Jars) buildRim(jar);
    m_MaoQiu.fill(nullptr);
    return true;
}

float BottomLayer::playColumnCentre() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->wideScreen) return global->contentWidth / 2.0f;
    return engine::Director::getInstance()->getVisibleSize().width / 2.0f;
}

void BottomLayer::layOutJars() {
    const float cx = playColumnCentre();
    // Both width arrays are in the order gold, purple, green, matching the arguments of jarCentre.
    // Gathers and rims are measured apart because their pictures may differ in width, so a jar's
    // two centres can differ too.
    const float gatherWidths[] = {pictureWidth("jar_gold"), pictureWidth("jar_purple"), pictureWidth("jar_green")};
    const float rimWidths[] = {pictureWidth("jar_gold_collide"), pictureWidth("jar_purple_collide"),
                               pictureWidth("jar_green_collide")};
    for (int i = 0; i < kJarCount; ++i) {
        const JarSpec& spec = kJarSpecs[i];
        Jar& jar = m_Jars[i];
        jar.gatherTag = spec.gatherTag;
        jar.rimTag = spec.rimTag;
        jar.rimZ = spec.rimZ;
        jar.points = spec.points;
        jar.tube = spec.tube;
        jar.gatherName = spec.name;
        jar.rimName = std::string(spec.name) + "_collide";
        jar.gatherCentre = jarCentre(spec.tube, cx, m_JarY, gatherWidths[0], gatherWidths[1], gatherWidths[2]);
        jar.rimCentre = jarCentre(spec.tube, cx, m_JarY, rimWidths[0], rimWidths[1], rimWidths[2]);
    }
}

b2Body* BottomLayer::createStaticBody(const engine::Vec2& centre, engine::Node* node, const std::string& shape) {
    // Without a world the jar keeps its pictures but has no body. Box2D does not allow bodies to
    // be created during a world step, so this must run outside contact callbacks.
    if (!m_World) return nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMetres(centre);
    // Box2D keeps only the raw pointer, so the node has to outlive the body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
    b2Body* body = m_World->CreateBody(&def);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, shape);
    return body;
}

void BottomLayer::buildGather(Jar& jar) {
    // A missing picture still gets a node, so the jar keeps its body and its tag.
    jar.gatherSprite = engine::Sprite::create(picturePath(jar.gatherName));
    if (!jar.gatherSprite) jar.gatherSprite = engine::Sprite::create();
    jar.gatherSprite->setTag(jar.gatherTag);
    jar.gatherSprite->setPosition(jar.gatherCentre);
    m_Board->addChild(jar.gatherSprite);

    engine::Armature* tube = engine::Armature::create(kTubeArmature);
    if (tube) {
        tube->setPosition(jar.gatherCentre);
        m_Board->addChild(tube, kTubeZ);
    }
    // Stored even when null, so that playTubeBall can test the slot.
    m_Tubes[jar.tube] = tube;

    jar.gatherBody = createStaticBody(jar.gatherCentre, jar.gatherSprite, jar.gatherName);
    // Shifts the picture to fit its shape; the body stays at gatherCentre because the anchor
    // affects only drawing.
    jar.gatherSprite->setAnchorPoint(GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape(jar.gatherName));
}

void BottomLayer::buildRim(Jar& jar) {
    jar.rimSprite = engine::Sprite::create(picturePath(jar.rimName));
    if (!jar.rimSprite) jar.rimSprite = engine::Sprite::create();
    jar.rimSprite->setTag(jar.rimTag);
    // The rim goes in at its own depth, 5001 to 5003, far above the gather sprite, which is added
    // without one.
    m_Board->addChild(jar.rimSprite, jar.rimZ);
    jar.rimSprite->setPosition(jar.rimCentre);
    jar.rimBody = createStaticBody(jar.rimCentre, jar.rimSprite, jar.rimName);
}

// Only gather tags match; a rim tag gives null. The pointer refers into m_Jars, so it is valid
// only while this layer lives.
const BottomLayer::Jar* BottomLayer::jarByGatherTag(int gatherTag) const {
    for (const Jar& jar : m_Jars) {
        if (jar.gatherTag == gatherTag) return &jar;
    }
    return nullptr;
}

void BottomLayer::playTubeBall(int jarTag) {
    BoardHost* host = m_Board ? m_Board->getHost() : nullptr;
    // The sound comes before the tag lookup, so it plays even for a tag that matches no jar; only
    // the tube and score depend on the match.
    if (host) host->musicBubbleDownToBucket();
    const Jar* jar = jarByGatherTag(jarTag);
    if (!jar) return;
    engine::Armature* tube = m_Tubes[jar->tube];
    // A tube already playing is not restarted, but each bubble still scores, so two quick ones in
    // the gold jar give 1000 twice.
    if (tube && !tube->getAnimation()->isPlaying()) tube->getAnimation()->play(kTubeMovement);
    const engine::Vec2 at = (tube ? tube->getPosition() : jar->gatherCentre) + engine::Vec2(0.0f, kScoreLift);
    if (host) host->addBigScore(jar->points, at);
}

std::vector<int> BottomLayer::freePlaces() const {
    std::vector<int> places;
    for (int i = 0; i < kMaoQiuCount; ++i) {
        if (!m_MaoQiu[i]) places.push_back(i);
    }
    return places;
}

std::vector<int> BottomLayer::placesAtLevel(int level) const {
    std::vector<int> places;
    for (int i = 0; i < kMaoQiuCount; ++i) {
        if (m_MaoQiu[i] && m_MaoQiu[i]->getlevel() == level) places.push_back(i);
    }
    return places;
}

void BottomLayer::addMaoQiu() {
    const std::vector<int> free = freePlaces();
    if (free.empty()) {
        raiseStandingHairball();
        return;
    }
    const int place = free[randomIndex(free.size())];
    Obstacle* hairball = Obstacle::create(place, m_Board);
    // On failure the place stays null and can be picked again by a later shot.
    if (!hairball) return;
    addChild(hairball, 0);
    m_MaoQiu[place] = hairball;
}

// All six places taken: a blue one grows (now and then straight to red), else a yellow one
// reddens on a rare roll.
void BottomLayer::raiseStandingHairball() {
    // Any blue hairball rules out the yellow ones for this shot. A blue always changes, a yellow
    // only on a successful roll, and with all six red nothing happens.
    const std::vector<int> blue = placesAtLevel(Obstacle::kBlue);
    if (!blue.empty()) {
        Obstacle* chosen = m_MaoQiu[blue[randomIndex(blue.size())]];
        if (percentRoll() <= kRareRollPercent) {
            chosen->changeToHong();
        } else {
            chosen->addLevel();
        }
        return;
    }
    const std::vector<int> yellow = placesAtLevel(Obstacle::kYellow);
    if (yellow.empty()) return;
    Obstacle* chosen = m_MaoQiu[yellow[randomIndex(yellow.size())]];
    if (percentRoll() <= kRareRollPercent) chosen->addLevel();
}

void BottomLayer::deleteMaoQiu() {
    // The sound is decided on the red list alone, before the fallbacks to yellow and then blue, so
    // removing a lower level is silent here.
    std::vector<int> candidates = placesAtLevel(Obstacle::kRed);
    if (!candidates.empty()) {
        BoardHost* host = m_Board ? m_Board->getHost() : nullptr;
        if (host) host->musicMaoRemove();
    }
    if (candidates.empty()) candidates = placesAtLevel(Obstacle::kYellow);
    if (candidates.empty()) candidates = placesAtLevel(Obstacle::kBlue);
    if (candidates.empty()) return;
    const int place = candidates[randomIndex(candidates.size())];
    Obstacle* chosen = m_MaoQiu[place];
    // Pending contacts must go first, because removeMaoQiu takes the hairball away. The place is
    // nulled last, which frees it for addMaoQiu and keeps a stale pointer out of the level
    // searches.
    removeMaoQiuCheck(chosen);
    chosen->removeMaoQiu();
    m_MaoQiu[place] = nullptr;
}

// Pending hairball contacts hold the hairball fixtures, so they go before any hairball body
// does; every entry is a bubble-hairball pair, whichever hairball it touched.
void BottomLayer::removeMaoQiuCheck(Obstacle*) {
    ContactListener* listener = m_Board ? m_Board->getContactListener() : nullptr;
    if (!listener || listener->maoQiuList.empty()) return;
    // Only the front entry is examined, and it decides for the whole list. This relies on the list
    // holding nothing but bubble-hairball pairs; another kind of entry added to it would be
    // cleared as well.
    const Contact& first = listener->maoQiuList.front();
    engine::Node* a = ContactListener::nodeOf(first.fixtureA);
    engine::Node* b = ContactListener::nodeOf(first.fixtureB);
    if (!a || !b) return;
    const int ta = a->getTag();
    const int tb = b->getTag();
    // Either fixture may be the bubble, so both orders are accepted.
    const bool hairballPair = (ta == ContactListener::kBubbleTag && tb == ContactListener::kHairballTag) ||
                              (tb == ContactListener::kBubbleTag && ta == ContactListener::kHairballTag);
    // Clearing ends the life of the entry that first refers to, so it must not be used after this.
    if (hairballPair) listener->maoQiuList.clear();
}
