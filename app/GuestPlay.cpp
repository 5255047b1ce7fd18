#include "GuestPlay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "ContentTables.h"
#include "FrontendLaunch.h"
#include "LevelAttempt.h"
#include "LevelLaunch.h"
#include "LevelLink.h"
#include "data/GuankaData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "frontend/MajorScene.h"
#include "play/FinallyGame.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"
#include "state/UserData.h"

namespace {

constexpr const char* kFont = "DejaVuSans-Bold";
constexpr float kNoticeSeconds = 8.0f;
constexpr float kKeptNoticeSeconds = 4.0f;
constexpr const char* kLevelLabel = "main_level_l";

struct Guest {
    std::string text;  // the level file, compacted
    std::string playerStore;
    std::string scratchStore;
    std::string guestsStore;
    bool resultShown = false;
    bool leaving = false;
    engine::Scene* leavingThrough = nullptr;  // the empty scene that replaces the guest's
    engine::Scene* playing = nullptr;         // the guest's game scene, once made
    bool titled = false;                      // its level label says "GUEST"
    std::string notice;  // a refused link's message, for the welcome page
    std::string refusal;
};

Guest& guest() {
    static Guest g;
    return g;
}

// FNV-1a of the level text: the guest's own key.
std::string bestKey(const std::string& text) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", h);
    return std::string(GuestPlay::kBestKeyPrefix) + hex;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string newScratchStore() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubblejars-guest-XXXXXX";
    std::string name = pattern;
    const int fd = mkstemp(name.data());
    if (fd < 0) return "";
    close(fd);
    return name;
}

