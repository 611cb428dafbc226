/*
 * Checks how rasterised SVG pictures are kept on disk and found again. The fixture writes one SVG,
 * points the shared TextureCache at its directory and at an empty store, and undoes these settings
 * afterwards. The tests ask for big.png, which is served from big.svg, and then look at the files
 * in the store or at the count of rasterisations. Calling clear() between requests drops the
 * textures in memory, so that the next request has to go back to the files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "HeadlessFixture.h"
#include "TempDir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

class RasterCacheTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TempDir::write(assets / "big.svg",
                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                       R"(<rect x="0" y="0" width="200" height="100" fill="#2FA866"/></svg>)");
        auto& c = TextureCache::getInstance();
        c.addSearchPath(assets.path().string());
        c.setRasterCacheDir(store.path().string());
    }
    // The cache is one object for the whole process, so directories left set here would leak into
    // later tests.
    void TearDown() override {
        TextureCache::getInstance().setRasterCacheDir("");
        TextureCache::getInstance().clearPrebuiltRasterDirs();
        TextureCache::getInstance().clear();
        HeadlessTest::TearDown();
    }
    std::vector<fs::path> kept() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(store.path())) out.push_back(e.path());
        return out;
    }
    // Members outlive TearDown, so the cache has stopped using these directories before they are
    // destroyed.
    TempDir assets, store;
};

TEST_F(RasterCacheTest, LargeSvgIsKeptPerSizeAndReadBackTheSame) {
    auto& c = TextureCache::getInstance();
    auto first = c.get("big.png");
    ASSERT_TRUE(first);
    ASSERT_EQ(kept().size(), 1u);
    // The pixel size is part of the file name, which lets rasters of one picture at several scales
    // lie side by side.
    EXPECT_NE(kept()[0].filename().string().find("_200x100.px"), std::string::npos);

    c.clear();
    auto again = c.get("big.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth(), 200);
    EXPECT_EQ(again->size(), (Size{200, 100}));

    // The design is 1136 x 640, so this frame needs a 400 x 200 raster, and that goes into a
    // second file.
    setFrame(2272, 1280);  // twice the scale: a second raster of its own
    c.get("big.png");
    EXPECT_EQ(kept().size(), 2u);
}

// The build step's rasters are found under the same key at both scales, so nothing is rasterised
// on the spot; an SVG changed since then is rasterised as before.
TEST_F(RasterCacheTest, ArtRasterisedAtBuildIsUsedAndAChangedSvgStillWorks) {
    TempDir prebuilt;
    // Runs the build tool on the same assets for scales 1 and 2, the two scales the loop below
    // asks for.
    const std::string cmd = std::string(FELT_PRERENDER) + " " + prebuilt.path().string() + " " +
                            assets.path().string() + " 1 2 >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto& c = TextureCache::getInstance();
    c.setRasterCacheDir("");
    c.addPrebuiltRasterDir(prebuilt.path().string());
    // The counter runs on across requests, so the test compares it with its value from before.
    const uint64_t before = c.rasterisedCount();
    for (auto [w, h] : {std::pair{1136, 640}, std::pair{2272, 1280}}) {
        setFrame(w, h);
        auto t = c.get("big.png");
        ASSERT_TRUE(t);
        // 200 * 1136 / 1136 = 200 pixels for the first frame and 200 * 2272 / 1136 = 400 for the
        // second.
        EXPECT_EQ(t->pixelWidth(), 200 * w / 1136);
    }
    EXPECT_EQ(c.rasterisedCount(), before);

    TempDir::write(assets / "big.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                   R"(<rect x="0" y="0" width="200" height="100" fill="#C83C3C"/></svg>)");
    // Without this the texture in memory could answer the request and hide the change. The new
    // content matches no prebuilt raster, so exactly one rasterisation is added.
    c.clear();
    ASSERT_TRUE(c.get("big.png"));
    EXPECT_EQ(c.rasterisedCount(), before + 1);
}

TEST_F(RasterCacheTest, AStaleOrBrokenCacheFileIsRasterisedAgain) {
    auto& c = TextureCache::getInstance();
    ASSERT_TRUE(c.get("big.png"));
    // at() throws if the store is empty, which ends the test with a clear failure.
    const fs::path file = kept().at(0);
    // The name still matches the picture, so only the content can tell the cache that the file is
    // no use.
    TempDir::write(file, "not a raster");
    c.clear();
    auto t = c.get("big.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelWidth(), 200);
    // Changing the picture changes its key: the old raster is never shown for new content.
    TempDir::write(assets / "big.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                   R"(<rect x="0" y="0" width="200" height="100" fill="#D9443A"/></svg>)");
    c.clear();
    ASSERT_TRUE(c.get("big.png"));
    // One file for each picture: the damaged raster did not leave an extra file behind, and the
    // new colour got a name of its own.
    EXPECT_EQ(kept().size(), 2u);
}

}  // namespace
}  // namespace eng::test
