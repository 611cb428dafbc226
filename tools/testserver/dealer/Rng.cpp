/*
 * Expands one seed into four state words, then steps them in next, which below and between turn
 * into bounded numbers.
 */
#include "Rng.h"

namespace felt::dealer {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(uint64_t seed) {
    for (auto& s : s_) s = splitmix64(seed);
}

uint64_t Rng::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

uint64_t Rng::below(uint64_t n) {
    // Rejection keeps it unbiased; the modulo alone favours small values.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x;
    // limit is a multiple of n, so each remainder is equally likely; one call may therefore
    // consume several numbers.
    do x = next();
    while (x >= limit);
    return x % n;
}

int64_t Rng::between(int64_t lo, int64_t hi) {
    // The width hi - lo + 1 includes both ends; lo must not exceed hi.
    return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo) + 1));
}

}  // namespace felt::dealer
