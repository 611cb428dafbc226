#include "app/games/dz/message/DZMessageContentItem.h"

#include <string>

#include "app/common/GlobalFunctions.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"

namespace felt {

namespace {

eng::Node* need(eng::Node* root, const std::string& name) {
    eng::Node* n = getNode(root, name);
    if (!n) throw eng::Error(std::string(DZMessageContentItem::LAYOUT) + ": no " + name);
    return n;
}

}  // namespace

std::shared_ptr<DZMessageContentItem> DZMessageContentItem::create() {
    auto item = std::make_shared<DZMessageContentItem>();
    item->setName("DZMessageContentItem");
    item->root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    eng::Node* bg = need(item->root_.get(), "Image_bg");
    item->full_ = bg->getContentSize();
    // The frame fills the row from its lower left corner, so squashing the root keeps it inside.
    bg->setAnchorPoint({0, 0});
    bg->setPosition({0, 0});
    item->root_->setContentSize(item->full_);
    item->addChild(item->root_);
    for (int i = 1; i <= 4; ++i) {
        eng::Node* slot = need(bg, "Sprite_item_" + std::to_string(i));
        auto icon = eng::Sprite::create(ITEM_ICON);
        icon->setScale(0.5f);
        const eng::Size s = slot->getContentSize();
        icon->setPosition({s.width / 2, s.height / 2});
        slot->addChild(icon, 1);
        if (auto* count = dynamic_cast<eng::Label*>(need(bg, "Text_itemnum_" + std::to_string(i))))
            count->setString("x" + std::to_string(1));
    }
    auto* get = dynamic_cast<eng::ui::Button*>(need(bg, "Button_get"));
    if (!get) throw eng::Error(std::string(LAYOUT) + ": Button_get is no button");
    get->addClickEventListener([](eng::ui::Widget*) { eng::log::info("获取物品"); });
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
