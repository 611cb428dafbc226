#pragma once
// One row of the bag's grid: four cells side by side from the left edge, no gap between them.
#include <array>
#include <memory>
#include <vector>

#include "app/games/dz/bag/DZBagItemCell.h"
#include "engine/Node.h"

namespace felt {

class DZBagItemLine : public eng::Node {
public:
    static constexpr size_t CELLS = 4;
    static constexpr float HEIGHT = 230;

    static std::shared_ptr<DZBagItemLine> create(float width);

    // The group's items from the left; cells past its end are hidden.
    void fill(const std::vector<const DZBagItem*>& group);
    // The cell of that column (1-4) shows the item; nothing for another column.
    void refreshCell(size_t column, const DZBagItem& item);
    const DZBagItemCell& cell(size_t column) const { return *items_.at(column - 1); }

private:
    void init(float width);

    std::array<std::unique_ptr<DZBagItemCell>, CELLS> items_;
};

}  // namespace felt
