/*
 * Loads one cell layout, looks up its parts once, and refills them for whichever item the cell is
 * to show. fill keeps a copy of the item in data_, which the tap handler reads to open the detail
 * view.
 */
#include "app/games/dz/bag/DZBagItemCell.h"

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/bag/DZBagPopupView.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/Require.h"

namespace felt {

// cell_ must stay declared before the references: members are initialised in declaration order,
// and the look-ups need the loaded layout.
DZBagItemCell::DZBagItemCell()
    : cell_(eng::LayoutLoader::getInstance().load(LAYOUT).root),
      name_(require<eng::Label>(cell_.get(), "Text_itemname", LAYOUT)),
      num_(require<eng::Label>(cell_.get(), "Text_num", LAYOUT)),
      icon_(require<eng::Sprite>(cell_.get(), "Sprite_icon", LAYOUT)) {
    setDefaultFont(&name_);
    setDefaultFont(&num_);
    // The handler reads data_ at the time of the tap, so a refilled cell opens its current item
    // and a hidden one opens nothing.
    felt::onClick(require<eng::ui::Widget>(cell_.get(), "Image_item", LAYOUT), [this] {
        auto* scene = eng::Director::getInstance().getRunningScene();
        if (data_ && scene) scene->addChild(DZBagPopupView::create(*data_));
    });
}

void DZBagItemCell::fill(const DZBagItem& item, const DZItemModel* items) {
    data_ = item;
    const DZItemInfo* info = items ? items->getItemInfo(item.configID) : nullptr;
    name_.setString(DZBagPopupView::itemName(item.configID, info));
    num_.setString("x" + std::to_string(item.num));
    if (info) icon_.setTexture(DZBagPopupView::itemPicture(*info));
    cell_->setVisible(true);
}

void DZBagItemCell::hide() {
    data_.reset();
    cell_->setVisible(false);
}

}  // namespace felt
