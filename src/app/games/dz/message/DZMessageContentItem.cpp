#include "app/games/dz/message/DZMessageContentItem.h"

#include <string>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZMessageContentItem> DZMessageContentItem::create() {
    auto item = std::make_shared<DZMessageContentItem>();
    item->setName("DZMessageContentItem");
    item->root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    eng::Node* bg = &require(item->root_.get(), "Image_bg", LAYOUT);
    item->full_ = bg->getContentSize();
    // The frame fills the row from its lower left corner, so squashing the root keeps it inside.
    bg->setAnchorPoint({0, 0});
    bg->setPosition({0, 0});
    item->root_->setContentSize(item->full_);
    item->addChild(item->root_);
    for (int i = 1; i <= 4; ++i) {
        eng::Node* slot = &require(bg, "Sprite_item_" + std::to_string(i), LAYOUT);
        auto icon = eng::Sprite::create(ITEM_ICON);
        icon->setScale(0.5f);
        const eng::Size s = slot->getContentSize();
        icon->setPosition({s.width / 2, s.height / 2});
        slot->addChild(icon, 1);
        if (auto* count = dynamic_cast<eng::Label*>(&require(bg, "Text_itemnum_" + std::to_string(i), LAYOUT)))
            count->setString("x" + std::to_string(1));
    }
    onClick(require<eng::ui::Button>(bg, "Button_get", LAYOUT), [] { eng::log::info("获取物品"); });
    item->setOpenPart(1);
    return item;
}

void DZMessageContentItem::setOpenPart(float part) {
    setContentSize({full_.width, full_.height * part});
    root_->setScaleY(part);
    // Squashed flat it has no area, and a touch must not find its button there.
    root_->setVisible(part > 0);
}

}  // namespace felt
