/*
 * Builds one layout file that holds many kinds of widget and checks that each widget ends up with
 * the values the file gives it. The tree is never added to a scene: the tests read the widgets'
 * getters and draw nothing. Each test fetches widgets by name and type through get, and works on a
 * tree that SetUp has built afresh.
 */
#include <gtest/gtest.h>

#include "engine/HeadlessFixture.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextField.h"

namespace eng::test {
namespace {

// tests/data/layout/widgets.json: one of every widget, built with the default types.
class WidgetLayoutTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::getInstance().addSearchPath(FELT_RES_DIR);  // the game's glyph sets and sheets
        // The sheet is registered before the layout is built, so that its frames are already there
        // when the widgets take their images.
        ui::SpriteFrameCache::getInstance().addSpriteFramesWithFile("dz/image/dz_common/dz_pai/dz_pai.plist");
        loader.addSearchPath(FELT_TEST_DATA);
        root = loader.createNode("layout/widgets");
        ASSERT_TRUE(root);
    }
    // Returns null after a non-fatal failure when the name or type doesn't match. A gtest ASSERT
    // can't be used here because it needs a function returning void, so callers assert the pointer
    // themselves before using it.
    template <class T>
    T* get(const char* name) {
        auto* n = findNode<T>(root.get(), name);
        EXPECT_TRUE(n) << name;
        return n;
    }
    // The frame cache is a singleton and outlives the fixture; without this the sheet's frames
    // would still be loaded when the next test starts.
    void TearDown() override {
        ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        HeadlessTest::TearDown();
    }
    LayoutLoader loader;
    NodePtr root;
};

TEST_F(WidgetLayoutTest, ImageWidgetsTakeTheirImagesAndKeepAnExplicitSize) {
    auto* panel = get<ui::Layout>("Panel_root");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{0x0B, 0x3D, 0x2E}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchAnywhere());

    auto* login = get<ui::Button>("Button_login");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->getContentSize(), Size(40, 20)) << "sized by its normal image";
    EXPECT_EQ(login->getNormalImage(), "img/chip.svg");
    EXPECT_EQ(login->getPressedImage(), "img/width_only.svg");
    EXPECT_EQ(login->getTitleText(), "游客登录");
    EXPECT_EQ(login->getTitleFontSize(), 24);
    EXPECT_EQ(login->getTitleColor(), (Color3B{0xFF, 0xF0, 0xC0}));

    auto* nine = get<ui::Button>("Button_nine");
    ASSERT_TRUE(nine);
    // This size comes from the layout, unlike that of Button_login, which follows its image.
    EXPECT_EQ(nine->getContentSize(), Size(200, 64));
    EXPECT_TRUE(nine->isScale9Enabled());
    EXPECT_EQ(nine->getCapInsets(), ui::CapInsets::uniform(4));
    EXPECT_FALSE(nine->isEnabled());

    auto* check = get<ui::CheckBox>("CheckBox_zd");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(check->getContentSize(), Size(40, 20));

    auto* slider = get<ui::Slider>("Slider_4");
    ASSERT_TRUE(slider);
    // The slider's range ends at 50 here, so a percent of 20 is 20 steps out of 50, not a fifth of
    // the bar.
    EXPECT_EQ(slider->getMaxPercent(), 50);
    EXPECT_EQ(slider->getPercent(), 20);
    EXPECT_EQ(slider->getContentSize(), Size(60, 20)) << "sized by its bar";

    auto* bar = get<ui::LoadingBar>("LoadingBar_1");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 75);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);

    auto* bg = get<ui::ImageView>("Image_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getContentSize(), Size(300, 120));
    // Four different insets, so that two sides read in the wrong order would show up.
    EXPECT_EQ(bg->getCapInsets(), (ui::CapInsets{4, 5, 6, 7}));

    auto* paidi = get<ui::ImageView>("Image_paidi");
    ASSERT_TRUE(paidi);
    auto sheetImage = TextureCache::getInstance().get("dz/image/dz_common/dz_pai/dz_paidi2.png");
    ASSERT_TRUE(sheetImage);
    // The size is compared with the sheet image itself rather than with fixed numbers, so the art
    // can change without breaking the test. The check for a width above 0 keeps two empty images
    // from passing as equal.
    EXPECT_EQ(paidi->getImageSize(), sheetImage->size()) << "a frame of the loaded sheet";
    EXPECT_GT(paidi->getImageSize().width, 0);
    auto* sprite = get<Sprite>("Sprite_paidi");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTextureName(), "dz/image/dz_common/dz_pai/dz_paidi2.png");

    auto* frame = get<ui::Scale9Sprite>("Image_frame");
    ASSERT_TRUE(frame);
    // The widget is stretched to 90 x 90 while the size of its source image stays available.
    EXPECT_EQ(frame->getContentSize(), Size(90, 90));
    EXPECT_EQ(frame->getOriginalSize(), Size(40, 20));
}

