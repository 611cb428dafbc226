#pragma once
// xoshiro256** seeded through splitmix64: the same sequence on every platform and compiler, which
// the standard distributions do not promise.
#include <cstdint>

namespace felt::dealer {

class Rng {
public:
    explicit Rng(uint64_t seed = 0);
    uint64_t next();
    // Uniform in [0, n); n > 0.
    uint64_t below(uint64_t n);
    // Uniform in [lo, hi].
    int64_t between(int64_t lo, int64_t hi);

private:
    uint64_t s_[4];
};

}  // namespace felt::dealer
