/*
 * Runs the shared texture cache against real image files: small images go into a per-process temp
 * directory, which is then registered as a search path and loaded, drawn, prefetched and evicted
 * under a headless renderer. The base fixture also captures the log, so a test can check both the
 * texture it got and how many problems were reported on the way. Tables of names, sizes and
 * budgets drive the parameterised suites. The cache is a singleton, so the budget tests clear it
 * first and put its idle budget back at the end.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HeadlessFixture.h"
#include "LogCapture.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Test images written at run time (raster formats) next to copies of the hand-written SVGs.
class TextureTest : public HeadlessTest {
protected:
    // The base set-up runs first, then the files are written, and only then does the directory
    // become a search path.
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("felt_textures_" + std::to_string(getpid()));
        fs::create_directories(dir / "dir.v2");
        // 7x5 while both.svg is 40x20, so the size of the loaded texture tells which of the two
        // files was picked.
        writeImage(dir / "both.png", 7, 5, {255, 0, 0, 255}, false);
        fs::copy_file(fs::path(FELT_TEST_DATA) / "img/chip.svg", dir / "both.svg", fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(FELT_TEST_DATA) / "img/chip.svg", dir / "dir.v2/tile.svg",
                      fs::copy_options::overwrite_existing);
        writeImage(dir / "photo.jpg", 16, 8, {40, 160, 220, 255}, true);
        // The file exists but its content is no image, so the lookup succeeds and the decoding
        // fails.
        std::ofstream(dir / "broken.png") << "not a png at all";
        TextureCache::getInstance().addSearchPath(dir.string());

        // Created last, so that nothing logged during set-up counts towards the problems a test
        // expects.
        logged = std::make_unique<LogCapture>();
    }
    // Undoes the set-up in reverse. The error_code overload of remove_all keeps a failed deletion
    // from throwing.
    void TearDown() override {
        logged.reset();
        HeadlessTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Writes one flat colour, so any pixel of the image can stand for the whole. A failed ASSERT
    // leaves only this helper, not the calling test, and it needs the void return type.
    static void writeImage(const fs::path& p, int w, int h, Color4B c, bool jpeg) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        int rc = jpeg ? IMG_SaveJPG(s.get(), p.c_str(), 95) : IMG_SavePNG(s.get(), p.c_str());
        ASSERT_EQ(rc, 0) << IMG_GetError();
    }

    fs::path dir;
    std::unique_ptr<LogCapture> logged;
};

struct LoadCase {
    const char* name;
    int pixelW, pixelH;  // at scale 1
    Size size;           // design units
};

class TextureLoad : public TextureTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TextureLoad, ResolvesAndSizes) {
    const LoadCase& c = GetParam();
    TexturePtr t = TextureCache::getInstance().get(c.name);
    ASSERT_TRUE(t) << c.name << ": " << logged->text();
    EXPECT_EQ(t->pixelWidth(), c.pixelW) << c.name;
    EXPECT_EQ(t->pixelHeight(), c.pixelH) << c.name;
    EXPECT_EQ(t->size(), c.size) << c.name;
    // Compares pointers: the second call must hand back the same texture, not an equal one.
    EXPECT_EQ(TextureCache::getInstance().get(c.name), t) << "cached by name";
}

// Tests are named by index because gtest allows only letters, digits and underscores in a name,
// and these paths hold slashes and dots.
INSTANTIATE_TEST_SUITE_P(
    Texture, TextureLoad,
    ::testing::Values(LoadCase{"img/chip.svg", 40, 20, {40, 20}},
                      LoadCase{"img/chip.png", 40, 20, {40, 20}},           // no PNG: the SVG of the stem
                      LoadCase{"img/viewbox_only.svg", 30, 10, {30, 10}},  // size from the viewBox
                      LoadCase{"img/width_only.png", 60, 20, {60, 20}},    // height from the viewBox ratio
                      LoadCase{"both.png", 7, 5, {7, 5}},                  // a PNG wins over the SVG
                      LoadCase{"dir.v2/tile.png", 40, 20, {40, 20}},       // a dot in a directory name
                      LoadCase{"photo.jpg", 16, 8, {16, 8}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// JPEG is lossy, so each channel may be off by 6: green passes from 154 to 166. Red and blue lie
// far apart (40 and 220), so swapped channels would fail, as would the black background showing
// through.
TEST_F(TextureTest, JpegKeepsItsColours) {
    const Color4B bg{0, 0, 0, 255};
    scene->addChild(LayerColor::create(bg, {1136, 640}));
    auto s = Sprite::create("photo.jpg");
    s->setPosition(500, 300);
    scene->addChild(s);
    drawFrame();
    Color4B c = pixelAtDesign(shot().get(), {500, 300});
    EXPECT_NEAR(c.r, 40, 6);
    EXPECT_NEAR(c.g, 160, 6);
    EXPECT_NEAR(c.b, 220, 6);
}

// The design area is 1136x640, so a 2272x1280 frame has scale 2 and the 40x20 chip needs 80x40
// pixels, while its content size stays in design units. At 568x320 the scale is 0.5 and the width
// 20.
TEST_F(TextureTest, SvgIsRasterisedAgainAtANewScale) {
    auto sprite = Sprite::create("img/chip.png");
    scene->addChild(sprite);
    drawFrame();
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->pixelWidth(), 40);
    setFrame(2272, 1280);  // twice the pixels per design unit
    drawFrame();
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->pixelWidth(), 80);
    EXPECT_EQ(sprite->getTexture()->pixelHeight(), 40);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    setFrame(568, 320);
    // No frame is drawn here: the cache itself has to answer for the new scale.
    EXPECT_EQ(TextureCache::getInstance().get("img/chip.svg")->pixelWidth(), 20);
}

struct MissingCase {
    const char* name;
    const char* reason;  // part of the one warning
};

class TextureMissing : public TextureTest, public ::testing::WithParamInterface<MissingCase> {};

// Asks for the same bad name through two direct calls, a sprite and two frames at different
// scales. The result must stay null each time, yet the log may hold one problem in total.
TEST_P(TextureMissing, IsNullLoggedOnceAndDrawsNothing) {
    const MissingCase& c = GetParam();
    const Color4B bg{10, 20, 30, 255};
    scene->addChild(LayerColor::create(bg, {1136, 640}));
    auto& cache = TextureCache::getInstance();
    EXPECT_EQ(cache.get(c.name), nullptr);
    EXPECT_EQ(cache.get(c.name), nullptr);
    auto sprite = Sprite::create(c.name);
    sprite->setPosition(568, 320);
    scene->addChild(sprite);
    drawFrame();
    setFrame(2272, 1280);  // a new scale asks again, still quietly
    drawFrame();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    // The sprite sits at this very point, so reading the background colour shows that it drew
    // nothing.
    EXPECT_EQ(pixelAtDesign(shot().get(), {568, 320}), bg);
    const std::string log = logged->text();
    EXPECT_EQ(logged->problems(""), 1) << log;
    EXPECT_NE(log.find(c.name), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
}

// One case for each stage that can fail: finding the file, working out its size and decoding it.
INSTANTIATE_TEST_SUITE_P(Texture, TextureMissing,
                         ::testing::Values(MissingCase{"img/nothing_here.png", "no such image"},
                                           MissingCase{"img/no_size.svg", "without a size"},
                                           MissingCase{"broken.png", "cannot decode"}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

// Images decoded ahead on worker threads are the same textures get() would make; what cannot be
// loaded is left for get() to report, once.
TEST_F(TextureTest, PrefetchCachesWhatLoadsAndLeavesFailuresToGet) {
    auto& cache = TextureCache::getInstance();
    // Starts from an empty cache, so that size() below counts only what prefetch adds.
    cache.clear();
    std::ofstream(dir / "unreadable.png") << "not a png either";  // reported once per run: a name of its own
    // Six names, five of them distinct. Two cannot be loaded, and the repeated both.png counts
    // once, which leaves 3 entries.
    cache.prefetch({"both.png", "photo.jpg", "dir.v2/tile.png", "img/nothing_here.png", "unreadable.png", "both.png"});
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(logged->problems(""), 0) << logged->text();
    for (const char* name : {"both.png", "photo.jpg", "dir.v2/tile.png"}) {
        auto ahead = cache.get(name);
        ASSERT_TRUE(ahead) << name;
        // Dropping the entry forces get() to load the image itself. The pointer in ahead keeps the
        // prefetched texture alive for the comparison.
        cache.remove(name);
        auto now = cache.get(name);
        ASSERT_TRUE(now) << name;
        EXPECT_EQ(ahead->pixelWidth(), now->pixelWidth()) << name;
        EXPECT_EQ(ahead->pixelHeight(), now->pixelHeight()) << name;
        EXPECT_EQ(ahead->size(), now->size()) << name;
    }
    // Prefetch stayed silent about this file; the first get() brings the count from 0 to 1.
    EXPECT_EQ(cache.get("unreadable.png"), nullptr);
    EXPECT_EQ(logged->problems(""), 1) << logged->text();
}

// Keeps the cache's idle budget as it was for the other tests.
class TextureBudgetTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        // Read before any test changes it, for TearDown to restore.
        saved = TextureCache::getInstance().idleBudget();
        for (const char* n : {"a.png", "b.png", "c.png"}) writeImage(dir / n, 16, 16, {1, 2, 3, 255}, false);
        TextureCache::getInstance().clear();
    }
    void TearDown() override {
        TextureCache::getInstance().setIdleBudget(saved);
        TextureTest::TearDown();
    }
    static ScenePtr sceneShowing(std::initializer_list<const char*> images) {
        auto s = Scene::create();
        for (const char* n : images) s->addChild(Sprite::create(n));
        return s;
    }
    // Probes through the entry count: prefetching a missing image makes the cache grow, and that
    // entry is then removed so the probe leaves no trace. Use it only with images that load, since
    // a failing one would not change the count and would look cached.
    static bool cached(const char* name) {
        auto& cache = TextureCache::getInstance();
        const size_t before = cache.size();
        cache.prefetch({name});  // adds nothing when it is cached
        const bool was = cache.size() == before;
        if (!was) cache.remove(name);
        return was;
    }
    size_t saved = 0;
};

// With a budget of 0 no idle texture may stay. b.png is in both scenes and survives the change,
// a.png goes.
TEST_F(TextureBudgetTest, SceneChangeReleasesWhatOnlyTheOldSceneShowed) {
    auto& cache = TextureCache::getInstance();
    auto& d = Director::getInstance();
    cache.setIdleBudget(0);
    d.replaceScene(sceneShowing({"a.png", "b.png"}));
    frame(0.016f);
    d.replaceScene(sceneShowing({"b.png", "c.png"}));
    frame(0.016f);
    EXPECT_FALSE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
    EXPECT_TRUE(cached("c.png"));
    // Two images of 16x16 pixels at 4 bytes each, 2048 bytes. The probe for a.png above has
    // already removed what it loaded.
    EXPECT_EQ(cache.bytesHeld(), 2u * 16 * 16 * 4);
    EXPECT_EQ(cache.bytesInUse(), cache.bytesHeld());
}

struct BudgetCase {
    size_t budget;
    bool keepsA, keepsB;  // a was used before b; neither is shown any more
};

class TextureBudget : public TextureBudgetTest, public ::testing::WithParamInterface<BudgetCase> {};

// By the third scene a and b are idle, a for longer. A budget of 1024 bytes holds one image, so b
// stays and a goes; 2048 holds both, which also shows that a total equal to the budget still fits.
// The texture on screen stays whatever the budget.
TEST_P(TextureBudget, KeepsTheMostRecentlyUsedIdleTexturesWithinIt) {
    const BudgetCase& c = GetParam();
    auto& cache = TextureCache::getInstance();
    auto& d = Director::getInstance();
    cache.setIdleBudget(c.budget);
    d.replaceScene(sceneShowing({"a.png"}));
    frame(0.016f);
    d.replaceScene(sceneShowing({"b.png"}));
    frame(0.016f);
    d.replaceScene(sceneShowing({"c.png"}));
    frame(0.016f);
    EXPECT_EQ(cached("a.png"), c.keepsA);
    EXPECT_EQ(cached("b.png"), c.keepsB);
    EXPECT_TRUE(cached("c.png"));
}

constexpr size_t IMAGE_BYTES = 16 * 16 * 4;
INSTANTIATE_TEST_SUITE_P(Texture, TextureBudget,
                         ::testing::Values(BudgetCase{0, false, false}, BudgetCase{IMAGE_BYTES, false, true},
                                           BudgetCase{2 * IMAGE_BYTES, true, true}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

}  // namespace
}  // namespace eng::test
