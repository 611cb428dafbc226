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

// Where target column/row i of n samples the source span [s0, s0 + sn): the two texels (the second
// the next one, or the same one at the far edge with weight 0) and the weight of the second, as a
// bilinear filter sampling pixel centres.
struct Tap {
    int i0, i1;
    uint32_t w;
};

Tap tapAt(int i, int s0, int sn, int n, bool flip) {
    const int at = flip ? n - 1 - i : i;
    const double f = std::clamp((at + 0.5) * (static_cast<double>(sn) / n) - 0.5, 0.0, static_cast<double>(sn - 1));
    const int f0 = static_cast<int>(f);
    const int f1 = std::min(f0 + 1, sn - 1);
    return {s0 + f0, s0 + f1, static_cast<uint32_t>((f - f0) * 256 + 0.5)};
}

// Rows and taps reused from one draw to the next.
struct Scratch {
    std::vector<uint32_t> line, between;
    std::vector<int> at;
    std::vector<uint16_t> w;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Draws a row of pixels faded by `ga` over the target, without a branch per pixel. The source's
// alpha lane is set to full before the mix, so the target's alpha comes out as a + d * (1 - a).
inline uint32_t blendPixel(uint32_t px, uint32_t d, uint32_t ga) {
    const uint32_t a = div255((px >> 24) * ga);
    const uint32_t w = a + (a >> 7), k = 256 - w;
    const uint32_t rb = (((px & 0xff00ff) * w + (d & 0xff00ff) * k) >> 8) & 0xff00ff;
    const uint32_t g = (((px & 0xff00) * w + (d & 0xff00) * k) >> 8) & 0xff00;
    const uint32_t da = (255 * w + (d >> 24) * k) >> 8;
    return da << 24 | rb | g;
}

#if defined(__SSE2__)
// Two pixels, `s` (its alpha lanes as they are) and `sOpaque` (set to full), faded by ga16
// (0..255 in every lane) over `d`, as blendPixel does, all in 16-bit lanes.
template <bool Faded>
inline __m128i mixHalf(__m128i s, __m128i sOpaque, __m128i d, __m128i ga16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if constexpr (Faded) {
        a = _mm_mullo_epi16(a, ga16);
        a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, _mm_set1_epi16(1)), _mm_srli_epi16(a, 8)), 8);
    }
    const __m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sOpaque, w), _mm_mullo_epi16(d, k)), 8);
}

template <bool Faded>
inline __m128i mix4(__m128i s8, __m128i d8, __m128i ga16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i so8 = _mm_or_si128(s8, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    const __m128i lo = mixHalf<Faded>(_mm_unpacklo_epi8(s8, zero), _mm_unpacklo_epi8(so8, zero), _mm_unpacklo_epi8(d8, zero), ga16);
    const __m128i hi = mixHalf<Faded>(_mm_unpackhi_epi8(s8, zero), _mm_unpackhi_epi8(so8, zero), _mm_unpackhi_epi8(d8, zero), ga16);
    return _mm_packus_epi16(lo, hi);
}

// (p * (256 - w) + q * w) / 256 for the four pixels of p8 and q8, w in 16-bit lanes.
inline __m128i lerp4(__m128i p8, __m128i q8, __m128i w16) {
    const __m128i zero = _mm_setzero_si128(), k16 = _mm_sub_epi16(_mm_set1_epi16(256), w16);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p8, zero), k16), _mm_mullo_epi16(_mm_unpacklo_epi8(q8, zero), w16)), 8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p8, zero), k16), _mm_mullo_epi16(_mm_unpackhi_epi8(q8, zero), w16)), 8);
    return _mm_packus_epi16(lo, hi);
}
#endif

void blendRow(uint32_t* out, const uint32_t* from, int n, uint32_t ga) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i ga16 = _mm_set1_epi16(static_cast<short>(ga));
    for (; x + 4 <= n; x += 4) {
        const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mix4<true>(s8, d8, ga16));
    }
#endif
    for (; x < n; ++x) out[x] = blendPixel(from[x], out[x], ga);
}

// An image drawn as it is: most of its pixels are clear or solid, which are skipped or stored
// four at a time. The blend is blendRow's at full weight, exact for clear and solid pixels.
void overRow(uint32_t* out, const uint32_t* from, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i unused = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i a = _mm_and_si128(s8, full);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s8);
            continue;
        }
        const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mix4<false>(s8, d8, unused));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t px = from[x], a = px >> 24;
        if (a == 255) out[x] = px;
        else if (a != 0) out[x] = blendPixel(px, out[x], 255);
    }
}

// Two source rows mixed with the weight w (0..256) of the second.
void lerpRow(uint32_t* out, const uint32_t* r0, const uint32_t* r1, int n, uint32_t w) {
    if (w == 0 || r0 == r1) {
        std::memcpy(out, r0, static_cast<size_t>(n) * 4);
        return;
    }
    if (w == 256) {
        std::memcpy(out, r1, static_cast<size_t>(n) * 4);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    const __m128i w16 = _mm_set1_epi16(static_cast<short>(w));
    for (; x + 4 <= n; x += 4) {
        const __m128i p8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x));
        const __m128i q8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), lerp4(p8, q8, w16));
    }
