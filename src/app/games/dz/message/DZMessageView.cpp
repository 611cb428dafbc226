/*
 * Sets up the mailbox popup by handing the tab popup a table of two tabs, each with a function
 * that builds its list.
 */
#include "app/games/dz/message/DZMessageView.h"

#include "app/games/dz/message/DZMessageGoldList.h"
#include "app/games/dz/message/DZMessageSysList.h"

namespace felt {

std::shared_ptr<DZMessageView> DZMessageView::create() {
    auto view = std::make_shared<DZMessageView>();
    DZMessageView* self = view.get();
    // The entries' order must match TabIndex. The page holder is read only when a list is built,
    // not while this table is being made.
    view->initPopup(NAME, LAYOUT,
                    {
                        {"Button_message", "Sprite_light_message", "Sprite_title_message_s",
                         [self] { return DZMessageSysList::create(self->pageHolder()->getContentSize()); }},
                        {"Button_goldlist", "Sprite_light_goldlist", "Sprite_title_goldlist_s",
                         [self] { return DZMessageGoldList::create(self->pageHolder()->getContentSize()); }},
                    });
    return view;
}

}  // namespace felt
