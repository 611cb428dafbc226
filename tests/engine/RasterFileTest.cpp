/*
 * Checks the raster file format by writing surfaces and reading them back. The round trips fill a
 * surface from a function of the coordinates, write it, read it and compare each pixel with that
 * same function. The refusal test takes the bytes of one good file, damages them in different ways
 * and expects the reader to return null. Colours pass between the helpers as 0xAARRGGBB whatever
 * the surface's own format, so surfaces with different byte orders can be compared.
 */
#include "engine/RasterFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "TempDir.h"

namespace eng::test {
namespace {

uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    // Rows are found through the pitch in bytes, because a surface may pad its rows beyond w * 4.
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void fill(SDL_Surface* s, const std::function<uint32_t(int, int)>& argb) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint32_t c = argb(x, y);
            auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            // SDL_MapRGBA puts the channels in the surface's own order, so the same colour
            // function serves ARGB and ABGR surfaces.
            reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                                                            static_cast<Uint8>(c), static_cast<Uint8>(c >> 24));
        }
}

// argb is called once to fill the surface and again to check the result, so it must return the
// same colour for the same coordinates.
struct RoundTrip {
    const char* label;
    int w, h;
    Uint32 format;  // of the surface written
    std::function<uint32_t(int, int)> argb;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }

class RasterFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Every channel comes back exactly: neighbours that differ by wrapping amounts (0x00 next to
// 0xFF, 0x7F next to 0x80) are where a packed difference would carry into the next channel.
TEST_P(RasterFileRoundTrip, ReadsBackEveryPixelAsWritten) {
    const RoundTrip& c = GetParam();
    TempDir dir;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format);
    ASSERT_NE(src, nullptr);
    fill(src, c.argb);
    const std::string file = (dir / "r.px").string();
    ASSERT_TRUE(writeRasterFile(src, file)) << c.label;
    SDL_Surface* back = readRasterFile(file, c.w, c.h);
    ASSERT_NE(back, nullptr) << c.label;
    // The reader returns ARGB8888 even when the surface written had another byte order.
    EXPECT_EQ(back->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)) << c.label;
    // wrong++ runs only for a pixel that differs, so the first three are reported and the rest are
    // counted quietly; a broken raster does not flood the output.
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (pixelAt(back, x, y) != c.argb(x, y) && wrong++ < 3)
                ADD_FAILURE() << c.label << " at " << x << "," << y << ": " << std::hex << pixelAt(back, x, y) << " != " << c.argb(x, y);
    SDL_FreeSurface(back);
    SDL_FreeSurface(src);
}

// Seeding from the coordinates makes each pixel repeatable without storing the picture. The
// standard fixes mt19937's output, so the values are the same on each platform.
uint32_t noise(int x, int y) {
    std::mt19937 g(static_cast<unsigned>(x * 7919 + y * 104729));
    return static_cast<uint32_t>(g());
}

// Some rows hold colour under an alpha of 0, such as 0x00FF7F00, which must survive although it
// cannot be seen. The gradient is 300 wide so that its alpha falls from 255 back to 0 between x =
// 255 and 256.
INSTANTIATE_TEST_SUITE_P(
    RasterFile, RasterFileRoundTrip,
    ::testing::Values(
        RoundTrip{"one pixel", 1, 1, SDL_PIXELFORMAT_ARGB8888, [](int, int) { return 0x80FF007Fu; }},
        RoundTrip{"wrapping neighbours", 6, 3, SDL_PIXELFORMAT_ARGB8888,
                  [](int x, int y) { return (x + y) % 2 ? 0x00FF7F00u : 0xFF0080FFu; }},
        RoundTrip{"noise, odd width", 257, 5, SDL_PIXELFORMAT_ARGB8888, noise},
        RoundTrip{"an image loader's byte order", 33, 9, SDL_PIXELFORMAT_ABGR8888, noise},
        RoundTrip{"see-through gradient", 300, 2, SDL_PIXELFORMAT_ARGB8888,
                  [](int x, int y) { return static_cast<uint32_t>(x % 256) << 24 | static_cast<uint32_t>(y * 90) << 8 | 0x3Cu; }}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so "one pixel" becomes
        // "one_pixel".
        std::string n = p.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A file that is not a whole raster of this version and size reads as nothing, so the caller
// rasterises the picture again instead of showing garbage.
TEST(RasterFile, AnythingButAWholeFileOfThisVersionAndSizeIsRefused) {
    TempDir dir;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    fill(src, noise);
    const auto good = dir / "good.px";
    ASSERT_TRUE(writeRasterFile(src, good.string()));
    SDL_FreeSurface(src);
    const std::string bytes = TempDir::read(good);
    // The size defaults to that of the good raster, so a case that gives only content fails
    // because of its bytes, and the last two because of the size asked for.
    struct Case {
        const char* label;
        std::string content;
        int w = 40, h = 20;
    };
    std::string otherVersion = bytes;
    // Changes one byte of the version in the header and leaves the rest intact, so nothing but the
    // version can cause the refusal.
    otherVersion[7] = static_cast<char>(RASTER_FILE_VERSION + 1);
    std::string scrambled = bytes;
    // Starts after the 16 header bytes, which stay valid; the reader has to notice the damage in
    // the payload itself. XOR with a nonzero value changes each byte it touches.
    for (size_t i = 16; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    const Case cases[] = {
        {"empty", ""},
        {"a PNG of old", std::string("\x89PNG\r\n\x1a\n", 8) + bytes.substr(8)},
        {"another version", otherVersion},
        {"header only", bytes.substr(0, 16)},
        {"cut short", bytes.substr(0, bytes.size() - 7)},
        {"scrambled payload", scrambled},
        {"asked at another width", bytes, 41, 20},
        {"asked at another height", bytes, 40, 19},
    };
    for (const Case& c : cases) {
        const auto file = dir / "bad.px";
        TempDir::write(file, c.content);
        SDL_Surface* s = readRasterFile(file.string(), c.w, c.h);
        EXPECT_EQ(s, nullptr) << c.label;
        // A surface returned by mistake still belongs to the caller, so it is freed after the
        // failure is recorded.
        if (s) SDL_FreeSurface(s);
    }
    EXPECT_EQ(readRasterFile((dir / "missing.px").string(), 40, 20), nullptr);
    // Shows that the refusals above come from the damage and not from a reader that turns
    // everything down.
    SDL_Surface* ok = readRasterFile(good.string(), 40, 20);
    EXPECT_NE(ok, nullptr) << "the intact file still reads";
    if (ok) SDL_FreeSurface(ok);
}

}  // namespace
}  // namespace eng::test
