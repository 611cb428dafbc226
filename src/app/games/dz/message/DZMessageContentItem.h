#pragma once
// What opens under a system message: its text, four item slots and a collect button that only
// logs. It opens by growing from nothing to its full height, squashing what it shows to fit.
#include <memory>

#include "engine/Node.h"

namespace felt {

class DZMessageContentItem : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_message_content";
    static constexpr const char* ITEM_ICON = "dz/image/dz_shop/shop_itemicon_6.png";
    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZMessageContentItem> create();

    // The height it takes, 0..1 of its full height; the same vertical scale for what it shows.
    void setOpenPart(float part);
    float fullHeight() const { return full_.height; }
    eng::Node* layoutRoot() const { return root_.get(); }

private:
    eng::NodePtr root_;
    eng::Size full_;
};

}  // namespace felt
