/*
 * Lays out a row of cells once and then reuses them: fill shows a whole group, refreshCell a
 * single item. Both fetch the catalogue from the registry at each call and hand it to the cells.
 */
#include "app/games/dz/bag/DZBagItemLine.h"

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZItemModel.h"

namespace felt {

namespace {

// May be null when no catalogue is registered; the cell then fills in without catalogue data.
const DZItemModel* catalogue() { return Registry::shared().get<DZItemModel>("DZItemModel"); }

}  // namespace

std::shared_ptr<DZBagItemLine> DZBagItemLine::create(float width) {
    auto line = std::make_shared<DZBagItemLine>();
    line->init(width);
    return line;
}

void DZBagItemLine::init(float width) {
    setContentSize({width, HEIGHT});
    float x = 0;
    for (auto& c : items_) {
        c = std::make_unique<DZBagItemCell>();
        c->node()->setPosition({x, 0});
        x += c->node()->getContentSize().width;
        addChild(c->node());
    }
}

void DZBagItemLine::fill(const std::vector<const DZBagItem*>& group) {
    const DZItemModel* items = catalogue();
    for (size_t i = 0; i < CELLS; ++i) {
        if (i < group.size() && group[i]) items_[i]->fill(*group[i], items);
        else items_[i]->hide();
    }
}

void DZBagItemLine::refreshCell(size_t column, const DZBagItem& item) {
    // Columns count from 1, so column 4 is items_[3]; 0 must be refused before the subtraction,
    // which would wrap round.
    if (column < 1 || column > CELLS) return;
    items_[column - 1]->fill(item, catalogue());
}

}  // namespace felt
