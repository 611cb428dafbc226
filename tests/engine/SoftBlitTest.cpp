#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/SoftBlit.h"

namespace eng {
namespace {

// A 6 x 4 image with clear, half-clear and solid pixels of different colours.
std::vector<uint32_t> sample() {
    std::vector<uint32_t> px(24);
    for (int i = 0; i < 24; ++i) {
        const uint32_t a = i % 3 == 0 ? 0 : i % 3 == 1 ? 0x80 : 0xff;
        px[static_cast<size_t>(i)] = a << 24 | static_cast<uint32_t>(i * 10) << 16 | static_cast<uint32_t>(200 - i * 5) << 8 | 0x40;
    }
    return px;
}

// What SDL's own software renderer draws for the same copy.
std::vector<uint32_t> bySdl(std::vector<uint32_t> src, const SoftBlitParams& p, uint32_t background, int w, int h) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, background);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), 6, 4, 32, 24, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, image);
    SDL_SetTextureBlendMode(t, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, p.mod.r, p.mod.g, p.mod.b);
    SDL_SetTextureAlphaMod(t, p.mod.a);
    const SDL_Rect clip{p.clip.x, p.clip.y, p.clip.w, p.clip.h};
    SDL_RenderSetClipRect(r, &clip);
    const SDL_Rect s{p.src.x, p.src.y, p.src.w, p.src.h}, d{p.dst.x, p.dst.y, p.dst.w, p.dst.h};
    const int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(r, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_RenderPresent(r);
    std::vector<uint32_t> out(static_cast<const uint32_t*>(target->pixels), static_cast<const uint32_t*>(target->pixels) + w * h);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
}

int channelGap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

struct CopyCase {
    const char* what;
    PixelRect src, dst, clip;
    Color4B mod;
    bool blend, flipX, flipY;
};

class SoftBlitMatchesSdl : public ::testing::TestWithParam<CopyCase> {};

// Same-size copies must come out as SDL's own renderer draws them, give or take rounding.
TEST_P(SoftBlitMatchesSdl, SameSizeCopies) {
    const CopyCase& c = GetParam();
    const int W = 10, H = 8;
    const uint32_t bg = 0xff336699;
    SoftBlitParams p{c.src, c.dst, c.clip, c.mod, c.blend, c.flipX, c.flipY};
    const auto src = sample();
    std::vector<uint32_t> ours(W * H, bg);
    softBlit(src.data(), 6, 4, 6, ours.data(), W, H, W, p);
    const auto theirs = bySdl(src, p, bg, W, H);
    for (int i = 0; i < W * H; ++i)
        EXPECT_LE(channelGap(ours[static_cast<size_t>(i)], theirs[static_cast<size_t>(i)]), 2)
            << c.what << " at " << i % W << "," << i / W << std::hex << ": ours " << ours[static_cast<size_t>(i)]
            << " SDL " << theirs[static_cast<size_t>(i)];
}

INSTANTIATE_TEST_SUITE_P(
    SoftBlit, SoftBlitMatchesSdl,
    ::testing::Values(CopyCase{"plain", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 255}, true, false, false},
                      CopyCase{"faded", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 140}, true, false, false},
                      CopyCase{"tinted", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {200, 90, 30, 255}, true, false, false},
                      CopyCase{"unblended", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 255}, false, false, false},
                      CopyCase{"part of it", {1, 1, 4, 2}, {0, 0, 4, 2}, {0, 0, 10, 8}, {255, 255, 255, 255}, true, false, false},
                      CopyCase{"mirrored", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 200}, true, true, false},
                      CopyCase{"upside down", {0, 0, 6, 4}, {2, 1, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 255}, true, false, true},
                      CopyCase{"clipped", {0, 0, 6, 4}, {2, 1, 6, 4}, {3, 2, 3, 2}, {255, 255, 255, 255}, true, false, false},
                      CopyCase{"off the edge", {0, 0, 6, 4}, {7, 6, 6, 4}, {0, 0, 10, 8}, {255, 255, 255, 180}, true, false, false}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// Scaling samples inside the source rectangle only, stays inside the clip, and keeps a solid
// image's colour.
TEST(SoftBlit, ScalingKeepsInsideItsRectangles) {
    std::vector<uint32_t> src(8 * 8, 0xff0000ff);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) src[static_cast<size_t>(y * 8 + x)] = 0xffff8000;  // the part drawn
    for (const PixelRect dst : {PixelRect{1, 1, 9, 7}, PixelRect{2, 2, 3, 2}}) {
        std::vector<uint32_t> out(12 * 10, 0xff000000);
        SoftBlitParams p;
        p.src = {2, 2, 4, 4};
        p.dst = dst;
        p.clip = {0, 0, 12, 10};
        softBlit(src.data(), 8, 8, 8, out.data(), 12, 10, 12, p);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= dst.x && x < dst.x + dst.w && y >= dst.y && y < dst.y + dst.h;
                EXPECT_EQ(out[static_cast<size_t>(y * 12 + x)], inside ? 0xffff8000u : 0xff000000u)
                    << x << "," << y << " into " << dst.w << "x" << dst.h;
            }
    }
}

}  // namespace
}  // namespace eng
