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

}  // namespace

void BoardEffects::lightningRow(MapLayer* board, int row) {
    if (!board || row < 0 || row >= MapLayer::kRows) return;
    engine::Armature* bolt = engine::Armature::create(kRowBolt);
    if (!bolt) return;
    const engine::Vec2 first = board->getPosByRowAndCol(row, 0);
    const engine::Vec2 last = board->getPosByRowAndCol(row, MapLayer::cellsInRow(row) - 1);
    // Cells are placed in the bubble layer, which scrolls with the board.
    const engine::Vec2 inLayer((first.x + last.x) * 0.5f, first.y - board->m_BoardOffset);
    engine::Node* layer = board->m_BubbleLayer;
    bolt->setPosition(layer ? board->convertToNodeSpace(layer->convertToWorldSpace(inLayer)) : inLayer);
    board->addChild(bolt, kRowBoltZ);
    bolt->getAnimation()->play(kRowBoltMovement);
    bolt->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->removeFromParent();
        });
}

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
    ember->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::EaseSineOut::create(engine::ScaleTo::create(kTrailLife, 0.35f)),
                                engine::FadeOut::create(kTrailLife)}),
         engine::RemoveSelf::create()}));
}
