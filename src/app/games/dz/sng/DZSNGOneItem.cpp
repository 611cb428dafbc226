/*
 * Builds and fills one match row of the lobby and opens the join popup from its button. create()
 * makes the object and then runs init, which takes the row from the layout; setData may follow any
 * number of times and keeps a copy of the match for the popup.
 */
#include "app/games/dz/sng/DZSNGOneItem.h"

#include <tuple>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/mtt/DZMatchLobby.h"
#include "app/games/dz/sng/DZSNGPopupView.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZSNGOneItem> DZSNGOneItem::create() {
    auto item = std::make_shared<DZSNGOneItem>();
    // Separate from construction because init uses weak_from_this, which yields an empty pointer
    // until a shared_ptr owns the object.
    item->init();
    return item;
}

int64_t DZSNGOneItem::prizeAmount(const SNGMatchInfo& info, size_t place) {
    // With two prizes, places 0 and 1 give their amounts and place 2 gives 0.
    return place < info.rewards.size() ? info.rewards[place].priceCnt : 0;
}

void DZSNGOneItem::init() {
    std::tie(holder_, row_) = DZMatchLobby::takeRow(LAYOUT, "Image_matchlist");
    for (const char* name : {"Text_matchname", "Text_matchnum", "Text_goldnum", "Text_fristmoney", "Text_secondmoney"})
        setDefaultFont(&felt::require(row_, name, LAYOUT));
    // The item holds the row and the row's button holds the handler, so a strong pointer here
    // would keep the item alive in a cycle.
    std::weak_ptr<DZSNGOneItem> weak = weak_from_this();
    felt::onClick(felt::require<eng::ui::Button>(row_, "Button_join", LAYOUT), [weak] {
        auto self = weak.lock();
        auto* scene = eng::Director::getInstance().getRunningScene();
        // data_ is read at the tap, so the popup gets the latest record set on the row.
        if (self && scene) scene->addChild(DZSNGPopupView::create(self->data_), 10);
    });
}

void DZSNGOneItem::setText(const char* name, const std::string& text) {
    if (auto* label = felt::find<eng::Label>(row_, name)) label->setString(text);
}

void DZSNGOneItem::setData(const SNGMatchInfo& info) {
    data_ = info;
    setText("Text_matchname", info.name);
    setText("Text_matchnum", std::to_string(info.curPlayerCnt));
    setText("Text_goldnum", std::to_string(info.money));
    setText("Text_fristmoney", std::to_string(prizeAmount(info, 0)));
    setText("Text_secondmoney", std::to_string(prizeAmount(info, 1)));
}

}  // namespace felt
