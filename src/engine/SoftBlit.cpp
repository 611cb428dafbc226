#include "engine/SoftBlit.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// x / 255, rounded, for x in 0..255*255.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

struct Mod {
    uint32_t r, g, b, a;
    bool tinted;
};

inline uint32_t modulate(uint32_t s, const Mod& m) {
    if (!m.tinted && m.a == 255) return s;
    uint32_t a = s >> 24, r = (s >> 16) & 0xff, g = (s >> 8) & 0xff, b = s & 0xff;
    if (m.tinted) r = div255(r * m.r), g = div255(g * m.g), b = div255(b * m.b);
    if (m.a != 255) a = div255(a * m.a);
    return a << 24 | r << 16 | g << 8 | b;
}

// The target's pixel after drawing `s` (already modulated) over it. Two channels at a time; the
// weight 0..255 is stretched to 0..256 so a shift divides (off by at most one step).
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t w = a + (a >> 7), k = 256 - w;
    const uint32_t rb = (((s & 0xff00ff) * w + (d & 0xff00ff) * k) >> 8) & 0xff00ff;
    const uint32_t g = (((s & 0xff00) * w + (d & 0xff00) * k) >> 8) & 0xff00;
    const uint32_t da = a + div255((d >> 24) * (255 - a));
    return da << 24 | rb | g;
}

inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t w) {  // w in 0..256
    const uint32_t k = 256 - w;
    const uint32_t rb = (((p & 0xff00ff) * k + (q & 0xff00ff) * w) >> 8) & 0xff00ff;
    const uint32_t ag = (((p >> 8) & 0xff00ff) * k + ((q >> 8) & 0xff00ff) * w) & 0xff00ff00;
    return rb | ag;
}

// Where target column/row i of n samples the source span [s0, s0 + sn): the two texels and the
// weight of the second, as a bilinear filter sampling pixel centres.
struct Tap {
    int i0, i1;
    uint32_t w;
};

std::vector<Tap> taps(int s0, int sn, int n, bool flip) {
    std::vector<Tap> out(static_cast<size_t>(n));
    const double k = static_cast<double>(sn) / n;
    for (int i = 0; i < n; ++i) {
        const int at = flip ? n - 1 - i : i;
        double f = (at + 0.5) * k - 0.5;
        f = std::clamp(f, 0.0, static_cast<double>(sn - 1));
        const int f0 = static_cast<int>(f);
        const int f1 = std::min(f0 + 1, sn - 1);
        out[static_cast<size_t>(i)] = {s0 + f0, s0 + f1, static_cast<uint32_t>((f - f0) * 256 + 0.5)};
    }
    return out;
}

// Draws a row of pixels faded by `ga` over the target, without a branch per pixel. The source's
// alpha lane is set to full before the mix, so the target's alpha comes out as a + d * (1 - a).
inline uint32_t blendPixel(uint32_t px, uint32_t d, uint32_t gw) {
    const uint32_t a = ((px >> 24) * gw) >> 8;
    const uint32_t w = a + (a >> 7), k = 256 - w;
    const uint32_t rb = (((px & 0xff00ff) * w + (d & 0xff00ff) * k) >> 8) & 0xff00ff;
    const uint32_t g = (((px & 0xff00) * w + (d & 0xff00) * k) >> 8) & 0xff00;
    const uint32_t da = (255 * w + (d >> 24) * k) >> 8;
    return da << 24 | rb | g;
}

