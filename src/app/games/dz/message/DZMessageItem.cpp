/*
 * Builds a system-message row from a layout's frame and turns a tap on it into an event carrying
 * the row's index. The row doesn't know whether it is open: it only hides its marker, and the
 * listening list decides what opens or closes and sets the marker again.
 */
#include "app/games/dz/message/DZMessageItem.h"

#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZMessageItem> DZMessageItem::create(int64_t index) {
    auto item = std::make_shared<DZMessageItem>();
    item->index_ = index;
    item->setName("DZMessageItem_" + std::to_string(index));
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    auto* bg = &require<eng::ui::Widget>(root.get(), "Image_bg", LAYOUT);
    // The row is the layout's Image_bg, taken out of its layout.
    item->bg_ = bg->shared_from_this();
    // bg_ already shares ownership here, so the frame survives leaving a layout that is dropped
    // when this function returns.
    item->bg_->removeFromParent(false);
    const eng::Size size = bg->getContentSize();
    item->setContentSize(size);
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition({size.width / 2, size.height / 2});
    item->addChild(item->bg_);

    if (auto* title = dynamic_cast<eng::Label*>(&require(bg, "Text_title", LAYOUT)))
        title->setString("内容" + std::to_string(index));
    item->add_ = &require(bg, "Sprite_add", LAYOUT);
    require(bg, "Sprite_dark", LAYOUT).setVisible(false);
    require(bg, "Sprite_goodsflag", LAYOUT).setVisible(true);

    DZMessageItem* self = item.get();
    onClick(*bg, [self] {
        // Hidden before the event goes out, because the list shows the marker again when the tap
        // closes the row; the other way round, a closed row would lose its marker.
        self->setOpenMarkerVisible(false);
        raise(EVENT_MESSAGE_ADD_CONTENT, self->index_);
    });
    return item;
}

void DZMessageItem::setOpenMarkerVisible(bool on) { add_->setVisible(on); }
bool DZMessageItem::isOpenMarkerVisible() const { return add_->isVisible(); }

}  // namespace felt
