#pragma once

#include <string>
#include <vector>

#include "engine/menu/MenuItem.h"
#include "engine/scene/Node.h"
#include "platform/ScreenTags.h"

// One row of the level map: the level's button (locked or not, its stars, number and best
// score) in a MenuEx, centred on the row's lower edge.
class LevelItemSprite : public engine::Node {
public:
    static constexpr int kButtonTagBase = ScreenTags::kLevelButtonBase;
    static constexpr int kMenuTouchPriority = 20;

    // `onPlay` is the button's selector; the sender is the button (tag 6000 + level).
    static LevelItemSprite* create(int level, const engine::MenuItem::Callback& onPlay);
    static std::vector<std::string> pictures();
    bool init(int level, const engine::MenuItem::Callback& onPlay);

private:
    static void addStars(engine::Node* holder, const engine::Size& itemSize, int lit);
    static void addLabels(engine::Node* holder, const engine::Size& itemSize, int level, int score);
    // The bobbing marker of the player's place, on the current level's row.
    void addMarker(const engine::Vec2& itemCentre, const engine::Size& itemSize);
};
