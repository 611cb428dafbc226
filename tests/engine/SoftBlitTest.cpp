/*
 * Compares softBlit with two independent references, pixel by pixel and within a small tolerance.
 * Same-size copies are set against SDL's software renderer, first with a small fixed image and
 * then with random runs of pixels. Scaled copies are set against a bilinear filter computed here
 * in floating point. The generators have fixed seeds, so a failure repeats from run to run. A
 * final test needs no reference, because a solid colour must come through scaling unchanged.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/SoftBlit.h"

namespace eng {
namespace {

// A 6 x 4 image with clear, half-clear and solid pixels of different colours.
std::vector<uint32_t> sample() {
    // Alpha depends on i % 3 and the width 6 is a multiple of 3, so every column has a single
    // alpha: 0, 0x80, 0xff, then again. Pixel 4 has alpha 0x80, red 40 and green 180. With i up to
    // 23, red ends at 230 and green at 85, so neither leaves its byte.
    std::vector<uint32_t> px(24);
    for (int i = 0; i < 24; ++i) {
        const uint32_t a = i % 3 == 0 ? 0 : i % 3 == 1 ? 0x80 : 0xff;
        px[static_cast<size_t>(i)] = a << 24 | static_cast<uint32_t>(i * 10) << 16 | static_cast<uint32_t>(200 - i * 5) << 8 | 0x40;
    }
    return px;
}

// What SDL's own software renderer draws for the same copy.
std::vector<uint32_t> bySdl(std::vector<uint32_t> src, int srcW, int srcH, const SoftBlitParams& p,
                            const std::vector<uint32_t>& background, int w, int h) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Treats the surface as one packed block, which needs a pitch of exactly w * 4 bytes. The read
    // at the end relies on the same.
    std::copy(background.begin(), background.end(), static_cast<uint32_t*>(target->pixels));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // The surface uses src's memory without copying it and wants a non-const pointer, which is why
    // src is taken by value. It must be freed before src goes away.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), srcW, srcH, 32, srcW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, image);
    SDL_SetTextureBlendMode(t, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, p.mod.r, p.mod.g, p.mod.b);
    SDL_SetTextureAlphaMod(t, p.mod.a);
    const SDL_Rect clip{p.clip.x, p.clip.y, p.clip.w, p.clip.h};
    SDL_RenderSetClipRect(r, &clip);
    const SDL_Rect s{p.src.x, p.src.y, p.src.w, p.src.h}, d{p.dst.x, p.dst.y, p.dst.w, p.dst.h};
    const int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(r, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // SDL may queue drawing commands, so the target's pixels are complete only after this call.
    SDL_RenderPresent(r);
    std::vector<uint32_t> out(static_cast<const uint32_t*>(target->pixels), static_cast<const uint32_t*>(target->pixels) + w * h);
    // The texture goes before the renderer that owns it, and the target surface last, since the
    // renderer draws into it.
    SDL_DestroyTexture(t);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
}

// Returns the largest difference over the four bytes, not their sum: 0xff336699 against 0xff346496
// differs by 0, 1, 2 and 3, so the result is 3. Bytes are cast to int first because an unsigned
// subtraction would wrap.
int channelGap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

// src and dst must have the same size in every case; scaled copies have their own test and
// reference.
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
    const auto theirs = bySdl(src, 6, 4, p, std::vector<uint32_t>(W * H, bg), W, H);
    for (int i = 0; i < W * H; ++i)
        EXPECT_LE(channelGap(ours[static_cast<size_t>(i)], theirs[static_cast<size_t>(i)]), 2)
            << c.what << " at " << i % W << "," << i / W << std::hex << ": ours " << ours[static_cast<size_t>(i)]
            << " SDL " << theirs[static_cast<size_t>(i)];
}

// "off the edge" puts a 6 x 4 image at 7,6 on a 10 x 8 target, so only 3 columns and 2 rows land.
// "clipped" starts one column and one row into the image. Tests are named by index, and a failure
// message carries the label instead.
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

// Images whose pixels come in runs of clear, solid and see-through ones, over a target that is
// partly see-through itself: the rows taken four pixels at a time, and what is left over, must
// still blend as SDL does.
std::vector<uint32_t> runsOfPixels(int n, std::mt19937& rng) {
    std::vector<uint32_t> px;
    // Runs of 1 to 9 pixels start at varying offsets, so groups of four are sometimes uniform and
    // sometimes mixed.
    std::uniform_int_distribution<uint32_t> any(0, 0xffffffffu), runLength(1, 9), kind(0, 3);
    while (static_cast<int>(px.size()) < n) {
        const uint32_t k = kind(rng);
        for (uint32_t i = runLength(rng); i > 0 && static_cast<int>(px.size()) < n; --i) {
            const uint32_t rgb = any(rng) & 0xffffff;
            // Kind 0 is a clear run and 1 a solid one; 2 draws a new alpha for each pixel, and 3
            // picks 0 or 255 for each. Clear pixels keep random colours, so any colour leaking
            // from them would show.
            const uint32_t a = k == 0 ? 0 : k == 1 ? 255 : k == 2 ? any(rng) >> 24 : (any(rng) & 1) * 255;
            px.push_back(a << 24 | rgb);
        }
    }
    return px;
}

// Has no source rectangle, blend flag or vertical flip: the test draws the whole image, blended
// and upright.
struct RandomCase {
    const char* what;
    int srcW, srcH;
    PixelRect dst, clip;
    Color4B mod;
    bool flipX;
};

class SoftBlitRandomMatchesSdl : public ::testing::TestWithParam<RandomCase> {};

TEST_P(SoftBlitRandomMatchesSdl, SameSizeCopies) {
    const RandomCase& c = GetParam();
    const int W = 40, H = 6;
    // Seeded once outside the loop, so each round gets new pixels while the whole sequence stays
    // the same between runs.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        const auto src = runsOfPixels(c.srcW * c.srcH, rng);
        std::vector<uint32_t> bg = runsOfPixels(W * H, rng);
        // Makes every third target pixel solid and leaves the others with whatever alpha they
        // drew, so blending onto see-through targets is checked too.
        for (size_t i = 0; i < bg.size(); i += 3) bg[i] |= 0xff000000u;
        SoftBlitParams p{{0, 0, c.srcW, c.srcH}, c.dst, c.clip, c.mod, true, c.flipX, false};
        std::vector<uint32_t> ours = bg;
        softBlit(src.data(), c.srcW, c.srcH, c.srcW, ours.data(), W, H, W, p);
        const auto theirs = bySdl(src, c.srcW, c.srcH, p, bg, W, H);
        for (int i = 0; i < W * H; ++i)
            ASSERT_LE(channelGap(ours[static_cast<size_t>(i)], theirs[static_cast<size_t>(i)]), 2)
                << c.what << " round " << round << " at " << i % W << "," << i / W << std::hex << ": ours "
                << ours[static_cast<size_t>(i)] << " SDL " << theirs[static_cast<size_t>(i)] << " under "
                << bg[static_cast<size_t>(i)];
    }
}

// Widths are chosen around groups of four: 32 is 8 groups, 37 is 9 and one over, 35 is 8 and three
// over. The clipped case skips 5 source pixels on the left and draws 27, which is 6 groups and
// three over.
INSTANTIATE_TEST_SUITE_P(
    SoftBlit, SoftBlitRandomMatchesSdl,
    ::testing::Values(RandomCase{"one pixel", 1, 1, {3, 2, 1, 1}, {0, 0, 40, 6}, {255, 255, 255, 255}, false},
                      RandomCase{"three wide", 3, 2, {1, 1, 3, 2}, {0, 0, 40, 6}, {255, 255, 255, 255}, false},
                      RandomCase{"whole groups", 32, 4, {4, 1, 32, 4}, {0, 0, 40, 6}, {255, 255, 255, 255}, false},
                      RandomCase{"groups and a tail", 37, 5, {1, 0, 37, 5}, {0, 0, 40, 6}, {255, 255, 255, 255}, false},
                      RandomCase{"clipped off the group start", 37, 5, {1, 0, 37, 5}, {6, 0, 27, 6}, {255, 255, 255, 255}, false},
                      RandomCase{"faded", 37, 5, {1, 0, 37, 5}, {0, 0, 40, 6}, {255, 255, 255, 100}, false},
                      RandomCase{"mirrored", 37, 5, {2, 1, 37, 5}, {0, 0, 40, 6}, {255, 255, 255, 255}, true},
                      RandomCase{"mirrored and faded", 35, 5, {2, 1, 35, 5}, {0, 0, 40, 6}, {255, 255, 255, 180}, true}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// A bilinear filter sampling pixel centres, worked out in floating point, then drawn over as
// straight (not premultiplied) alpha.
uint32_t bilinearOver(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh, int x, int y, double ga,
                      uint32_t under) {
    // Maps the centre of target pixel i to a source position and clamps it to the outer pixel
    // centres. From 9 to 18 pixels, i = 1 gives 1.5 * 9 / 18 - 0.5 = 0.25, while i = 0 gives -0.25
    // and is clamped to 0.
    auto at = [](int i, int sn, int n) {
        return std::clamp((i + 0.5) * sn / n - 0.5, 0.0, static_cast<double>(sn - 1));
    };
    const double fx = at(x, sw, dw), fy = at(y, sh, dh);
    // Truncation equals rounding down here, as the clamp leaves no negative positions.
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // At the last column or row the neighbour would lie outside the image, so the pixel is mixed
    // with itself.
    const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
    const double wx = fx - x0, wy = fy - y0;
    double ch[4];
    for (int c = 0; c < 4; ++c) {
        auto v = [&](int px, int py) { return static_cast<double>((src[static_cast<size_t>(py * sw + px)] >> (8 * c)) & 0xff); };
        ch[c] = (v(x0, y0) * (1 - wx) + v(x1, y0) * wx) * (1 - wy) + (v(x0, y1) * (1 - wx) + v(x1, y1) * wx) * wy;
    }
    const double a = ch[3] / 255 * ga;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Channel 3 is alpha, and using 255 as its source gives 255 * a + d * (1 - a), so a solid
        // target stays solid. Weighting the colours by a alone is right only over a solid target,
        // which the caller must supply.
        const double d = (under >> (8 * c)) & 0xff, s = c == 3 ? 255 : ch[c];
        out |= static_cast<uint32_t>(std::lround(s * a + d * (1 - a))) << (8 * c);
    }
    return out;
}

struct ScaleCase {
    const char* what;
    int srcW, srcH, dstW, dstH;
    double fade;
    bool flipX;
    PixelRect clip;  // an empty one: the whole target
};

class SoftBlitScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SoftBlitScaling, MatchesBilinearFilter) {
    const ScaleCase& c = GetParam();
    std::mt19937 rng(11);
    for (int round = 0; round < 10; ++round) {
        // Two rounding steps (across, then down) and the weights in 256ths: three steps at worst.
        std::vector<uint32_t> src = runsOfPixels(c.srcW * c.srcH, rng);
        std::vector<uint32_t> bg = runsOfPixels(c.dstW * c.dstH, rng);
        // bilinearOver expects a solid target, so the random alpha is overwritten.
        for (auto& px : bg) px |= 0xff000000u;
        SoftBlitParams p;
        p.src = {0, 0, c.srcW, c.srcH};
        p.dst = {0, 0, c.dstW, c.dstH};
        p.clip = c.clip.w > 0 ? c.clip : p.dst;
        // The fades in use fall on whole steps, 0.6 on 153 and 0.8 on 204, so the byte and the
        // exact fade given to the filter agree. Other values would add a rounding gap of their
        // own.
        p.mod.a = static_cast<uint8_t>(std::lround(c.fade * 255));
        p.flipX = c.flipX;
        std::vector<uint32_t> ours = bg;
        softBlit(src.data(), c.srcW, c.srcH, c.srcW, ours.data(), c.dstW, c.dstH, c.dstW, p);
        for (int y = 0; y < c.dstH; ++y)
            for (int x = 0; x < c.dstW; ++x) {
                const size_t i = static_cast<size_t>(y * c.dstW + x);
                const bool inside = x >= p.clip.x && x < p.clip.x + p.clip.w && y >= p.clip.y && y < p.clip.y + p.clip.h;
                // Mirroring is about the whole target rectangle, not the clip: at width 23, column
                // 0 shows what column 22 would show unmirrored.
                const int from = c.flipX ? c.dstW - 1 - x : x;
                const uint32_t want =
                    inside ? bilinearOver(src, c.srcW, c.srcH, c.dstW, c.dstH, from, y, c.fade, bg[i]) : bg[i];
                ASSERT_LE(channelGap(ours[i], want), 3)
                    << c.what << " round " << round << " at " << x << "," << y << std::hex << ": ours " << ours[i]
                    << " filter " << want;
            }
    }
}

// "one column wide" leaves no horizontal neighbour, so both sample columns are 0. The clipped
// cases begin away from the target's corner, so sampling must start partway into the image instead
// of at its first pixel.
INSTANTIATE_TEST_SUITE_P(SoftBlit, SoftBlitScaling,
                         ::testing::Values(ScaleCase{"doubled", 9, 5, 18, 10, 1.0, false, {}},
                                           ScaleCase{"halved", 18, 10, 9, 5, 1.0, false, {}},
                                           ScaleCase{"odd stretch", 7, 3, 23, 7, 1.0, false, {}},
                                           ScaleCase{"wider, shorter, faded", 5, 8, 13, 3, 0.6, false, {}},
                                           ScaleCase{"one column wide", 1, 4, 6, 9, 1.0, false, {}},
                                           ScaleCase{"mirrored", 7, 3, 23, 7, 1.0, true, {}},
                                           ScaleCase{"clipped inside", 7, 5, 29, 11, 1.0, false, {5, 2, 17, 6}},
                                           ScaleCase{"mirrored, clipped, faded", 7, 5, 29, 11, 0.8, true, {3, 1, 21, 9}}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

// Scaling samples inside the source rectangle only, stays inside the clip, and keeps a solid
// image's colour.
TEST(SoftBlit, ScalingKeepsInsideItsRectangles) {
    // The border around the drawn part is solid blue, so a filter that clamped to the image
    // instead of the source rectangle would mix blue into the edges.
    std::vector<uint32_t> src(8 * 8, 0xff0000ff);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) src[static_cast<size_t>(y * 8 + x)] = 0xffff8000;  // the part drawn
    // The first rectangle enlarges the 4 x 4 part and the second shrinks it.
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
                // Compared exactly: mixing equal colours must give that colour back, with no
                // rounding loss.
                EXPECT_EQ(out[static_cast<size_t>(y * 12 + x)], inside ? 0xffff8000u : 0xff000000u)
                    << x << "," << y << " into " << dst.w << "x" << dst.h;
            }
    }
}

}  // namespace
}  // namespace eng
