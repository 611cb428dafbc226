#pragma once
// The chip-spending log: sample lines added one by one.
#include <memory>

#include "engine/ui/ListView.h"

namespace felt {

class DZMessageGoldList : public eng::ui::ListView {
public:
    static constexpr int ROW_COUNT = 80;
    static constexpr float ROW_INTERVAL = 0.03f;

    // As wide as the holder and 98 % of its height.
    static std::shared_ptr<DZMessageGoldList> create(eng::Size holder);

private:
    int added_ = 0;
};

}  // namespace felt