void removeStoreFiles(const std::string& path) {
    if (path.empty()) return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// Runs `fn` on the guests' store and comes back to the scratch store.
int withGuestsStore(const std::function<int(engine::UserDefault*)>& fn) {
    Guest& g = guest();
    engine::UserDefault::setStorePath(g.guestsStore);
    const int value = fn(engine::UserDefault::getInstance());
    engine::UserDefault::setStorePath(g.scratchStore);
    return value;
}

void watch();

// A band across the play area at `height` (a share of it) with `text`, gone after `seconds`.
void showBand(engine::Scene* scene, const std::string& text, float height, float seconds, int tag,
              engine::Color4B colour) {
    const engine::Rect area = engine::Director::getInstance()->getScreenShape().playArea();
    auto* band = engine::LayerColor::create(colour, area.size.width, 140);
    band->setPosition(area.origin.x, area.size.height * height);
    auto* label = engine::LabelTTF::create(text, kFont, 26);
    label->setWrapWidth(area.size.width - 60);
    label->setPosition(area.size.width / 2, 70);
    band->addChild(label);
    band->runAction(engine::Sequence::createWithTwo(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
    scene->removeChildByTag(tag);
    scene->addChild(band, 30000, tag);
}

// Coins the platform paid during the guest play are the player's: they wait in the player's
// own store, and the guest is told so, since the guest's balance does not change.
void tellOfKeptCoins() {
    static long long shown = 0;  // on the band while it shows
    const long long coins = PendingCredits::takeKeptCoins();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (coins <= 0 || !scene) return;
    std::printf("guest: +%lld coins kept for the player's own game\n", coins);
    std::fflush(stdout);
    shown = scene->getChildByTag(GuestPlay::kKeptNoticeTag) ? shown + coins : coins;
    showBand(scene, "+" + std::to_string(shown) + " coins are kept for your own game: they are yours on the welcome page.",
             0.62f, kKeptNoticeSeconds, GuestPlay::kKeptNoticeTag, engine::Color4B(30, 60, 120, 235));
}

// The scratch store goes; `backToPlayer` reopens the player's own store for what follows
// (at the program's end nothing follows, so the player's store is left unopened).
void endGuest(bool backToPlayer) {
    Guest& g = guest();
    if (g.scratchStore.empty()) return;
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&g);
    engine::UserDefault::destroyInstance();
    removeStoreFiles(g.scratchStore);
    g.scratchStore.clear();
    if (!backToPlayer) return;
    engine::UserDefault::setStorePath(g.playerStore);
    // The guest's purchases wait there; the welcome page's start credits them.
    PendingCredits::keepForStore("");
}

engine::Scene* guestScene() {
    guest().resultShown = false;
    engine::Scene* scene = makeLevelScene(GuestPlay::kGuestLevel);
    // Until it runs, the scene before it (and its result dialog) is still the running one.
    guest().playing = scene;
    guest().titled = false;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(&guest(), 0, [](float) { watch(); }, false);
    return scene;
}

// The way back: the guest's scene goes first (on the scratch store), then the game's state
// is read again from the player's own store for the welcome page.
void leave() {
    Guest& g = guest();
    if (g.leaving) return;
    g.leaving = true;
    g.leavingThrough = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(g.leavingThrough);
}

void finishLeaving() {
    Guest& g = guest();
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&g);
    engine::FileUtils::getInstance()->clearOverride(GuankaData::levelPath(GuestPlay::kGuestLevel));
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    endGuest(true);
    std::printf("guest: back to the welcome page\n");
    startFrontEnd();
}

// The guest's own result: over the game's dialog, whose buttons lead into the campaign.
class GuestResult : public engine::Layer {
public:
    GuestResult(bool won, int score, int best) : m_Won(won), m_Score(score), m_Best(best) {}

    bool init() override {
        if (!Layer::init()) return false;
        const engine::ScreenShape& shape = engine::Director::getInstance()->getScreenShape();
        const engine::Rect area = shape.playArea();
        const float w = area.size.width - 80, h = 420;
        const float x = area.origin.x + 40, y = (area.size.height - h) / 2;
        auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170), shape.visible().width, shape.visible().height);
        addChild(shade);
        auto* band = engine::LayerColor::create(engine::Color4B(30, 60, 120, 245), w, h);
        band->setPosition(x, y);
        addChild(band);
        addLabel(m_Won ? "Guest level won!" : "Guest level lost", x + w / 2, y + h - 60, 40);
        addLabel("Score " + std::to_string(m_Score), x + w / 2, y + h - 140, 30);
        addLabel("Best " + std::to_string(m_Best), x + w / 2, y + h - 190, 26);
        const float bw = (w - 60) / 2;
        m_Again = engine::Rect(x + 20, y + 30, bw, 90);
        m_Back = engine::Rect(x + 40 + bw, y + 30, bw, 90);
        addButton(m_Again, "Play again");
        addButton(m_Back, "Back");
        setTouchPriority(-100000);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void ccTouchEnded(engine::Touch* touch, engine::Event*) override {
        const engine::Vec2 p = touch->getLocation();
        if (m_Again.containsPoint(p)) {
            std::printf("guest: play again\n");
            engine::Director::getInstance()->replaceScene(guestScene());
        } else if (m_Back.containsPoint(p)) {
            leave();
        }
    }
    const engine::Rect& againRect() const { return m_Again; }

private:
    void addLabel(const std::string& text, float x, float y, float size) {
        auto* label = engine::LabelTTF::create(text, kFont, size);
        label->setPosition(x, y);
        addChild(label);
    }
    void addButton(const engine::Rect& r, const std::string& text) {
        auto* b = engine::LayerColor::create(engine::Color4B(230, 150, 40, 245), r.size.width, r.size.height);
        b->setPosition(r.origin);
        addChild(b);
        addLabel(text, r.getMinX() + r.size.width / 2, r.getMinY() + r.size.height / 2, 32);
    }

    bool m_Won;
    int m_Score;
    int m_Best;
    engine::Rect m_Again, m_Back;
};

