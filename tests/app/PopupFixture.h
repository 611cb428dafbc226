#pragma once
// A view scene with the back-key stack as the running scene, the game's own layouts and art, a
// headless renderer for screenshots.
#include <SDL.h>

#include <memory>
#include <string>

#include "GameArt.h"
#include "ViewFixture.h"
#include "app/common/GlobalFunctions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace felt::test {

class PopupTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        eng::LayoutLoader::getInstance().addSearchPath(FELT_RES_DIR);
        renderer = gameArtRenderer();
        ASSERT_TRUE(renderer);
        views.add<ViewBase>(ROOT_A, "Under", TEST_LAYOUT);
        under = enter("Under");
    }
    void TearDown() override {
        under.reset();
        ViewTest::TearDown();
        eng::TextureCache::getInstance().clearSearchPaths();
        renderer.reset();
    }

    // Something under the notices for screenshots: a felt table with a seat's name on it.
    void dressScene() {
        auto felt = eng::LayerColor::create({30, 128, 73, 255}, {980, 440});
        felt->setPosition({78, 100});
        under->addChild(felt, 1);
        auto name = eng::Label::create("玩家 12345  筹码 1.15万", 22);
        name->setPosition({568, 150});
        name->setAnchorPoint({0.5f, 0.5f});
        under->addChild(name, 1);
    }

    void saveShot(const std::string& path) {
        eng::Director::getInstance().draw(*renderer);
        renderer->present();
        EXPECT_TRUE(renderer->savePNG(path));
    }

    std::unique_ptr<eng::Renderer> renderer;
    std::shared_ptr<ViewBase> under;
};

}  // namespace felt::test
