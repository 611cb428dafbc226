#pragma once
// The blind levels of a tournament on its clock: each level lasts its own seconds, the last one
// holds to the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TableEvents.h"

namespace felt::dealer {

struct BlindLevel {
    Blinds blinds;
    int64_t ante = 0;
    double seconds = 0;
};

class BlindSchedule {
public:
    explicit BlindSchedule(std::vector<BlindLevel> levels);
    // The usual climb from the first blinds, every level the same length.
    static BlindSchedule rising(Blinds first, double seconds);

    const std::vector<BlindLevel>& levels() const { return levels_; }
    // The level played this long after the start (0 = the first).
    size_t levelAt(double elapsed) const;
    const BlindLevel& at(double elapsed) const { return levels_[levelAt(elapsed)]; }
    // Seconds until the next level; negative at the last one.
    double untilRise(double elapsed) const;

private:
    std::vector<BlindLevel> levels_;
};

}  // namespace felt::dealer
