// A headless picture of the input, text and list widgets in the game's style, saved for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../HeadlessFixture.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace eng::test {
namespace {

// The helpers only build nodes; nothing shows until the caller adds them to the scene or to a row.
class ScrollSheetTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
    }
    // Stretches the image to `size` whatever its own dimensions are. Passing a centre relies on
    // the sprite being anchored in its middle.
    static NodePtr image(const std::string& name, Size size, Vec2 centre) {
        auto s = Sprite::create(name);
        s->setContentSize(size);
        s->setPosition(centre);
        return s;
    }
    // With the default anchor `pos` is the middle of the left end, so texts of different widths
    // line up on the left. Titles and captions pass {0.5, 0.5} to be centred instead.
    static LabelPtr text(const std::string& s, float size, Color4B color, Vec2 pos, Vec2 anchor = {0, 0.5f}) {
        auto l = Label::create(s, size);
        l->setTextColor(color);
        l->setAnchorPoint(anchor);
        l->setPosition(pos);
        return l;
    }
};

// Builds the whole picture first, draws it once and saves it for viewing; the only automatic
// checks are the two pixels read at the end.
TEST_F(ScrollSheetTest, FieldsRichTextAndAListDrawInTheGameStyle) {
    const Color4B room{15, 26, 38, 255};
    scene->addChild(LayerColor::create(room, {1136, 640}));
    const Color4B body{244, 239, 227, 255}, hint{159, 176, 194, 255};

    // Left: the account form.
    scene->addChild(image("dz/image/dz_common/tykj/dz_mianban.png", {500, 560}, {290, 320}));
    scene->addChild(text("账号登录", 30, {255, 246, 220, 255}, {290, 560}, {0.5f, 0.5f}));
    const char* labels[] = {"账号", "密码", "邀请码"};
    ui::TextFieldPtr fields[3];
    for (int i = 0; i < 3; ++i) {
        // The rows sit at y 480, 410 and 340.
        const float y = 480 - 70.0f * static_cast<float>(i);
        scene->addChild(text(labels[i], 22, hint, {70, y}));
        scene->addChild(image("dz/image/dz_common/tykj/dz_neikuang.png", {330, 50}, {335, y}));
        auto f = ui::TextField::create(i == 2 ? "选填，6位数字" : "请输入");
        f->setContentSize({300, 40});
        f->setPosition({335, y});
        scene->addChild(f);
        fields[i] = f;
    }
    fields[0]->setString("德州高手");
    fields[1]->setPasswordEnabled(true);
    fields[1]->setString("secret88");
    // Follows the order of real input: a field gets the keyboard first, then the input method
    // sends text that is not committed yet. The picture thus shows a field with both set and
    // composing text.
    fields[0]->attachWithIME();
    fields[0]->onTextEditing("wang", 4);

    auto rich = ui::RichText::create();
    rich->setWrapWidth(420);
    rich->setLineSpacing(4);
    // Segments flow in the order they are pushed, so text, larger text and the inline chip image
    // share a line until the wrap width or the "\n" breaks it.
    rich->pushBackSegment(ui::RichSegment::makeText("恭喜你在 ", {244, 239, 227}));
    rich->pushBackSegment(ui::RichSegment::makeText("周末锦标赛", {242, 201, 76}, 255, {}, 24));
    rich->pushBackSegment(ui::RichSegment::makeText(" 中获得第 ", {244, 239, 227}));
    rich->pushBackSegment(ui::RichSegment::makeText("1", {255, 138, 122}, 255, {}, 28));
    rich->pushBackSegment(ui::RichSegment::makeText(" 名，奖励 ", {244, 239, 227}));
    rich->pushBackSegment(ui::RichSegment::makeImage("dz/image/dz_desk/desk_cm6.png", {22, 22}));
    rich->pushBackSegment(ui::RichSegment::makeText(" 1.5万筹码！\n", {242, 201, 76}));
    rich->pushBackSegment(ui::RichSegment::makeText("Prize chips arrive in your bag within a minute.", {159, 176, 194}, 255, {}, 18));
    // Anchored at the middle of its top edge, so the text grows downwards from y 250 and more
    // lines do not push it up into the form.
    rich->setAnchorPoint({0.5f, 1});
    rich->setPosition({290, 250});
    scene->addChild(rich);

    // Right: a list of tables.
    scene->addChild(image("dz/image/dz_common/tykj/dz_mianban.png", {520, 560}, {830, 320}));
    scene->addChild(text("牌桌列表", 26, body, {830, 565}, {0.5f, 0.5f}));
    auto list = ui::ListView::create();
    list->setContentSize({480, 480});
    list->setPosition({590, 60});
    list->setItemsMargin(8);
    list->setPadding(0, 6, 0, 6);
    // Keeps the bar in the picture, whenever the shot is taken.
    list->setScrollBarAutoHideEnabled(false);
    const char* names[] = {"新手场 1号桌", "新手场 2号桌", "进阶场 7号桌", "高手场 3号桌", "高手场 9号桌",
                           "VIP 专属桌", "深夜场 5号桌", "周末赛 1号桌"};
    const char* amounts[] = {"+1.5:", "+8800", "+12.3:", "+2.5;", "+960", "+66.6:", "+300", "+1.2;"};
    for (int i = 0; i < 8; ++i) {
        auto row = ui::Widget::create();
        row->setContentSize({460, 84});
        row->addChild(image("dz/image/dz_common/tykj/dz_neikuang.png", {460, 84}, {230, 42}));
        // Alternates the two picture sets while the number keeps rising: g1, b2, g3, b4 and so on.
        row->addChild(image(std::string("dz/image/dz_common/tykj/") + (i % 2 ? "b" : "g") + std::to_string(i + 1) + ".png",
                            {64, 64}, {46, 42}));
        row->addChild(text(names[i], 22, body, {90, 56}));
        // The shift doubles the stakes over four rows and then starts again: 50/100, 100/200,
        // 200/400, 400/800.
        row->addChild(text("盲注 " + std::to_string(50 << (i % 4)) + "/" + std::to_string(100 << (i % 4)), 18, hint, {90, 26}));
        // The characters are looked up in the bitmap font, so ':' and ';' appear as whatever
        // glyphs the font holds for them.
        auto amount = ui::GlyphLabel::create(amounts[i], "dz/image/dz_desk/experience_add_num.fnt");
        amount->setScale(0.8f);
        amount->setPosition({265, 42});
        row->addChild(amount);
        auto join = image("dz/image/dz_common/tykj/dz_anlv1.png", {96, 44}, {400, 42});
        row->addChild(join);
        // Added after the button's picture, so that it draws on top of it.
        row->addChild(text("加入", 22, {255, 255, 255, 255}, {400, 44}, {0.5f, 0.5f}));
        list->pushBackItem(row);
    }
    // The pixel checks below depend on this offset. The content is 8 * 84 + 7 * 8 + 12 = 740 high
    // in a view of 480, so 30 percent moves it from -260 to -182. Row 0 then covers screen y
    // 528..612 and its button is centred at 570, row 1 is 92 lower at 478. Changing the row
    // height, margin, padding or percentage moves both probes.
    list->jumpToPercentVertical(30);
    scene->addChild(list);
    drawFrame();

    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "felt_scroll_widgets.png").string();
    ASSERT_TRUE(renderer->savePNG(path));
    std::printf("widget sheet: %s\n", path.c_str());

    // The list clips its rows: the top row's button is cut at the view's top edge (y 540).
    auto s = shot();
    const Color4B visible = pixelAtDesign(s.get(), {1000, 478});  // row 1's button, in view
    const Color4B cut = pixelAtDesign(s.get(), {1000, 570});      // row 0's button, above the view
    // The visible button is clearly greener than it is red. At the other point only the dark panel
    // may show, so its green has to stay low.
    EXPECT_GT(visible.g, visible.r + 60);
    EXPECT_LT(cut.g, 90);
}