#endif
    for (; x < n; ++x) out[x] = lerp(r0[x], r1[x], w);
}

// Samples `between` across: output x mixes between[at[x]] and the pixel after it by w[x]. The
// pixel after is read even at weight 0, so `between` holds one past its last column.
void sampleRow(uint32_t* out, const uint32_t* between, const int* at, const uint16_t* w, int n) {
    int x = 0;
#if defined(__SSE2__)
    auto pair = [&](int i) {  // outputs i and i + 1 mixed in 16-bit lanes
        const __m128i zero = _mm_setzero_si128();
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(between + at[i]));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(between + at[i + 1]));
        const __m128i pq = _mm_unpacklo_epi32(a, b);  // p_i, p_i+1, q_i, q_i+1
        const __m128i w16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * i));
        const __m128i k16 = _mm_sub_epi16(_mm_set1_epi16(256), w16);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pq, zero), k16),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(pq, zero), w16)),
                              8);
    };
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(pair(x), pair(x + 2)));
#endif
    for (; x < n; ++x) out[x] = lerp(between[at[x]], between[at[x] + 1], w[4 * x]);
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
    auto drawRow = [&](uint32_t* out, const uint32_t* from) {
        if (!blend && !tinted && ga == 255) {
            std::memcpy(out, from, static_cast<size_t>(area.w) * 4);
        } else if (blend && !tinted && ga == 255) {
            overRow(out, from, area.w);
        } else if (blend && !tinted) {
            blendRow(out, from, area.w, ga);
        } else {
            for (int x = 0; x < area.w; ++x) out[x] = blend ? over(modulate(from[x], m), out[x]) : modulate(from[x], m);
        }
    };
    const bool sameSize =
        p.src.w == p.dst.w && p.src.h == p.dst.h && s.x == p.src.x && s.y == p.src.y && s.w == p.src.w && s.h == p.src.h;
    if (sameSize && !p.flipX && !blend && !tinted && ga == 255) {  // the commonest: rows copied as they are
        for (int y = area.y; y < area.y + area.h; ++y) {
            const int row = p.flipY ? s.y + (p.dst.h - 1 - (y - p.dst.y)) : s.y + (y - p.dst.y);
            std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstPitch + area.x,
                        src + static_cast<std::ptrdiff_t>(row) * srcPitch + s.x + (area.x - p.dst.x),
                        static_cast<size_t>(area.w) * 4);
        }
        return;
    }
    Scratch& tmp = scratch();
    tmp.line.resize(static_cast<size_t>(area.w));
    uint32_t* line = tmp.line.data();

    if (sameSize) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            const int row = p.flipY ? s.y + (p.dst.h - 1 - (y - p.dst.y)) : s.y + (y - p.dst.y);
            const uint32_t* in = src + static_cast<std::ptrdiff_t>(row) * srcPitch;
            uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch + area.x;
            if (p.flipX) {
                const uint32_t* from = in + s.x + (p.dst.w - 1 - (area.x - p.dst.x));
                for (int x = 0; x < area.w; ++x) line[x] = from[-x];
                drawRow(out, line);
            } else {
                drawRow(out, in + s.x + (area.x - p.dst.x));
            }
        }
        return;
    }

    // The source columns this area reads, blended between two source rows, then sampled across.
    tmp.at.resize(static_cast<size_t>(area.w));
    tmp.w.resize(static_cast<size_t>(area.w) * 4);
    int c0 = s.x + s.w, c1 = s.x;
    for (int x = 0; x < area.w; ++x) {
        const Tap t = tapAt(area.x + x - p.dst.x, s.x, s.w, p.dst.w, p.flipX);
        c0 = std::min(c0, t.i0);
        c1 = std::max(c1, t.i1);
        tmp.at[static_cast<size_t>(x)] = t.i0;
        std::fill_n(tmp.w.begin() + 4 * x, 4, static_cast<uint16_t>(t.w));
    }
    for (int& at : tmp.at) at -= c0;
    tmp.between.assign(static_cast<size_t>(c1 - c0 + 2), 0);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Tap ty = tapAt(y - p.dst.y, s.y, s.h, p.dst.h, p.flipY);
        const uint32_t* r0 = src + static_cast<std::ptrdiff_t>(ty.i0) * srcPitch + c0;
        const uint32_t* r1 = src + static_cast<std::ptrdiff_t>(ty.i1) * srcPitch + c0;
        lerpRow(tmp.between.data(), r0, r1, c1 - c0 + 1, ty.w);
        sampleRow(line, tmp.between.data(), tmp.at.data(), tmp.w.data(), area.w);
        drawRow(dst + static_cast<std::ptrdiff_t>(y) * dstPitch + area.x, line);
    }
}

}  // namespace eng
