/*
 * Turns a list into pages by giving each item the view's size and by always coming to rest on one
 * item. current_ holds the page's index; layout changes jump back to it, and a finished drag picks
 * it or a neighbour through scrollToPage. setCurrent is where the listener is told of a change.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

PageView::PageView() {
    ListView::setDirection(ScrollDirection::HORIZONTAL);
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    // With inertia off, onDragEnded alone decides where a released drag comes to rest.
    setInertiaScrollEnabled(false);
}

int PageView::clampIndex(int index) const {
    return items_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
}

void PageView::setContentSize(Size s) {
    for (auto& p : items_) p->setContentSize(s);
    ListView::setContentSize(s);
    // A new size moves every page, so the container is put back on the current one; the listener
    // is not called.
    if (!items_.empty()) jumpToItem(static_cast<size_t>(current_), {0, 0}, {0, 0});
}

void PageView::insertPage(const NodePtr& page, size_t index) {
    if (!page || page->getParent()) return;
    page->setContentSize(getContentSize());
    insertItem(page, index);
    jumpToItem(static_cast<size_t>(current_), {0, 0}, {0, 0});
}

void PageView::removePage(size_t index) {
    removeItem(index);
    // Removing the last of three pages while it is shown moves current_ from 2 to 1, without a
    // call to the listener.
    current_ = clampIndex(current_);
    if (!items_.empty()) jumpToItem(static_cast<size_t>(current_), {0, 0}, {0, 0});
}

void PageView::removeAllPages() {
    removeAllItems();
    current_ = 0;
}

void PageView::setCurrent(int index) {
    if (index == current_) return;
    current_ = index;
    if (turnCb_) {
        // Keeps the view alive if the callback drops the last other reference to it. This needs a
        // view owned by a shared_ptr, as create() returns.
        auto self = shared_from_this();
        turnCb_(this, index);
    }
}

void PageView::setCurrentPageIndex(int index) {
    index = clampIndex(index);
    jumpToItem(static_cast<size_t>(index), {0, 0}, {0, 0});
    // A jump to a different page is reported to the listener as well.
    setCurrent(index);
}

void PageView::scrollToPage(int index, float time) {
    index = clampIndex(index);
    if (items_.empty()) return;
    scrollToItem(static_cast<size_t>(index), {0, 0}, {0, 0}, time);
    setCurrent(index);
}

void PageView::onDragEnded(Vec2 velocity) {
    if (items_.empty()) return ScrollView::onDragEnded({});
    const bool horizontal = getDirection() == ScrollDirection::HORIZONTAL;
    const Vec2 rest = innerPositionForItem(static_cast<size_t>(current_), {0, 0}, {0, 0});
    const Vec2 p = getInnerContainerPosition();
    // Positive: the content went left (or up), towards the next page.
    const float moved = horizontal ? rest.x - p.x : p.y - rest.y;
    const float speed = horizontal ? -velocity.x : velocity.y;
    const float page = horizontal ? getContentSize().width : getContentSize().height;
    int target = current_;
    // A fling counts only in the direction of the drag. With pages of 400 and the default
    // settings, 210 moved turns the page, and so does 30 at speed 700, but 30 at speed -700 does
    // not.
    if (moved > page * threshold_ || (speed > flingSpeed_ && moved > 0)) ++target;
    else if (-moved > page * threshold_ || (-speed > flingSpeed_ && moved < 0)) --target;
    // A target before the first or past the last page is clamped, so the view springs back and no
    // turn is reported.
    scrollToPage(target);
}

}  // namespace eng::ui