TEST_F(ScrollSheetTest, ContentIsClippedToTheViewAndTheBarCanBeHidden) {
    const Color4B room{15, 26, 38, 255}, fill{200, 60, 50, 255};
    scene->addChild(LayerColor::create(room, {1136, 640}));
    auto view = ui::ScrollView::create();
    view->setContentSize({200, 200});
    view->setPosition({400, 200});
    view->setInnerContainerSize({200, 800});
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarColor({255, 255, 255, 255});
    auto content = LayerColor::create(fill, {600, 800});  // wider than the view as well
    // On screen the content reaches from x 200 to 800, while the view covers 400..600 each way
    // along x and 200..400 along y. Without clipping it would show at the left and right probes.
    content->setPosition({-200, 0});
    view->getInnerContainer()->addChild(content);
    scene->addChild(view);
    drawFrame();
    auto s = shot();
    EXPECT_EQ(pixelAtDesign(s.get(), {450, 300}), fill);
    // One probe 10 units beyond each edge. Flat opaque colours allow an exact comparison.
    for (Vec2 outside : {Vec2{390, 300}, Vec2{610, 300}, Vec2{450, 190}, Vec2{450, 410}})
        EXPECT_EQ(pixelAtDesign(s.get(), outside), room) << outside.x << "," << outside.y;
    // The bar: along the right edge, at the top while the top is shown.
    EXPECT_EQ(pixelAtDesign(s.get(), {400 + 200 - 3 - 2, 390}), (Color4B{255, 255, 255, 255}));
    // The view shows 200 of 800 units, a quarter, so the bar is short: it covers y 390 but leaves
    // the content visible at 210.
    EXPECT_EQ(pixelAtDesign(s.get(), {400 + 200 - 3 - 2, 210}), fill);
    view->setScrollBarEnabled(false);
    // Hiding the bar shows only in a newly drawn frame.
    drawFrame();
    s = shot();
    EXPECT_EQ(pixelAtDesign(s.get(), {400 + 200 - 3 - 2, 390}), fill);
}

}  // namespace
}  // namespace eng::test
