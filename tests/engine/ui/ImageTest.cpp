/*
 * Checks nine-slice drawing at two levels: the piece arithmetic on its own, fed from a table of
 * cases, and the pixels of a rendered frame. Later tests cover how an image view picks its size
 * and how sprite frames are found by name once a sheet's index is loaded. The screen tests build a
 * node, add it to the scene, draw a frame, take a shot and probe it. A shot holds the state of its
 * own draw, so a changed node needs a new frame and a new shot. Sprite frame lookups go through
 * one shared cache, so their results depend on what was loaded before.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../LogCapture.h"
#include "UiFixture.h"
#include "engine/ui/ImageView.h"

namespace eng::test {
namespace {

// Source rectangles are in texture pixels with y down, destinations in design units with y up. The
// insets are in units of `image`, so pixels / image gives the raster scale: 60 / 30 = 2 turns an
// inset of 10 into 20 source pixels.
struct SliceCase {
    const char* label;
    Size pixels, image;
    ui::CapInsets insets;
    Rect dst;
    size_t pieces;
    Rect topLeftSrc, topLeftDst;
};
// gtest finds this through the argument's namespace, so it has to stay beside SliceCase; failures
// then show the label.
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.label; }

class NineSliceMath : public ::testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceMath, CornersKeepTheirSizeAndThePiecesTileTheRectangle) {
    const auto& c = GetParam();
    auto ps = ui::nineSlicePieces(c.pixels, c.image, c.insets, c.dst);
    // Fatal, because ps[0] is read next and an empty result has no first piece.
    ASSERT_EQ(ps.size(), c.pieces);
    // The first piece is the top-left one: source row 0 lands at the top of the destination.
    EXPECT_EQ(ps[0].src, c.topLeftSrc);
    EXPECT_EQ(ps[0].dst, c.topLeftDst);
    float area = 0, srcArea = 0;
    // Staying inside the destination and adding up to its area together rule out a gap, unless an
    // overlap hides it. For 300 x 100 with caps of 10 the columns are 10, 280, 10 and the rows 10,
    // 80, 10, which gives 30000.
    for (auto& p : ps) {
        area += p.dst.size.width * p.dst.size.height;
        srcArea += p.src.size.width * p.src.size.height;
        EXPECT_GE(p.dst.minX(), c.dst.minX());
        EXPECT_LE(p.dst.maxX(), c.dst.maxX() + 1e-3f);
        EXPECT_GE(p.dst.minY(), c.dst.minY());
        EXPECT_LE(p.dst.maxY(), c.dst.maxY() + 1e-3f);
    }
    EXPECT_NEAR(area, c.dst.size.width * c.dst.size.height, 1e-2f);
    // Every source pixel is drawn, except the centre of an image squeezed below its caps.
    if (c.pieces == 9) {
        // With six pieces the middle column is left out, so only 2 x 10 x 30 = 600 of the 900
        // source pixels are used and this sum would not hold.
        EXPECT_NEAR(srcArea, c.pixels.width * c.pixels.height, 1e-2f);
    }
}

// The piece count is the non-empty columns times the non-empty rows: 3 x 3 = 9, 2 x 3 = 6 without
// a middle column, 3 x 1 = 3 without top and bottom caps. The top-left piece starts at the
// destination's top minus the cap: 5 + 100 - 10 = 95 in the 2x case. A centre of {8, 6, 10, 12} in
// 30 x 30 leaves caps of 8 left, 6 top and 12 right and bottom, hence 100 - 6 = 94.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineSliceMath,
    ::testing::Values(
        SliceCase{"stretched wide", {30, 30}, {30, 30}, ui::CapInsets::uniform(10), {0, 0, 300, 100}, 9,
                  {0, 0, 10, 10}, {0, 90, 10, 10}},
        // A 2x raster: source corners are 20 pixels, the drawn corners still 10 units.
        SliceCase{"2x raster", {60, 60}, {30, 30}, ui::CapInsets::uniform(10), {5, 5, 300, 100}, 9,
                  {0, 0, 20, 20}, {5, 95, 10, 10}},
        // Narrower than both caps: the caps share the width, nothing is drawn twice.
        SliceCase{"narrower than the caps", {30, 30}, {30, 30}, ui::CapInsets::uniform(10), {0, 0, 12, 100}, 6,
                  {0, 0, 10, 10}, {0, 90, 6, 10}},
        SliceCase{"no top or bottom cap", {30, 30}, {30, 30}, {10, 0, 10, 0}, {0, 0, 300, 40}, 3,
                  {0, 0, 10, 30}, {0, 0, 10, 40}},
        SliceCase{"from a centre rectangle", {30, 30}, {30, 30},
                  ui::CapInsets::fromCenterRect({8, 6, 10, 12}, {30, 30}), {0, 0, 100, 100}, 9, {0, 0, 8, 6},
                  {0, 94, 8, 6}}));

using ImageTest = UiTest;

TEST_F(ImageTest, NineSliceKeepsTheCornersUnscaledOnScreen) {
    auto s = ui::Scale9Sprite::create("quad.png", ui::CapInsets::uniform(10));
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    s->setContentSize({300, 100});
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene->addChild(s);
    drawFrame();
    auto img = shot();
    // Takes coordinates relative to the node's lower left corner. It captures `img` by reference,
    // so after the later reassignment it reads the new shot.
    auto px = [&](float x, float y) { return pixelAtDesign(img.get(), {100 + x, 100 + y}); };
    // Corners stay 10 x 10 (y up: the image's top-left is at the top of the node).
    EXPECT_TRUE(near(px(1.5f, 98.5f), RED));
    EXPECT_TRUE(near(px(8.5f, 91.5f), RED));
    // The probes sit on both sides of each cap edge: 8.5 and 11.5 around x = 10, 91.5 and 88.5
    // around y = 90.
    EXPECT_TRUE(near(px(11.5f, 95.5f), GREY));
    EXPECT_TRUE(near(px(5.5f, 88.5f), GREY));
    EXPECT_TRUE(near(px(298.5f, 98.5f), GREEN));
    EXPECT_TRUE(near(px(291.5f, 91.5f), GREEN));
    EXPECT_TRUE(near(px(288.5f, 95.5f), GREY));
    EXPECT_TRUE(near(px(1.5f, 1.5f), BLUE));
    EXPECT_TRUE(near(px(298.5f, 1.5f), YELLOW));
    EXPECT_TRUE(near(px(150.5f, 50.5f), WHITE));
    EXPECT_TRUE(near(px(150.5f, 5.5f), GREY));

    // Stretched instead, the corner grows with the image.
    s->setScale9Enabled(false);
    drawFrame();
    img = shot();
    // The whole 30 x 30 image now covers 300 x 100, so its red third reaches x 100 and down to
    // about y 67. With slicing on, this point would lie in the white centre.
    EXPECT_TRUE(near(px(80.5f, 80.5f), RED));
}

TEST_F(ImageTest, AfterAScaleChangeTheImageIsRasterisedAgainAndTheCornersStayTheirDesignSize) {
    // The probe as SVG: a 2x screen rasterises it at 60 x 60 pixels.
    TempDir::write(dir / "quad.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">)"
                   R"(<rect width="30" height="30" fill="#808080"/><rect width="10" height="10" fill="#DC2828"/>)"
                   R"(<rect x="10" y="10" width="10" height="10" fill="#FFFFFF"/></svg>)");
    auto s = ui::Scale9Sprite::create("quad.svg", ui::CapInsets::uniform(10));
    s->setContentSize({300, 100});
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene->addChild(s);
    // Draws once at the first scale, so that a raster already exists when the frame size changes.
    drawFrame();
    setFrame(2272, 1280);
    drawFrame();
    auto img = shot();
    ASSERT_EQ(img->w, 2272);
    auto px = [&](float x, float y) { return pixelAtDesign(img.get(), {100 + x, 100 + y}); };
    // At two pixels per unit, 9.25 and 10.75 lie 1.5 pixels either side of the cap edge at 10, so
    // a cap wrong by one unit fails here.
    EXPECT_TRUE(near(px(9.25f, 90.75f), RED));
    EXPECT_TRUE(near(px(10.75f, 95), GREY));
    EXPECT_TRUE(near(px(5, 89.25f), GREY));
    EXPECT_TRUE(near(px(150, 50), WHITE));
}

TEST_F(ImageTest, ImageViewTakesTheImageSizeUnlessNineSliced) {
    auto v = ui::ImageView::create("red.png");
    EXPECT_EQ(v->getContentSize(), Size(100, 40));
    v->setScale9Enabled(true);
    v->setContentSize({300, 80});
    v->loadTexture("quad.png");
    EXPECT_EQ(v->getContentSize(), Size(300, 80));
    v->setScale9Enabled(false);
    // Slicing is switched off first, so from here this flag alone keeps the view from taking the
    // new image's size. getImageSize still reports the image itself.
    v->ignoreContentAdaptWithSize(false);
    v->loadTexture("red.png");
    EXPECT_EQ(v->getContentSize(), Size(300, 80));
    EXPECT_EQ(v->getImageSize(), Size(100, 40));
}

class SpriteFrameTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The sheet and frame names below are relative to this directory.
        TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
    }
    static constexpr const char* SHEET = "dz/image/dz_common/dz_pai/dz_pai.plist";
    static constexpr const char* BACK = "dz/image/dz_common/dz_pai/dz_paidi2.png";
};

TEST_F(SpriteFrameTest, FramesAreKnownOnlyOnceTheirSheetIsLoaded) {
    auto& frames = ui::SpriteFrameCache::getInstance();
    LogCapture log;
    // An unknown frame is no failure for the caller: the view is still created, with size zero,
    // and one problem is logged. This needs a cache that does not hold the sheet yet.
    auto early = ui::ImageView::create(BACK, ui::TextureResType::PLIST);
    EXPECT_FALSE(frames.hasSpriteFrame(BACK));
    EXPECT_EQ(early->getContentSize(), Size(0, 0));
    EXPECT_EQ(log.problems("dz_paidi2"), 1);

    ASSERT_TRUE(frames.addSpriteFramesWithFile(SHEET));  // the .json index of that stem
    EXPECT_TRUE(frames.isSheetLoaded(SHEET));
    EXPECT_TRUE(frames.hasSpriteFrame(BACK));
    EXPECT_TRUE(frames.hasSpriteFrame("dz_hong_x.png"));  // by file name alone
    EXPECT_EQ(frames.imageOf("dz_hong_x.png"), "dz/image/dz_common/dz_pai/dz_hong_x.png");
    EXPECT_FALSE(frames.hasSpriteFrame("dz/image/dz_common/dz_pai/dz_joker.png"));
    auto card = ui::ImageView::create(BACK, ui::TextureResType::PLIST);
    EXPECT_EQ(card->getContentSize(), Size(70, 94));
    auto sprite = ui::SpriteFrameCache::createSprite("dz_a_q.png");
    EXPECT_EQ(sprite->getContentSize(), Size(22, 28));
    EXPECT_TRUE(ui::SpriteFrameCache::setSpriteFrame(*sprite, "dz/image/dz_common/dz_pai/dz_hei.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(34, 34));
    // A refused name leaves the sprite with the frame it had, while the accepted one above also
    // gave it the new image's size.
    EXPECT_FALSE(ui::SpriteFrameCache::setSpriteFrame(*sprite, "dz_joker.png"));
    EXPECT_EQ(sprite->getTextureName(), "dz/image/dz_common/dz_pai/dz_hei.png");
    auto nine = ui::Scale9Sprite::createWithSpriteFrameName(BACK, ui::CapInsets::uniform(8));
    EXPECT_EQ(nine->getContentSize(), Size(70, 94));
}

TEST_F(SpriteFrameTest, BadSheetsAreRefusedAndSharedFileNamesNeedTheFullName) {
    auto& frames = ui::SpriteFrameCache::getInstance();
    LogCapture log;
    EXPECT_FALSE(frames.addSpriteFramesWithFile("no/such.plist"));
    // One entry that is not a string refuses the whole sheet, so the valid "a.png" before it is
    // not registered either.
    TempDir::write(dir / "broken.json", "{\"frames\": [\"a.png\", 3]}");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(frames.hasSpriteFrame("a.png"));
    TempDir::write(dir / "notjson.json", "{frames");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("notjson.json"));
    // The messages name the .json index, even where the caller asked for a .plist.
    EXPECT_EQ(log.problems("such.json"), 1);
    EXPECT_EQ(log.problems("broken.json"), 1);
    EXPECT_EQ(log.problems("notjson.json"), 1);

    TempDir::write(dir / "one.json", R"({"frames": ["x/red.png", "x/only.png"]})");
    TempDir::write(dir / "two.json", R"({"frames": ["y/red.png"]})");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("one.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("two.plist"));
    // Two sheets list a red.png, so the bare file name is ambiguous and finds nothing. "only.png"
    // has a single owner and still works in its short form.
    EXPECT_FALSE(frames.hasSpriteFrame("red.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("x/red.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("y/red.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("only.png"));
}

}  // namespace
}  // namespace eng::test
