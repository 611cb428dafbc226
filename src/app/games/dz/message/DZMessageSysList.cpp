/*
 * Runs the list of system messages, in which at most one row has a content row under it. A timer
 * adds the rows, and a row's tap event leads to onAddContent, which closes, opens or switches the
 * content. Opening runs in timed steps that each resize the content and lay the list out again
 * while holding the scroll position. openIndex_ and content_ describe the same open row and must
 * change together.
 */
#include "app/games/dz/message/DZMessageSysList.h"

#include <algorithm>
#include <any>

#include "app/games/dz/message/DZMessageContentItem.h"
#include "app/games/dz/message/DZMessageItem.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace felt {

namespace {
constexpr const char* ROWS_KEY = "DZMessageSysList_rows";
// A key of its own lets removeContent stop an opening without also stopping the timer that adds
// rows.
constexpr const char* OPEN_KEY = "DZMessageSysList_open";
}  // namespace

std::shared_ptr<DZMessageSysList> DZMessageSysList::create(eng::Size holder) {
    auto list = std::make_shared<DZMessageSysList>();
    list->setName("DZMessageSysList");
    list->setContentSize({holder.width, holder.height * 0.98f});
    list->setItemsMargin(4);
    list->setGravity(eng::ui::ListViewGravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    DZMessageSysList* self = list.get();
    list->schedule([self](float) { self->addRow(); }, ROW_INTERVAL, ROW_COUNT - 1, ROW_INTERVAL, ROWS_KEY);
    // Bound to the list: heard only while it is on stage, and gone with it.
    listen(EVENT_MESSAGE_ADD_CONTENT, self, [self](int64_t row) { self->onAddContent(row); });
    return list;
}

void DZMessageSysList::addRow() {
    if (added_ >= ROW_COUNT) return;
    ++added_;
    pushBackItem(DZMessageItem::create(added_));
}

DZMessageItem* DZMessageSysList::row(int64_t index) const {
    for (const auto& item : items_)
        if (auto* r = dynamic_cast<DZMessageItem*>(item.get()); r && r->index() == index) return r;
    return nullptr;
}

void DZMessageSysList::removeContent() {
    // Stopped first, so that no step of an old opening goes on to resize the next content row.
    unschedule(OPEN_KEY);
    if (!content_) return;
    const int at = getIndex(content_.get());
    if (at >= 0) removeItem(static_cast<size_t>(at));
    content_.reset();
}

void DZMessageSysList::onAddContent(int64_t index) {
    DZMessageItem* tapped = row(index);
    if (!tapped) {
        eng::log::warn("DZMessageSysList: no row {} to open", index);
        return;
    }
    if (index == openIndex_) {
        removeContent();
        tapped->setOpenMarkerVisible(true);
        openIndex_ = 0;
        layoutKeepingTop();
        return;
    }
    // With nothing open openIndex_ is 0, which matches no row because indices start at 1.
    if (DZMessageItem* old = row(openIndex_)) old->setOpenMarkerVisible(true);
    openIndex_ = index;
    removeContent();
    content_ = DZMessageContentItem::create();
    // The position is looked up after the old content is gone, since removing it shifts the rows
    // below. With row 2 open, row 5 sits at position 5, then at 4, and the new content goes in at
    // 5.
    insertItem(content_, static_cast<size_t>(getIndex(tapped) + 1));
    openStep(0);
    int step = 0;
    // Step 0 has just been applied, so the first run and OPEN_STEPS - 2 repeats give the other
    // five: 20 % up to 100 %.
    schedule([this, step](float) mutable { openStep(++step); }, OPEN_INTERVAL, OPEN_STEPS - 2, OPEN_INTERVAL, OPEN_KEY);
}

void DZMessageSysList::openStep(int step) {
    if (!content_) return;
    const float part = static_cast<float>(step) / static_cast<float>(OPEN_STEPS - 1);
    content_->setOpenPart(part);
    layoutKeepingTop();
    // Reveal the opening row when it would reach below the view.
    const float height = content_->getBoundingBox().size.height;
    eng::Vec2 p = getInnerContainerPosition();
    if (p.y + content_->getBoundingBox().minY() < 0) {
        p.y = std::min(0.0f, p.y + height);
        setInnerContainerPosition(p);
    }
}

void DZMessageSysList::layoutKeepingTop() {
    const float viewH = getContentSize().height;
    const eng::Vec2 before = getInnerContainerPosition();
    const float aboveTop = before.y + getInnerContainerSize().height - viewH;
    doLayout();
    const float innerH = getInnerContainerSize().height;
    // The inner container hangs from its top, so growth must lower its y. With a view of 400, an
    // inner height of 1000 and y -500, 100 lies above the view; at height 1100, y becomes -600 and
    // still leaves 100. The limits are the scroll's top and bottom ends.
    const float y = std::clamp(viewH + aboveTop - innerH, viewH - innerH, 0.0f);
    setInnerContainerPosition({before.x, y});
}

}  // namespace felt
