#pragma once
// One owned item in the bag's grid, built from a copy of "dz/dz_bag_item": the catalogue name, "x"
// and the count, the catalogue picture. A tap opens the item's detail on the running scene.
#include <optional>

#include "app/games/dz/bag/DZBagModel.h"
#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}

namespace felt {

class DZItemModel;

class DZBagItemCell {
public:
    static constexpr const char* LAYOUT = "dz/dz_bag_item";

    // Throws eng::Error naming the layout when a part is missing.
    DZBagItemCell();
    DZBagItemCell(const DZBagItemCell&) = delete;
    DZBagItemCell& operator=(const DZBagItemCell&) = delete;

    const eng::NodePtr& node() const { return cell_; }
    // Shows the item and makes the cell visible.
    void fill(const DZBagItem& item, const DZItemModel* items);
    void hide();
    const std::optional<DZBagItem>& data() const { return data_; }

private:
    eng::NodePtr cell_;
    eng::Label& name_;
    eng::Label& num_;
    eng::Sprite& icon_;
    std::optional<DZBagItem> data_;
};

}  // namespace felt
