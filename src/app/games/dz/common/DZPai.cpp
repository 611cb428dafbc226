/*
 * Binds to the named parts of a card node and swaps their sprite frames to show a card code.
 * setData() changes the pictures and the stored values together; turnToValue() either calls it at
 * once or raises an event whose callback calls it when the flip ends. A part that was not found
 * stays null and is skipped in drawing, so an incomplete node still shows the parts it has.
 */
#include "app/games/dz/common/DZPai.h"

#include <string>
#include <string_view>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZCard.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/SpriteFrameCache.h"

namespace felt {

namespace {

eng::NodePtr part(eng::Node& root, std::string_view name) {
    eng::Node* n = getNode(&root, name);
    if (!n) {
        eng::log::warn("DZPai: card node {} has no {}", root.getName(), name);
        return nullptr;
    }
    return n->shared_from_this();
}

// A part that exists but is no sprite also comes back null, with its own warning; a missing one
// was already reported by part().
eng::SpritePtr spritePart(eng::Node& root, std::string_view name) {
    auto n = part(root, name);
    auto s = std::dynamic_pointer_cast<eng::Sprite>(n);
    if (n && !s) eng::log::warn("DZPai: {} of card node {} is not a sprite", name, root.getName());
    return s;
}

void showFrame(eng::Sprite* sprite, const std::string& frame) {
    if (sprite) eng::ui::SpriteFrameCache::setSpriteFrame(*sprite, frame);
}

void show(eng::Sprite* sprite, bool shown) {
    if (sprite) sprite->setVisible(shown);
}

}  // namespace

DZPai::DZPai(eng::NodePtr root) : root_(std::move(root)) {
    number_ = spritePart(*root_, "Sprite_number");
    smallHua_ = spritePart(*root_, "Sprite_flowerlittle");
    bigHua_ = spritePart(*root_, "Sprite_flowerbig");
    JQKHua_ = spritePart(*root_, "Sprite_flowerJQK");
    bg_ = part(*root_, "image_paidi");
}

std::shared_ptr<DZPai> DZPai::create() {
    return std::make_shared<DZPai>(eng::LayoutLoader::getInstance().createNode(LAYOUT));
}

// The node must already be owned by a shared_ptr, since the widget takes a share of it.
std::shared_ptr<DZPai> DZPai::create(eng::Node& node) { return std::make_shared<DZPai>(node.shared_from_this()); }

void DZPai::setData(int64_t code) {
    const auto pics = DZCard::pictures(code);
    // Returning before any field or frame changes keeps the pictures and the stored values in
    // step.
    if (!pics) {
        eng::log::warn("DZPai:setData: code {} has no face; the card keeps {}", code, realValue_);
        return;
    }
    auto& sheets = eng::ui::SpriteFrameCache::getInstance();
    // The sheet must be loaded before frames are set from it by name; the check avoids loading it
    // again for each card.
    if (!sheets.isSheetLoaded(DZCard::PAI_PLIST)) sheets.addSpriteFramesWithFile(DZCard::PAI_PLIST);

    // Codes run in groups of four, one per suit: code 51 gives value 12 and type 3, code 4 gives
    // value 1 and type 0.
    value_ = static_cast<int>(code / 4);
    type_ = static_cast<int>(code % 4);
    realValue_ = static_cast<int>(code);
    showFrame(number_.get(), pics->number);
    showFrame(bigHua_.get(), pics->bigHua);
    showFrame(smallHua_.get(), pics->smallHua);
    // A court figure covers the big suit, which keeps whatever visibility its layout gave it.
    if (!pics->JQKHua.empty()) showFrame(JQKHua_.get(), pics->JQKHua);
    // A reused card may still show the figure of its last code, so it is hidden again when the new
    // one has none.
    show(JQKHua_.get(), !pics->JQKHua.empty());
    show(smallHua_.get(), true);
}

void DZPai::setVisible(bool shown) { root_->setVisible(shown); }

bool DZPai::isVisible() const { return root_->isVisible(); }

void DZPai::setColor(eng::Color3B colour) { root_->setColor(colour); }

void DZPai::turnToValue(int64_t code, bool animated, std::optional<float> duration, std::function<void()> done) {
    // A refused code also returns without calling done.
    if (!DZCard::isFace(code)) {
        // A turn that cannot end on a face must not leave the card shown with a stale one.
        eng::log::warn("DZPai:turnToValue: code {} has no face; the card keeps {}", code, realValue_);
        return;
    }
    if (!animated) {
        setData(code);
        setVisible(true);
        return;
    }
    DZPaiFlipData flip;
    flip.pos = root_->convertToWorldSpace({0, 0});
    flip.cardValue = static_cast<int>(code);
    // Our nodes turn as a whole, so both rotation skews are the node's rotation.
    flip.rotation = {root_->getRotation(), root_->getRotation()};
    flip.scale = root_->getScale();
    flip.duration = duration;
    // The callback holds a share of the widget, which therefore outlives its other owners until
    // the flip is over. done runs last, so it already sees the new values.
    flip.callback = eng::CallFunc::create([self = shared_from_this(), code, done = std::move(done)] {
        self->setVisible(true);
        self->setData(code);
        if (done) done();
    });
    raise(EVENT_PLAY_FLIP_CARD_ANIMATION, std::move(flip));
}

}  // namespace felt
