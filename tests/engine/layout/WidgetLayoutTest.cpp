#include <gtest/gtest.h>

#include "engine/HeadlessFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace eng::test {
namespace {

// tests/data/layout/widgets.json: one of every widget, built with the default types.
class WidgetLayoutTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::getInstance().addSearchPath(FELT_RES_DIR);  // the game's glyph sets
        loader.addSearchPath(FELT_TEST_DATA);
        root = loader.createNode("layout/widgets");
        ASSERT_TRUE(root);
    }
    template <class T>
    T* get(const char* name) {
        auto* n = findNode<T>(root.get(), name);
        EXPECT_TRUE(n) << name;
        return n;
    }
    LayoutLoader loader;
    NodePtr root;
};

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
    EXPECT_EQ(number->getGlyphImages()[2], "dz/image/dz_common/num_white/num_wan.png");
}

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