void showResult(FinallyGame* dialog) {
    Guest& g = guest();
    g.resultShown = true;
    GlobalData* global = GlobalData::sharedGlobalData();
    int score = 0, stars = 0;
    global->getCurrentGainScoreandStar(score, stars);
    const bool won = global->getGameWin();
    const std::string key = bestKey(g.text);
    const int best = withGuestsStore([&](engine::UserDefault* store) {
        const int before = store->getIntegerForKey(key.c_str(), 0);
        if (won && score > before) store->setIntegerForKey(key.c_str(), score);
        return std::max(before, won ? score : 0);
    });
    std::printf("guest: %s, score %d, best %d\n", won ? "won" : "lost", score, best);
    std::fflush(stdout);
    dialog->setVisible(false);
    auto* layer = new GuestResult(won, score, best);
    if (!layer->init()) {
        delete layer;
        return;
    }
    layer->autorelease();
    engine::Director::getInstance()->getRunningScene()->addChild(layer, 100000, GuestPlay::kResultTag);
}

void watch() {
    Guest& g = guest();
    tellOfKeptCoins();
    if (g.leaving) {
        // The guest's scene has gone once the empty one runs.
        if (engine::Director::getInstance()->getRunningScene() == g.leavingThrough) {
            g.leaving = false;
            finishLeaving();
        }
        return;
    }
    if (g.resultShown || engine::Director::getInstance()->getRunningScene() != g.playing) return;
    if (!g.titled) {
        // A guest level has no number of the campaign to show.
        auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(g.playing, kLevelLabel));
        if (label && !label->getStringValue().empty()) {
            label->setText("GUEST");
            g.titled = true;
        }
    }
    if (FinallyGame* dialog = LevelAttempt::shownResultDialog()) showResult(dialog);
}

}  // namespace

void GuestPlay::prepare(const std::string& link) {
    Guest& g = guest();
    g = Guest();
    const levelcheck::LinkedLevel linked =
        levelcheck::LevelLink::decode(link, levelcheck::ContentTables::load(), kGuestLevel);
    if (!linked.ok) {
        g.refusal = linked.error;
        return;
    }
    g.text = linked.text;
    g.playerStore = engine::UserDefault::getStorePath();
    g.guestsStore = folderOf(g.playerStore) + "guests.db";
    g.scratchStore = newScratchStore();
    if (g.scratchStore.empty()) {
        g.refusal = "The linked level cannot be played: there is no room for its scratch store.";
        return;
    }
    // From here on the guest plays on scratch. Only money the platform pays meanwhile is the
    // player's, and is kept in the player's own store (opened for it alone).
    PendingCredits::keepForStore(g.playerStore);
    engine::UserDefault::setStorePath(g.scratchStore);
    // A guest is no one to ask for a rating.
    engine::UserDefault::getInstance()->setBoolForKey("HAVE_RATE", true);
    engine::FileUtils::getInstance()->setOverride(GuankaData::levelPath(kGuestLevel), linked.text);
}

engine::Scene* GuestPlay::start(std::string& refusal) {
    Guest& g = guest();
    if (!g.refusal.empty() || g.text.empty()) {
        refusal = g.refusal.empty() ? "The link holds no level." : g.refusal;
        std::printf("bubblejars: the level link was refused: %s\n", refusal.c_str());
        return nullptr;
    }
    std::printf("guest: playing a linked level (%zu bytes)\n", g.text.size());
    return guestScene();
}

int GuestPlay::bestScore(const std::string& levelText) {
    return withGuestsStore([&](engine::UserDefault* store) { return store->getIntegerForKey(bestKey(levelText).c_str(), 0); });
}

void GuestPlay::finish() { endGuest(false); }

void GuestPlay::noticeOnWelcomePage(const std::string& message) {
    guest().notice = message;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(&guest().notice, 0, [](float) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        auto* main = scene ? dynamic_cast<MajorScene*>(scene->getChildByTag(MajorScene::kTag)) : nullptr;
        if (!main || !main->welcomeLayer) return;
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&guest().notice);
        // Between the title and the Play button.
        showBand(scene, guest().notice, 0.49f, kNoticeSeconds, kNoticeTag, engine::Color4B(120, 20, 20, 230));
        std::printf("bubblejars: welcome page: %s\n", guest().notice.c_str());
        std::fflush(stdout);
    }, false);
}
