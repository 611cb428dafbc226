/*
 * Keeps items in an ordered vector and as children of the scroll view's inner container, and
 * places them all afresh whenever the list or a layout setting changes. doLayout adds up the
 * items' bounding boxes, sizes the inner container, then walks the vector once more to position
 * each box. The visibility queries and the jump and scroll calls read those placed boxes, so they
 * depend on the last layout being current.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace eng::ui {

ListView::ListView() = default;

void ListView::pushBackItem(const NodePtr& item) { insertItem(item, items_.size()); }

void ListView::insertItem(const NodePtr& item, size_t index) {
    // A node that already has a parent is refused, which also stops an item from being listed
    // twice.
    if (!item || item->getParent()) return;
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    inner_->addChild(item);
    doLayout();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // This copy keeps the node alive after the erase, so it can still be detached below.
    NodePtr item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    // Without cleanup: screens keep rows and put them back, touch handling and all.
    item->removeFromParent(false);
    doLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    for (auto& item : items_) item->removeFromParent(false);
    items_.clear();
    doLayout();
}

int ListView::getIndex(const Node* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    doLayout();
}

void ListView::setGravity(ListViewGravity g) {
    gravity_ = g;
    doLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    padL_ = left;
    padT_ = top;
    padR_ = right;
    padB_ = bottom;
    doLayout();
}

void ListView::setDirection(ScrollDirection d) {
    // Any value other than HORIZONTAL is stored as VERTICAL, so the layout has just two cases to
    // handle.
    ScrollView::setDirection(d == ScrollDirection::HORIZONTAL ? d : ScrollDirection::VERTICAL);
    // A gravity meant for the other axis has no meaning after the change, so it falls back to the
    // centre of the new one.
    if (!vertical() && (gravity_ == ListViewGravity::LEFT || gravity_ == ListViewGravity::RIGHT ||
                        gravity_ == ListViewGravity::CENTER_HORIZONTAL))
        gravity_ = ListViewGravity::CENTER_VERTICAL;
    if (vertical() && (gravity_ == ListViewGravity::TOP || gravity_ == ListViewGravity::BOTTOM ||
                       gravity_ == ListViewGravity::CENTER_VERTICAL))
        gravity_ = ListViewGravity::CENTER_HORIZONTAL;
    doLayout();
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    doLayout();
}

// Sets a node so that its bounding box starts at `origin` (any anchor, scale).
static void placeBox(Node& n, Vec2 origin) {
    const Rect bb = n.getBoundingBox();
    // Moves by the distance between the wanted and the present corner. A node at (50, 50) whose
    // box starts at (30, 30) goes to (20, 120) for an origin of (0, 100).
    n.setPosition(n.getPosition() + (origin - bb.origin));
}

void ListView::doLayout() {
    if (!inner_) return;
    const Size view = getContentSize();
    float total = 0;
    for (auto& item : items_) {
        const Size s = item->getBoundingBox().size;
        total += vertical() ? s.height : s.width;
    }
    // There is one gap fewer than there are items: three rows of 40 with a margin of 10 make 140.
    if (items_.size() > 1) total += margin_ * static_cast<float>(items_.size() - 1);
    if (vertical()) {
        // The container is at least as tall as the view, so a short list starts at the top instead
        // of the bottom. With a view of 200, no padding and rows of 40 with margin 10, the first
        // row is placed at y = 160 and the second at 110.
        setInnerContainerSize({view.width, std::max(view.height, total + padT_ + padB_)});
        const Size in = getInnerContainerSize();
        float top = in.height - padT_;
        for (auto& item : items_) {
            const Size s = item->getBoundingBox().size;
            float x = (in.width - s.width) / 2;
            if (gravity_ == ListViewGravity::LEFT) x = padL_;
            else if (gravity_ == ListViewGravity::RIGHT) x = in.width - padR_ - s.width;
            placeBox(*item, {x, top - s.height});
            top -= s.height + margin_;
        }
    } else {
        setInnerContainerSize({std::max(view.width, total + padL_ + padR_), view.height});
        const Size in = getInnerContainerSize();
        float left = padL_;
        for (auto& item : items_) {
            const Size s = item->getBoundingBox().size;
            float y = (in.height - s.height) / 2;
            if (gravity_ == ListViewGravity::BOTTOM) y = padB_;
            else if (gravity_ == ListViewGravity::TOP) y = in.height - padT_ - s.height;
            // Items run rightwards from the left padding, and gravity here chooses only the
            // height.
            placeBox(*item, {left, y});
            left += s.width + margin_;
        }
    }
    requestRedraw();
}

Node* ListView::edgeItemInView(bool first) const {
    const Size view = getContentSize();
    const Vec2 p = getInnerContainerPosition();
    // The view's span in the inner container's space.
    const float lo = vertical() ? -p.y : -p.x;
    const float hi = lo + (vertical() ? view.height : view.width);
    Node* found = nullptr;
    for (const auto& item : items_) {
        const Rect bb = item->getBoundingBox();
        const float a = vertical() ? bb.minY() : bb.minX(), b = vertical() ? bb.maxY() : bb.maxX();
        // An item that merely touches an edge does not count. With the container at y = -100 and a
        // view of 200 the span is 100..300, so a box at 60..100 is skipped.
        if (b <= lo || a >= hi) continue;
        // Items are stored in visual order, so the first match is the topmost or leftmost one and
        // the last match is the opposite edge.
        if (first) return item.get();
        found = item.get();
    }
    return found;
}

Vec2 ListView::innerPositionForItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor) const {
    const Vec2 p = getInnerContainerPosition();
    // A bad index gives the present position, so a jump to it goes nowhere.
    if (index >= items_.size()) return p;
    const Rect bb = items_[index]->getBoundingBox();
    const Size view = getContentSize();
    const Vec2 itemPoint{bb.minX() + itemAnchor.x * bb.size.width, bb.minY() + itemAnchor.y * bb.size.height};
    const Vec2 viewPoint{ratioInView.x * view.width, ratioInView.y * view.height};
    // The container position that brings the two points together. For an item at y 400..440, both
    // ratios 1 and a view of 200, it is 200 - 440 = -240 before clamping.
    Vec2 to = viewPoint - itemPoint;
    // Only the scrolling axis may move; the other keeps its present value.
    if (vertical()) to.x = p.x;
    else to.y = p.y;
    return clampPosition(to);
}

void ListView::jumpToItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor) {
    // Stopped first, so that a scroll still under way does not carry the content off after the
    // jump.
    stopAutoScroll();
    setInnerContainerPosition(innerPositionForItem(index, ratioInView, itemAnchor));
}

void ListView::scrollToItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor, float time) {
    scrollToPosition(innerPositionForItem(index, ratioInView, itemAnchor), time);
}

}  // namespace eng::ui
