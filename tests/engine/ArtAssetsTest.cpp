// Every SVG under res/ must load through the texture cache at its declared size, draw something,
// and keep to what the built-in rasteriser reads: it silently drops what it does not know, so a
// picture with text or a filter would come out blank or wrong without any error.
#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Resource names as the game spells them: "dz/image/dz_desk/desk_cm1.png" for desk_cm1.svg.
std::vector<std::string> svgNames() {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(FELT_RES_DIR)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        std::string rel = fs::relative(e.path(), FELT_RES_DIR).generic_string();
        names.push_back(rel.substr(0, rel.size() - 4) + ".png");
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string svgPathOf(const std::string& name) {
    return std::string(FELT_RES_DIR) + "/" + name.substr(0, name.rfind('.')) + ".svg";
}

class ArtAssetsTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        renderer = Renderer::createHeadless(64, 64);
        ASSERT_TRUE(renderer);
        auto& cache = TextureCache::getInstance();
        cache.setRenderer(renderer->sdl(), 1);
        cache.addSearchPath(FELT_RES_DIR);
    }
    static void TearDownTestSuite() {
        TextureCache::getInstance().clear();
        TextureCache::getInstance().setRenderer(nullptr, 1);
        renderer.reset();
    }
    static inline std::unique_ptr<Renderer> renderer;
};

// The size the file declares, with the viewBox it must match.
struct Declared {
    float width = 0, height = 0;
    std::string viewBox;
};

Declared declared(const std::string& text) {
    Declared d;
    std::smatch head;
    if (!std::regex_search(text, head, std::regex("<svg\\b[^>]*>"))) return d;
    const std::string h = head.str();
    std::smatch m;
    if (std::regex_search(h, m, std::regex("\\swidth=\"([0-9.]+)\""))) d.width = std::stof(m[1]);
    if (std::regex_search(h, m, std::regex("\\sheight=\"([0-9.]+)\""))) d.height = std::stof(m[1]);
    if (std::regex_search(h, m, std::regex("\\sviewBox=\"([^\"]*)\""))) d.viewBox = m[1];
    return d;
}

std::string fmtNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

TEST_P(ArtAssetsTest, KeepsToWhatTheRasteriserReads) {
    const std::string text = readText(svgPathOf(GetParam()));
    const Declared d = declared(text);
    ASSERT_GT(d.width, 0) << "no width attribute";
    ASSERT_GT(d.height, 0) << "no height attribute";
    EXPECT_EQ(d.viewBox, "0 0 " + fmtNumber(d.width) + " " + fmtNumber(d.height));

    for (const char* tag : {"<text", "<tspan", "<filter", "<mask", "<clipPath", "<pattern", "<use", "<image",
                            "<style", "<foreignObject", "<marker", "<symbol"})
        EXPECT_EQ(text.find(tag), std::string::npos) << "unsupported element " << tag;
    for (const char* attr : {" filter=", " mask=", " clip-path=", "dasharray", "href="})
        EXPECT_EQ(text.find(attr), std::string::npos) << "unsupported attribute " << attr;

    // In bounding-box units the rasteriser reads a bare "1" as one user unit, not as the whole
    // box, so a gradient written that way collapses to its last colour. Percentages read right.
    const std::regex gradient("<(linear|radial)Gradient\\b[^>]*>");
    const std::regex coord("\\s(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"([^\"]*)\"");
    for (auto g = std::sregex_iterator(text.begin(), text.end(), gradient); g != std::sregex_iterator(); ++g) {
        const std::string tag = g->str();
        if (tag.find("userSpaceOnUse") != std::string::npos) continue;
        for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coord); c != std::sregex_iterator(); ++c)
            EXPECT_TRUE((*c)[2].str().ends_with('%')) << "bounding-box coordinate without %: " << c->str();
    }
}

TEST_P(ArtAssetsTest, LoadsAtItsDeclaredSizeAndDrawsSomething) {
    const Declared d = declared(readText(svgPathOf(GetParam())));
    TexturePtr tex = TextureCache::getInstance().get(GetParam());
    ASSERT_TRUE(tex) << "the texture cache cannot load it";
    EXPECT_EQ(tex->size(), Size(d.width, d.height));
    EXPECT_EQ(tex->pixelWidth(), static_cast<int>(std::lround(d.width)));
    EXPECT_EQ(tex->pixelHeight(), static_cast<int>(std::lround(d.height)));

    // Stretched over a magenta frame: a picture that rasterised to nothing leaves it all magenta.
    SDL_Renderer* r = renderer->sdl();
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, tex->sdl(), nullptr, nullptr);
    SDL_Surface* s = renderer->readPixels();
    ASSERT_TRUE(s);
    int changed = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF) != 0xFF00FF) ++changed;
    SDL_FreeSurface(s);
    EXPECT_GT(changed, 0) << "fully transparent";
}

std::string testName(const ::testing::TestParamInfo<std::string>& p) {
    std::string n = p.param.substr(0, p.param.rfind('.'));
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Res, ArtAssetsTest, ::testing::ValuesIn(svgNames()), testName);

// The card widget composes a face from frames by name; every code 0-51 must find each of its
// frames in the sheet's index, and every frame the index lists must exist.
TEST(CardFrames, IndexCoversEveryFaceAndEveryListedFrameExists) {
    const std::string dir = "dz/image/dz_common/dz_pai/";
    const nlohmann::json index = nlohmann::json::parse(readText(std::string(FELT_RES_DIR) + "/" + dir + "dz_pai.json"));
    std::set<std::string> listed;
    for (auto& f : index.at("frames")) {
        const std::string name = f.get<std::string>();
        EXPECT_TRUE(listed.insert(name).second) << "listed twice: " << name;
        EXPECT_TRUE(fs::is_regular_file(svgPathOf(name))) << "listed but missing: " << name;
    }

    const char* suitWord[] = {"hei", "hong", "mei", "fang"};
    const char* colour[] = {"a", "b", "a", "b"};
    const char* rankText[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a"};
    std::vector<std::string> needed = {dir + "dz_paidi2.png"};
    for (int code = 0; code < 52; ++code) {
        const int value = code / 4, suit = code % 4;
        needed.push_back(dir + "dz_" + colour[suit] + "_" + rankText[value] + ".png");
        needed.push_back(dir + "dz_" + suitWord[suit] + ".png");
        needed.push_back(dir + "dz_" + suitWord[suit] + "_x.png");
        if (value >= 9 && value <= 11)
            needed.push_back(dir + "dz_" + suitWord[suit] + std::to_string(value - 8) + ".png");
    }
    for (auto& n : needed) EXPECT_TRUE(listed.count(n)) << "not in the index: " << n;
}

}  // namespace
}  // namespace eng::test
