/*
 * Fills a scrolling list with numbered sample rows from a timer, one row per tick, so that
 * building them is spread over time.
 */
#include "app/games/dz/message/DZMessageGoldList.h"

#include "app/games/dz/message/DZMessageGoldItem.h"

namespace felt {

std::shared_ptr<DZMessageGoldList> DZMessageGoldList::create(eng::Size holder) {
    auto list = std::make_shared<DZMessageGoldList>();
    list->setName("DZMessageGoldList");
    list->setContentSize({holder.width, holder.height * 0.98f});
    list->setItemsMargin(4);
    list->setGravity(eng::ui::ListViewGravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    DZMessageGoldList* self = list.get();
    // The first run plus ROW_COUNT - 1 repeats make 80 ticks, about 2.4 seconds; the pre-increment
    // numbers the rows from 1.
    list->schedule(
        [self](float) {
            if (self->added_ < ROW_COUNT) self->pushBackItem(DZMessageGoldItem::create(++self->added_));
        },
        ROW_INTERVAL, ROW_COUNT - 1, ROW_INTERVAL, "DZMessageGoldList_rows");
    return list;
}

}  // namespace felt
