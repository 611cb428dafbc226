#include "app/games/dz/message/DZMessageItem.h"

#include <string>

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {

eng::Node* need(eng::Node* root, const char* name) {
    eng::Node* n = getNode(root, name);
    if (!n) throw eng::Error(std::string(DZMessageItem::LAYOUT) + ": no " + name);
    return n;
}

}  // namespace

std::shared_ptr<DZMessageItem> DZMessageItem::create(int64_t index) {
    auto item = std::make_shared<DZMessageItem>();
    item->index_ = index;
    item->setName("DZMessageItem_" + std::to_string(index));
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    auto* bg = dynamic_cast<eng::ui::Widget*>(need(root.get(), "Image_bg"));
    if (!bg) throw eng::Error(std::string(LAYOUT) + ": Image_bg is no widget");
    // The row is the layout's Image_bg, taken out of its layout.
    item->bg_ = bg->shared_from_this();
    item->bg_->removeFromParent(false);
    const eng::Size size = bg->getContentSize();
    item->setContentSize(size);
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition({size.width / 2, size.height / 2});
    item->addChild(item->bg_);

    if (auto* title = dynamic_cast<eng::Label*>(need(bg, "Text_title")))
        title->setString("内容" + std::to_string(index));
    item->add_ = need(bg, "Sprite_add");
    need(bg, "Sprite_dark")->setVisible(false);
    need(bg, "Sprite_goodsflag")->setVisible(true);

    DZMessageItem* self = item.get();
    bg->addClickEventListener([self](eng::ui::Widget*) {
        self->setOpenMarkerVisible(false);
        raise(EVENT_MESSAGE_ADD_CONTENT, self->index_);
    });
    return item;
}

void DZMessageItem::setOpenMarkerVisible(bool on) { add_->setVisible(on); }
bool DZMessageItem::isOpenMarkerVisible() const { return add_->isVisible(); }

}  // namespace felt
