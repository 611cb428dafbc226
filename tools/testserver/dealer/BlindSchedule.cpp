#include "BlindSchedule.h"

#include <stdexcept>

namespace felt::dealer {

BlindSchedule::BlindSchedule(std::vector<BlindLevel> levels) : levels_(std::move(levels)) {
    if (levels_.empty()) throw std::invalid_argument("a blind schedule needs a level");
}

BlindSchedule BlindSchedule::rising(Blinds first, double seconds) {
    // Halves of the first blinds: 1, 1.5, 2, 3, 4, 6, ... 200 times.
    static constexpr int64_t HALVES[] = {2, 3, 4, 6, 8, 12, 16, 20, 30, 40, 60, 80, 120, 160, 200, 300, 400};
    std::vector<BlindLevel> levels;
    for (int64_t h : HALVES) levels.push_back({{first.small * h / 2, first.big * h / 2}, 0, seconds});
    return BlindSchedule(std::move(levels));
}

size_t BlindSchedule::levelAt(double elapsed) const {
    double end = 0;
    for (size_t i = 0; i + 1 < levels_.size(); ++i) {
        end += levels_[i].seconds;
        // A hair of slack so a clock that lands on the rise counts as risen.
        if (elapsed + 1e-9 < end) return i;
    }
    return levels_.size() - 1;
}

double BlindSchedule::untilRise(double elapsed) const {
    double end = 0;
    for (size_t i = 0; i + 1 < levels_.size(); ++i) {
        end += levels_[i].seconds;
        if (elapsed + 1e-9 < end) return end - elapsed;
    }
    return -1;
}

}  // namespace felt::dealer
