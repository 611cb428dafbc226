#pragma once
// The system messages: sample rows added one by one; a tapped row opens its content row under
// it (closing the one open before), and a second tap closes it again.
#include <cstdint>
#include <memory>

#include "engine/ui/ListView.h"

namespace felt {

class DZMessageContentItem;
class DZMessageItem;

class DZMessageSysList : public eng::ui::ListView {
public:
    static constexpr int ROW_COUNT = 21;
    static constexpr float ROW_INTERVAL = 0.03f;
    static constexpr int OPEN_STEPS = 6;  // 0 %, 20 % ... 100 %
    static constexpr float OPEN_INTERVAL = 0.015f;

    // As wide as the holder and 98 % of its height.
    static std::shared_ptr<DZMessageSysList> create(eng::Size holder);

    // The row with that index (from 1), when it has been added.
    DZMessageItem* row(int64_t index) const;
    // The index of the open row (0: none) and its content row.
    int64_t openIndex() const { return openIndex_; }
    DZMessageContentItem* content() const { return content_.get(); }


private:
    int added_ = 0;
    int64_t openIndex_ = 0;
    std::shared_ptr<DZMessageContentItem> content_;

    void addRow();
    void onAddContent(int64_t index);
    void removeContent();
    // Lays the items out again with the content's top where it was (distance from the view's top).
    void layoutKeepingTop();
    void openStep(int step);
};

}  // namespace felt