// The two text fields have opposite settings, one with a length limit and no password mode, the
// other the reverse, so a flag that was fixed or shared between widgets would fail on one of them.
TEST_F(WidgetLayoutTest, TextWidgetsTakeTheirFields) {
    auto* search = get<ui::TextField>("TextField_sousuo");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->getPlaceHolder(), "输入房间号");
    EXPECT_TRUE(search->isMaxLengthEnabled());
    EXPECT_EQ(search->getMaxLength(), 6);
    EXPECT_TRUE(search->isDigitsOnly());
    EXPECT_FALSE(search->isPasswordEnabled());
    EXPECT_EQ(search->getContentSize(), Size(240, 40));
    auto* pwd = get<ui::TextField>("TextField_pwd");
    ASSERT_TRUE(pwd);
    EXPECT_TRUE(pwd->isPasswordEnabled());
    EXPECT_FALSE(pwd->isMaxLengthEnabled());

    auto* rich = get<ui::RichText>("RichText_tips");
    ASSERT_TRUE(rich);
    // Fatal on purpose: the checks below index into the segments.
    ASSERT_EQ(rich->getSegments().size(), 2u);
    EXPECT_EQ(rich->getSegments()[1].text, "1.5万");
    EXPECT_EQ(rich->getSegments()[1].color, (Color3B{242, 201, 76}));
    EXPECT_EQ(rich->getSegments()[1].fontSize, 24);
    EXPECT_EQ(rich->getWrapWidth(), 400);

    auto* number = get<ui::GlyphLabel>("BmFont_number");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getString(), "12:5");
    EXPECT_EQ(number->getSpacing(), 1) << "the layout's spacing replaces the glyph set's";
    ASSERT_EQ(number->getGlyphImages().size(), 4u);
    // One image per character: index 2 is the colon of "12:5", which this glyph set draws with
    // num_wan.png.
    EXPECT_EQ(number->getGlyphImages()[2], "dz/image/dz_common/num_white/num_wan.png");
}

// Children in the file don't always become direct children of the widget. A scroll view passes
// them to its inner container, here 600 high behind a 200 high view, a list view makes them items
// in file order, and a page view counts them as pages.
TEST_F(WidgetLayoutTest, ContainersTakeTheirChildrenAsContentItemsAndPages) {
    auto* scroll = get<ui::ScrollView>("ScrollView_1");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getContentSize(), Size(300, 200));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 600));
    Node* row = findNode(scroll, "Sprite_row");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getParent(), scroll->getInnerContainer());

    auto* list = get<ui::ListView>("ListView_list");
    ASSERT_TRUE(list);
    // Checking the last index used covers the lower ones as well, before any item is dereferenced.
    ASSERT_TRUE(list->getItem(2));
    EXPECT_EQ(list->getItem(0)->getName(), "Image_sousuo");
    EXPECT_EQ(list->getItem(2)->getName(), "Button_list2");
    EXPECT_EQ(list->getIndex(findNode(root.get(), "Button_list1")), 1);

    auto* pages = get<ui::PageView>("PageView_1");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPageCount(), 2u);
}

}  // namespace
}  // namespace eng::test
