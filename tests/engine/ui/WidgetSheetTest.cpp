// Every widget in the game's art, drawn headless and saved for a look: a popup over the table
// with buttons in each state, a slider, check boxes, loading bars and a clipped row of heads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../HeadlessFixture.h"
#include "../LogCapture.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

namespace eng::test {
namespace {

// Common prefix of the art used below, relative to the search path that the test adds before
// loading anything.
const std::string TYKJ = "dz/image/dz_common/tykj/";

// With the default anchor, the position is the middle of the text's left edge, so row captions
// given the same x line up whatever their length. Other anchors make it the centre or the right
// edge.
LabelPtr text(const std::string& s, float size, Color4B colour, Vec2 at, Vec2 anchor = {0, 0.5f}) {
    auto l = Label::create(s, size);
    l->setTextColor(colour);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}

constexpr Color4B BODY{0xF4, 0xEF, 0xE3, 255}, SECONDARY{0x9F, 0xB0, 0xC2, 255}, AMOUNT{0xF2, 0xC9, 0x4C, 255};

// The colour is part of the file name: huang gives dz_anhuang1.png, dz_anhuang1h.png and
// dz_anhuang1d.png, so a new colour needs all three files. The caller adds the button to a parent.
ui::ButtonPtr button(const std::string& colour, const std::string& title, Color4B lip, Vec2 at) {
    auto b = ui::Button::create(TYKJ + "dz_an" + colour + "1.png", TYKJ + "dz_an" + colour + "1h.png",
                                TYKJ + "dz_an" + colour + "1d.png");
    b->setTitleText(title);
    b->setTitleFontSize(26);
    b->setTitleOutline(lip, 2);
    b->setTitleOffset({0, 2});  // the face sits above its lip
    b->setPosition(at);
    return b;
}

// Returned without a parent and with no state set, so the caller selects or disables it.
ui::CheckBoxPtr checkBox(Vec2 at) {
    auto c = ui::CheckBox::create();
    c->loadTextures(TYKJ + "dz_fxk.png", TYKJ + "dz_fxk_h.png", TYKJ + "dz_fxk_gou.png", TYKJ + "dz_fxk_d.png",
                    TYKJ + "dz_fxk_gou_d.png");
    c->setPosition(at);
    return c;
}

// Adds a track and a bar of the same size at the same place. The track goes in first so that the
// bar draws over it. With insets of 12 and a height of 24 the end caps take the full height, and
// only the middle stretches: 276 of a width of 300. The parent keeps both alive, so the result can
// be ignored.
ui::LoadingBarPtr loadingBar(Node& parent, Vec2 at, float width, float percent, ui::LoadingBar::Direction d) {
    auto track = ui::ImageView::create(TYKJ + "dz_jdt_di.png");
    track->setScale9Enabled(true);
    track->setCapInsets(ui::CapInsets::uniform(12));
    track->setContentSize({width, 24});
    track->setPosition(at);
    parent.addChild(track);
    auto bar = ui::LoadingBar::create(TYKJ + "dz_jdt.png", percent);
    bar->setScale9Enabled(true);
    bar->setCapInsets(ui::CapInsets::uniform(12));
    bar->setContentSize({width, 24});
    bar->setDirection(d);
    bar->setPosition(at);
    parent.addChild(bar);
    return bar;
}

using WidgetSheet = HeadlessTest;

TEST_F(WidgetSheet, EveryWidgetInTheArtStyle) {
    auto& cache = TextureCache::getInstance();
    cache.addSearchPath(FELT_RES_DIR);
    // Has to exist before the first image is loaded, or a missing file would not be counted at the
    // end.
    LogCapture log;

    scene->addChild(ui::ImageView::create("dz/image/dz_desk/desk_bg.png"));
    // The image just added is the last child, so this must run before anything else joins the
    // scene. The point is the middle of the 1136 x 640 design area.
    scene->getChildren().back()->setPosition(568, 320);
    auto backdrop = ui::Layout::create();
    backdrop->setContentSize({1136, 640});
    backdrop->setBackGroundImage(TYKJ + "mengban.png");
    backdrop->setTouchAnywhere(true);
    scene->addChild(backdrop);

    auto popup = ui::ImageView::create(TYKJ + "dz_tanchuang.png");
    popup->setScale9Enabled(true);
    popup->setCapInsets(ui::CapInsets::uniform(40));
    popup->setContentSize({960, 580});
    popup->setPosition(568, 310);
    popup->setTouchEnabled(true);  // taps on the body do not reach the backdrop
    scene->addChild(popup);
    // The scene holds the popup as well, so the reference stays valid for the rest of the test.
    Node& p = *popup;  // children in popup space: 960 x 580

    auto ribbon = ui::ImageView::create(TYKJ + "dz_biaoti.png");
    ribbon->setScale9Enabled(true);
    ribbon->setCapInsets({28, 20, 28, 20});
    ribbon->setContentSize({420, 60});
    ribbon->setPosition(480, 580);
    p.addChild(ribbon);
    // The title is centred across the ribbon's 420 units and sits 2 above the middle of its height
    // of 60.
    auto title = text("牌桌设置", 30, {0xFF, 0xF6, 0xDC, 255}, {210, 32}, {0.5f, 0.5f});
    title->enableOutline({0x7A, 0x4E, 0x10, 255}, 2);
    ribbon->addChild(title);
    auto close = ui::Button::create(TYKJ + "dz_guanbi.png", TYKJ + "dz_guanbi_h.png");
    close->setPosition(930, 550);
    p.addChild(close);

    // Buttons: normal, pressed, normal, disabled; a stretched one and a small one.
    p.addChild(text("按钮", 26, BODY, {60, 500}));
    p.addChild(button("huang", "确定", {0x7E, 0x4A, 0x06, 255}, {250, 500}));
    // Kept in a variable because the touch near the end needs this button.
    auto pressed = button("lv", "跟注", {0x11, 0x50, 0x2A, 255}, {450, 500});
    p.addChild(pressed);
    p.addChild(button("hong", "弃牌", {0x66, 0x14, 0x0F, 255}, {650, 500}));
    auto off = button("hui", "取消", {0x36, 0x3D, 0x45, 255}, {850, 500});
    off->setEnabled(false);
    // Set by hand for the disabled button, so its title is greyed along with its image.
    off->setTitleColor({0xC9, 0xCE, 0xD4});
    p.addChild(off);
    auto wide = button("huang", "立即开始", {0x7E, 0x4A, 0x06, 255}, {340, 410});
    wide->setScale9Enabled(true);
    // Only the part inside the insets stretches, here 344 x 28 of 380 x 64, so the corners keep
    // their shape.
    wide->setCapInsets(ui::CapInsets::uniform(18));
    wide->setContentSize({380, 64});
    p.addChild(wide);
    auto small = button("lv", "看牌", {0x11, 0x50, 0x2A, 255}, {640, 410});
    small->setScale9Enabled(true);
    small->setCapInsets(ui::CapInsets::uniform(18));
    small->setContentSize({130, 56});
    small->setTitleFontSize(22);
    p.addChild(small);

    // A clipped row of head pictures in an inset box.
    auto inset = ui::ImageView::create(TYKJ + "dz_neikuang.png");
    inset->setScale9Enabled(true);
    inset->setCapInsets(ui::CapInsets::uniform(14));
    inset->setContentSize({210, 76});
    inset->setPosition(825, 410);
    p.addChild(inset);
    auto heads = ui::Layout::create();
    heads->setClippingEnabled(true);
    // The clip area is 12 smaller than the inset box in both directions; the offset of 6 leaves
    // the same margin on each side, so no head covers the frame.
    heads->setContentSize({198, 64});
    heads->setPosition(6, 6);
    inset->addChild(heads);
    const char* names[] = {"g1", "b2", "g3", "b4"};
    for (int i = 0; i < 4; ++i) {
        auto h = ui::ImageView::create(TYKJ + names[i] + ".png");
        h->setScale(0.64f);
        // The heads land at x 34, 104, 174 and 244. The last is past the clip width of 198, so the
        // clipping has something to cut.
        h->setPosition(34.0f + 70.0f * static_cast<float>(i), 32);
        heads->addChild(h);
    }

    // Slider with its amount.
    p.addChild(text("买入", 26, BODY, {60, 315}));
    auto slider = ui::Slider::create();
    slider->setScale9Enabled(true);
    slider->setCapInsets(ui::CapInsets::uniform(10));
    slider->loadBarTexture(TYKJ + "dz_hdt_di.png");
    slider->loadProgressBarTexture(TYKJ + "dz_hdt_jd.png");
    slider->loadSlidBallTextures(TYKJ + "dz_hdt_qiu.png", TYKJ + "dz_hdt_qiu_h.png", TYKJ + "dz_hdt_qiu_d.png");
    slider->setContentSize({460, 20});
    slider->setPosition(400, 315);
    // The amount beside the slider is fixed text that agrees with this value: 62% of the way from
    // 1,000 to 3,000 is 2,240. Changing one means changing the other.
    slider->setPercent(62);
    p.addChild(slider);
    auto amount = text("2,240", 24, AMOUNT, {660, 315});
    amount->enableOutline({0x3A, 0x2A, 0x0A, 255}, 1);
    p.addChild(amount);
    p.addChild(text("最小 1,000", 18, SECONDARY, {170, 282}));
    // Right-anchored, so it ends at x 630 under the slider's right end (400 + 460 / 2), as the
    // minimum starts at 170 under the left end.
    p.addChild(text("最大 3,000", 18, SECONDARY, {630, 282}, {1, 0.5f}));

    // Check boxes: on, off, on but disabled.
    p.addChild(text("预选", 26, BODY, {60, 225}));
    auto on = checkBox({200, 225});
    on->setSelected(true);
    p.addChild(on);
    p.addChild(text("自动补充", 22, BODY, {230, 225}));
    p.addChild(checkBox({420, 225}));
    p.addChild(text("看或弃", 22, BODY, {450, 225}));
    auto locked = checkBox({620, 225});
    locked->setSelected(true);
    locked->setEnabled(false);
    p.addChild(locked);
    // A separate label does not follow the check box's disabled state, so it gets a dimmer, partly
    // transparent colour itself.
    p.addChild(text("跟任何注", 22, {0xC9, 0xCE, 0xD4, 178}, {650, 225}));

    // Loading bars, one from each end.
    p.addChild(text("进度", 26, BODY, {60, 130}));
    loadingBar(p, {330, 130}, 300, 33, ui::LoadingBar::Direction::LEFT);
    // Added after the bar so that it draws on top. The bar's 33 is 3 of 9 in percent; the two are
    // not linked.
    p.addChild(text("3/9", 20, BODY, {330, 130}, {0.5f, 0.5f}));
    loadingBar(p, {720, 130}, 300, 70, ui::LoadingBar::Direction::RIGHT);
    p.addChild(text("经验 70%", 20, BODY, {720, 130}, {0.5f, 0.5f}));
    p.addChild(text("点击窗外关闭", 18, SECONDARY, {480, 60}, {0.5f, 0.5f}));

    // Hold the green button down, so its pressed image shows.
    auto& ev = Director::getInstance().getEventDispatcher();
    // The point is local to the button and is converted through its parents, so the button must
    // already be in the popup and the popup in the scene. No Ended follows, which keeps the button
    // pressed while the frame is drawn.
    ev.dispatchTouch(TouchPhase::Began, 0, pressed->convertToWorldSpace({90, 32}));
    // Stops before drawing if the touch missed, since the sheet would then lack the pressed state.
    ASSERT_EQ(pressed->getLook(), ui::Button::Look::PRESSED);

    // Twice the 1136 x 640 design size in both directions. It has to be set before the frame is
    // drawn.
    setFrame(2272, 1280);  // a 2x screen: the art is rasterised crisp at that scale
    drawFrame();
    // The name is fixed, so each run replaces the picture of the one before.
    const std::string path = (std::filesystem::temp_directory_path() / "felt-widget-sheet.png").string();
    ASSERT_TRUE(renderer->savePNG(path));
    // Read after drawing, so that images first loaded while drawing are counted too.
    EXPECT_EQ(log.problems("TextureCache"), 0) << "every image of the sheet exists";
    // Ends the touch begun above, so the shared dispatcher is not left with an open touch once the
    // test is over.
    ev.dispatchTouch(TouchPhase::Cancelled, 0, {0, 0});
}

}  // namespace
}  // namespace eng::test