void blendRow(uint32_t* out, const uint32_t* from, int n, uint32_t ga) {
    const uint32_t gw = ga + (ga >> 7);
    int x = 0;
#if defined(__SSE2__)
    // Two pixels per 16-bit half, four per step.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i gw16 = _mm_set1_epi16(static_cast<short>(gw)), k256 = _mm_set1_epi16(256);
    auto half = [&](__m128i s8, __m128i d8) {
        const __m128i s = _mm_unpacklo_epi8(s8, zero);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_srli_epi16(_mm_mullo_epi16(a, gw16), 8);
        const __m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
        const __m128i k = _mm_sub_epi16(k256, w);
        const __m128i sOpaque = _mm_unpacklo_epi8(_mm_or_si128(s8, full), zero);
        const __m128i d = _mm_unpacklo_epi8(d8, zero);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sOpaque, w), _mm_mullo_epi16(d, k)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i lo = half(s8, d8);
        const __m128i hi = half(_mm_srli_si128(s8, 8), _mm_srli_si128(d8, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = blendPixel(from[x], out[x], gw);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void softBlit(const uint32_t* src, int srcWidth, int srcHeight, int srcPitch, uint32_t* dst, int dstWidth,
              int dstHeight, int dstPitch, const SoftBlitParams& p) {
    const PixelRect s = intersect(p.src, {0, 0, srcWidth, srcHeight});
    if (s.w <= 0 || s.h <= 0 || p.dst.w <= 0 || p.dst.h <= 0) return;
    const PixelRect area = intersect(intersect(p.dst, p.clip), {0, 0, dstWidth, dstHeight});
    if (area.w <= 0 || area.h <= 0) return;
    const Mod m{p.mod.r, p.mod.g, p.mod.b, p.mod.a, (p.mod.r & p.mod.g & p.mod.b) != 255};
    if (p.blend && m.a == 0) return;

    const bool blend = p.blend, tinted = m.tinted;
    const uint32_t ga = m.a;
    auto put = [&](uint32_t* to, uint32_t px) { *to = blend ? over(modulate(px, m), *to) : modulate(px, m); };

    if (p.src.w == p.dst.w && p.src.h == p.dst.h && s.x == p.src.x && s.y == p.src.y && s.w == p.src.w && s.h == p.src.h) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            const int row = p.flipY ? s.y + (p.dst.h - 1 - (y - p.dst.y)) : s.y + (y - p.dst.y);
            const uint32_t* in = src + static_cast<std::ptrdiff_t>(row) * srcPitch;
            uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch + area.x;
            if (p.flipX) {
                const uint32_t* from = in + s.x + (p.dst.w - 1 - (area.x - p.dst.x));
                for (int x = 0; x < area.w; ++x) put(out + x, from[-x]);
                continue;
            }
            const uint32_t* from = in + s.x + (area.x - p.dst.x);
            if (!blend && !tinted && ga == 255) {
                std::memcpy(out, from, static_cast<size_t>(area.w) * 4);
            } else if (blend && !tinted && ga == 255) {
                // An image drawn as it is: most of its pixels are clear or solid.
                for (int x = 0; x < area.w; ++x) {
                    const uint32_t px = from[x], a = px >> 24;
                    if (a == 255) out[x] = px;
                    else if (a != 0) out[x] = over(px, out[x]);
                }
            } else if (blend && !tinted) {
                blendRow(out, from, area.w, ga);
            } else {
                for (int x = 0; x < area.w; ++x) put(out + x, from[x]);
            }
        }
        return;
    }

    const std::vector<Tap> cols = taps(s.x, s.w, p.dst.w, p.flipX);
    const std::vector<Tap> rows = taps(s.y, s.h, p.dst.h, p.flipY);
    // The source columns this area reads, blended between two source rows, then sampled across.
    int c0 = s.x + s.w, c1 = s.x;
    for (int x = area.x; x < area.x + area.w; ++x) {
        const Tap& t = cols[static_cast<size_t>(x - p.dst.x)];
        c0 = std::min(c0, std::min(t.i0, t.i1));
        c1 = std::max(c1, std::max(t.i0, t.i1));
    }
    std::vector<uint32_t> between(static_cast<size_t>(c1 - c0 + 1)), line(static_cast<size_t>(area.w));
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Tap& ty = rows[static_cast<size_t>(y - p.dst.y)];
        const uint32_t* r0 = src + static_cast<std::ptrdiff_t>(ty.i0) * srcPitch;
        const uint32_t* r1 = src + static_cast<std::ptrdiff_t>(ty.i1) * srcPitch;
        for (int c = c0; c <= c1; ++c) between[static_cast<size_t>(c - c0)] = lerp(r0[c], r1[c], ty.w);
        for (int x = 0; x < area.w; ++x) {
            const Tap& tx = cols[static_cast<size_t>(area.x + x - p.dst.x)];
            line[static_cast<size_t>(x)] =
                lerp(between[static_cast<size_t>(tx.i0 - c0)], between[static_cast<size_t>(tx.i1 - c0)], tx.w);
        }
        uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch + area.x;
        if (blend && !tinted) {
            blendRow(out, line.data(), area.w, ga);
        } else {
            for (int x = 0; x < area.w; ++x) put(out + x, line[static_cast<size_t>(x)]);
        }
    }
}

}  // namespace eng
