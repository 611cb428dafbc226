/*
 * Builds one row of the chip-spending log out of a layout and a rich text. The frame is lifted out
 * of its loaded layout and becomes the row's child, and the layout's plain label serves only as
 * the box that holds the coloured text. Apart from the row's index and two looked-up words, the
 * pieces are fixed sample values.
 */
#include "app/games/dz/message/DZMessageGoldItem.h"

#include <string>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZMessageGoldItem> DZMessageGoldItem::create(int64_t index) {
    auto item = std::make_shared<DZMessageGoldItem>();
    item->setName("DZMessageGoldItem_" + std::to_string(index));
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    eng::Node* bg = &require(root.get(), "Image_bg", LAYOUT);
    auto* text = &require<eng::Label>(bg, "Text_content", LAYOUT);
    // The shared pointer is taken before the frame leaves its parent; otherwise the parent's
    // reference could be the last one and the frame would die here.
    item->bg_ = bg->shared_from_this();
    item->bg_->removeFromParent(false);
    const eng::Size size = bg->getContentSize();
    item->setContentSize(size);
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition({size.width / 2, size.height / 2});
    item->addChild(item->bg_);

    // Emptied so that the label's own text doesn't show behind the rich text added to it below.
    text->setString("");
    const std::string font = "Droid Sans Fallback";
    const float fontSize = 18;
    const eng::Color3B white{255, 255, 255};
    auto seg = [&](std::string s, eng::Color3B c) { return eng::ui::RichSegment::makeText(std::move(s), c, 255, font, fontSize); };
    item->rich_ = eng::ui::RichText::create();
    for (eng::ui::RichSegment s : {seg(std::to_string(index), white), seg(DZCommonWords::get("GLOBAL_DZ_SYS_BEGIEN"), white),
                                   seg("13:20", white), seg("进入", white), seg("比赛一场", {0xff, 0xba, 0x00}),
                                   seg("消费", white), seg("111111", {0xff, 0x00, 0x00}),
                                   seg(DZCommonWords::get("GLOBAL_DZ_SYS_GOLD"), white)})
        item->rich_->pushBackSegment(std::move(s));
    const eng::Size box = text->getContentSize();
    item->rich_->setWrapWidth(box.width);
    // Anchored at its left middle and placed at half the box height, the text starts at the left
    // edge and stays vertically centred however many lines it wraps to.
    item->rich_->setAnchorPoint({0, 0.5f});
    item->rich_->setPosition({0, box.height / 2});
    item->rich_->setName("RichText_content");
    text->addChild(item->rich_);
    return item;
}

}  // namespace felt
