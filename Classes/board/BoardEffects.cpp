/*
 * Each effect here follows the same path: create the picture, return quietly if that fails, place
 * it, add it to the board or its bubble layer, then start its animation. Armature effects are
 * handed to one shared helper that takes them off on a movement event, while the ember ends
 * through its own action sequence. Nothing is stored between calls, so the scene tree alone holds
 * a running effect.
 */
#include "board/BoardEffects.h"

#include "board/MapLayer.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"

namespace {

const char* const kRowBolt = "fx_shandianRow";
const char* const kRowBoltMovement = "fx_shandianRow_Add";
const char* const kEmberPicture = "FX_Skill/pics/fx_ember.png";
const char* const kShardsPrefix = "fx_pop_";
// Gems are 170 points across: their pieces fly further.
constexpr float kGemShardsScale = 1.8f;
// Colour numbers 1 to 7, as the gems carry them.
const char* const kColours[] = {"red", "orange", "yellow", "green", "sky", "blue", "purple"};

// The event type is ignored, so the first movement event to arrive ends the effect. The callback
// is cleared before removeFromParent because the removal may release the armature, which must not
// be touched afterwards.
void removeWhenDone(engine::Armature* effect) {
    effect->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->removeFromParent();
        });
}

}  // namespace

const char* BoardEffects::shardColourOf(const std::string& armature) {
    static const struct {
        const char* armature;
        const char* colour;
    } kinds[] = {{"bubble_red", "red"},   {"bubble_orange", "orange"},       {"bubble_yellow", "yellow"},
                 {"bubble_green", "green"}, {"bubble_sky", "sky"},           {"bubble_blue", "blue"},
                 {"bubble_purple", "purple"}, {"bubble_air", "air"},         {"bubble_lightning", "lightning"},
                 {"bubble_rock", "rock"}, {"fx_cat", "sky"},                 {"heidong", "heidong"}};
    for (const auto& kind : kinds) {
        if (armature == kind.armature) return kind.colour;
    }
    // Exactly one digit from 1 to 7 is accepted: "gem_6" gives index '6' - '1' = 5, "blue", while
    // "gem_8" and "gem_12" fall through to null. The results are string literals, so callers never
    // free them.
    if (armature.size() == 5 && armature.compare(0, 4, "gem_") == 0 && armature[4] >= '1' && armature[4] <= '7') {
        return kColours[armature[4] - '1'];
    }
    return nullptr;
}

void BoardEffects::burstShards(MapLayer* board, engine::Armature* picture) {
    // The picture must still be attached, because its position only has meaning in its parent's
    // space; call this before the picture is removed.
    if (!board || !picture || !picture->getParent() || !board->getBubbleLayer()) return;
    const std::string name = picture->getArmatureName();
    const char* colour = shardColourOf(name);
    if (!colour) return;
    engine::Armature* shards = engine::Armature::create(kShardsPrefix + std::string(colour));
    if (!shards) return;
    engine::Node* layer = board->getBubbleLayer();
    // Goes through world space because the picture's parent and the bubble layer may have
    // different origins or scales.
    shards->setPosition(layer->convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition())));
    if (name.compare(0, 4, "gem_") == 0) shards->setScale(kGemShardsScale);
    layer->addChild(shards, kShardsZ);
    shards->getAnimation()->play(kShardsPrefix + std::string(colour) + "_play");
    removeWhenDone(shards);
}

void BoardEffects::lightningRow(MapLayer* board, int row) {
    if (!board || row < 0 || row >= MapLayer::kRows) return;
    engine::Armature* bolt = engine::Armature::create(kRowBolt);
    if (!bolt) return;
    const engine::Vec2 first = board->getPosByRowAndCol(row, 0);
    // The row's last column depends on its length, so the bolt is centred between the two end
    // cells: ends at x 40 and 680 put it at 360.
    const engine::Vec2 last = board->getPosByRowAndCol(row, MapLayer::cellsInRow(row) - 1);
    // Cells are placed in the bubble layer, which scrolls with the board.
    const engine::Vec2 inLayer((first.x + last.x) * 0.5f, first.y - board->getBoardOffset());
    engine::Node* layer = board->getBubbleLayer();
    bolt->setPosition(layer ? board->convertToNodeSpace(layer->convertToWorldSpace(inLayer)) : inLayer);
    board->addChild(bolt, kRowBoltZ);
    bolt->getAnimation()->play(kRowBoltMovement);
    removeWhenDone(bolt);
}

// Cancels the node's turn: a node at 30 degrees gets a display at -30. It has to be called again
// after each rotation, and does nothing when the bone or its display is absent.
void BoardEffects::keepShadingUpright(engine::Armature* picture) {
    engine::Bone* body = picture ? picture->getBone("body") : nullptr;
    engine::Node* display = body ? body->getDisplay() : nullptr;
    if (display) display->setRotation(-picture->getRotation());
}

void BoardEffects::fireballTrail(MapLayer* board, const engine::Vec2& at) {
    if (!board) return;
    engine::Sprite* ember = engine::Sprite::create(kEmberPicture);
    if (!ember) return;
    ember->setPosition(at);
    ember->setScale(1.4f);
    board->addChild(ember, kTrailZ);
    // Shrinking and fading share kTrailLife, so both finish together; RemoveSelf must stay last or
    // the ember would vanish before they play.
    ember->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::EaseSineOut::create(engine::ScaleTo::create(kTrailLife, 0.35f)),
                                engine::FadeOut::create(kTrailLife)}),
         engine::RemoveSelf::create()}));
}
