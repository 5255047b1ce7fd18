/*
 * Assembles one fixed scene in which the drawables overlap and blend, for a picture comparison.
 * Positions are mostly fractions of the visible size, while scales and font sizes are fixed. The z
 * order rises from the background to the layout, so later groups cover earlier ones. The pictures
 * must be reachable through the asset root before the call; the armature and the layout are added
 * only if they load.
 */
#include "RenderTestScene.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"

using namespace engine;

Scene* buildRenderTestScene(const Size& visible) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 40, 90, 255), visible.width, visible.height));

    // See-through white, 90 / 255 or about 35 percent. At a height of 1280 it spans y 768 to 1088,
    // so the two bars centred at 896 are blended over it.
    LayerColor* band = LayerColor::create(Color4B(255, 255, 255, 90), visible.width, visible.height * 0.25f);
    band->setPosition(0, visible.height * 0.6f);
    scene->addChild(band, 1);

    Sprite* turned = Sprite::create("render/bar_red_blue.png");
    turned->setPosition(visible.width * 0.3f, visible.height * 0.7f);
    turned->setRotation(30);
    // Unequal scales together with a rotation show whether the scale is applied before the turn;
    // with equal scales the order would make no difference.
    turned->setScale(5.0f, 2.5f);
    scene->addChild(turned, 2);

    Sprite* mirrored = Sprite::create("render/bar_red_blue.png");
    mirrored->setPosition(visible.width * 0.7f, visible.height * 0.7f);
    mirrored->setRotation(-60);
    mirrored->setScale(3.0f, 6.0f);
    mirrored->setFlippedX(true);
    mirrored->setOpacity(160);
    scene->addChild(mirrored, 2);

    Sprite* tinted = Sprite::create("render/top_white_bottom_green.png");
    tinted->setPosition(visible.width * 0.5f, visible.height * 0.45f);
    tinted->setScale(12.0f);
    // The tint multiplies each channel: white becomes (255, 160, 40), while pure green keeps only
    // its green, lowered to 160.
    tinted->setColor(Color3B(255, 160, 40));
    scene->addChild(tinted, 3);

    // The space is not in the map and leaves a gap one cell wide. Nine cells of 8 points, scaled
    // by 6, make the label 432 points wide.
    LabelAtlas* digits = LabelAtlas::create("3210 0123", "render/glyphs_8x8.png", 8, 8, '0');
    digits->setPosition(visible.width * 0.1f, visible.height * 0.2f);
    digits->setScale(6.0f, 4.0f);
    scene->addChild(digits, 4);

    LabelTTF* title = LabelTTF::create("Bubble Jars", "DejaVuSans-Bold", 72);
    title->setColor(Color3B(255, 230, 0));
    title->setPosition(visible.width * 0.5f, visible.height * 0.9f);
    scene->addChild(title, 5);

    LabelTTF* turnedText = LabelTTF::create("x2 combo", "DejaVuSans-Bold", 64);
    turnedText->setRotation(90);
    turnedText->setPosition(visible.width * 0.9f, visible.height * 0.35f);
    scene->addChild(turnedText, 5);

    // Half-way through its movement: a turned, scaled parent bone and a fading child bone.
    ArmatureDataManager::getInstance()->addArmatureFileInfo("render/scene_armature.ExportJson");
    if (Armature* armature = Armature::create("scene_probe")) {
        armature->setPosition(visible.width * 0.2f, visible.height * 0.33f);
        armature->getAnimation()->play("swing");
        // A single step of fixed length sets the pose, so each run draws the same picture. It has
        // to follow play(), which chooses the movement to advance.
        armature->update(0.5f);
        scene->addChild(armature, 6);
    }

    if (ui::Widget* layout = ui::GUIReader::getInstance()->widgetFromJsonFile("render/scene_layout.json")) {
        // Placed from the right edge: x is 400 when the visible width is 720.
        layout->setPosition(Vec2(visible.width - 320, 20));
        scene->addChild(layout, 7);
    }
    return scene;
}
