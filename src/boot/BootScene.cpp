/*
 * Builds a scene that runs by itself: the desk, two lines of text, two cards that turn over once
 * and six chips that keep bobbing. createBootScene places the nodes and attaches the actions,
 * which then do all the moving; the scene is handed back without being started.
 */
#include "boot/BootScene.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace felt {

namespace {

const eng::Color4B GOLD{0xF8, 0xDA, 0x8A, 255};
const eng::Color4B GOLD_DARK{0x8F, 0x61, 0x18, 255};

// A card face built from its frames: ground, rank and suit.
eng::NodePtr cardFace(const std::string& rank, const std::string& suit, bool red) {
    const std::string dir = "dz/image/dz_common/dz_pai/";
    auto card = eng::Sprite::create(dir + "dz_paidi1.png");
    // The rank has one set of frames for each colour: a red k loads dz_b_k.png, a black a loads
    // dz_a_a.png. The suit frames need no such choice, as the suit name already settles the
    // picture.
    auto r = eng::Sprite::create(dir + (red ? "dz_b_" : "dz_a_") + rank + ".png");
    r->setPosition(17, 74);
    card->addChild(r);
    auto small = eng::Sprite::create(dir + suit + "_x.png");
    small->setPosition(17, 50);
    card->addChild(small);
    auto big = eng::Sprite::create(dir + suit + ".png");
    big->setPosition(46, 26);
    card->addChild(big);
    return card;
}

}  // namespace

eng::ScenePtr createBootScene() {
    auto scene = eng::Scene::create();
    const eng::Size vis = eng::Director::getInstance().getVisibleSize();
    const float cx = vis.width / 2;

    auto desk = eng::Sprite::create("dz/image/dz_desk/desk_bg.png");
    desk->setPosition(cx, vis.height / 2);
    // The negative order keeps the desk behind everything added later at the default order.
    scene->addChild(desk, -1);

    auto title = eng::Label::create("Felt 德州扑克", 44);
    title->setTextColor(GOLD);
    title->enableOutline(GOLD_DARK, 2);
    title->enableShadow({0, 0, 0, 140}, {0, -3});
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(cx, vis.height - 150);
    scene->addChild(title);

    auto line = eng::Label::create("游客登录 1.5万 ♠♥ ALLIN", 26);
    line->setTextColor({255, 255, 255, 235});
    line->setAnchorPoint({0.5f, 0.5f});
    line->setPosition(cx, vis.height - 205);
    scene->addChild(line);

    // Two hole cards come face down and turn over; the chips rise and settle.
    const struct { const char* rank; const char* suit; bool red; } hand[] = {{"a", "dz_hei", false},
                                                                            {"k", "dz_hong", true}};
    for (int i = 0; i < 2; ++i) {
        // The cards stand 42 to either side of the centre: at 526 and 610 in a view 1136 wide.
        const float x = cx - 42 + 84 * static_cast<float>(i);
        auto face = cardFace(hand[i].rank, hand[i].suit, hand[i].red);
        face->setPosition(x, 300);
        face->setVisible(false);
        auto back = eng::Sprite::create("dz/image/dz_common/dz_pai/dz_paidi2.png");
        back->setPosition(x, 300);
        scene->addChild(face);
        scene->addChild(back);
        const float delay = 0.4f + 0.25f * static_cast<float>(i);
        // The raw pointer holds because face and back are both children of the scene and nothing
        // here removes either.
        auto faceRaw = face.get();
        // The back turns edge-on before it is hidden, and the face starts at 270, edge-on too, so
        // the swap happens while neither shows any width. The first card starts at about 0.4 s and
        // swaps at 0.55 s, the second starts at 0.65 s and swaps at 0.8 s.
        back->runAction(eng::Sequence::create(
            eng::DelayTime::create(delay), eng::OrbitTurn::create(0.15f, 0, 90), eng::Hide::create(),
            eng::CallFunc::create([faceRaw] {
                faceRaw->setVisible(true);
                faceRaw->runAction(eng::OrbitTurn::create(0.15f, 270, 90));
            })));
    }
    for (int i = 0; i < 6; ++i) {
        auto chip = eng::Sprite::create("dz/image/dz_desk/desk_cm" + std::to_string(i + 1) + ".png");
        const float x = cx - 100 + 40 * static_cast<float>(i);
        chip->setPosition(x, 190);
        // The two moves cancel out, so a chip is back at 190 after each round. The opening delay
        // is inside the repeat and counts every time: a round lasts 1.9 s for the first chip and
        // 2.65 s for the sixth, so they drift apart.
        chip->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(0.15f * static_cast<float>(i)),
            eng::EaseSineOut::create(eng::MoveBy::create(0.35f, {0, 18})),
            eng::EaseIn::create(eng::MoveBy::create(0.35f, {0, -18}), 2), eng::DelayTime::create(1.2f))));
        scene->addChild(chip);
    }
    return scene;
}

}  // namespace felt
