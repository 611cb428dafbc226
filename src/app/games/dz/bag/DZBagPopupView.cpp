/*
 * Builds the detail popup for one bag entry and carries out its use button. init() looks the
 * configuration id up in the item catalogue and keeps the resulting type and description beside
 * the copied bag entry; these three fields are what useItem() later works from. The type decides
 * both how the button looks and which of three ways the use takes. The popup starts closing before
 * any of them runs.
 */
#include "app/games/dz/bag/DZBagPopupView.h"

#include <fmt/format.h>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCompatitiveRace.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace felt {

std::shared_ptr<DZBagPopupView> DZBagPopupView::create(DZBagItem infoData) {
    auto view = std::make_shared<DZBagPopupView>();
    view->init(infoData);
    return view;
}

std::string DZBagPopupView::itemName(int64_t configID, const DZItemInfo* info) {
    return info ? info->name : "#" + std::to_string(configID);
}

std::string DZBagPopupView::itemPicture(const DZItemInfo& info) {
    return fmt::format("dz/image/dz_shop/shop_itemicon_{}.png", info.icon);
}

void DZBagPopupView::init(DZBagItem infoData) {
    infoData_ = infoData;
    initPopup(NAME, PopupLayout{LAYOUT, "Image_bg", "Image_color", true, {"Button_x"}});
    auto* items = Registry::shared().get<DZItemModel>("DZItemModel");
    // Null both when no catalogue is registered and when it lacks this id. The popup still opens
    // then: the name falls back to "#" and the id, the type is 0, the description is empty and the
    // layout's own picture stays.
    const DZItemInfo* info = items ? items->getItemInfo(infoData_.configID) : nullptr;
    itemType_ = info ? info->type : 0;
    desc_ = info ? info->desc : std::string();
    for (const char* name : {"Text_name", "Text_num", "Text_des"}) setDefaultFont(&require<eng::Label>(name));
    require<eng::Label>("Text_name").setString(itemName(infoData_.configID, info));
    require<eng::Label>("Text_num").setString(std::to_string(infoData_.num));
    require<eng::Label>("Text_des").setString(desc_);
    if (info) require<eng::Sprite>("Sprite_icon").setTexture(itemPicture(*info));
    auto& use = require<eng::ui::Button>("Button_use");
    // A type other than these two keeps the button visible with the caption from the layout.
    if (itemType_ == item_type::Consumer) use.setVisible(false);
    else if (itemType_ == item_type::Pieces) use.setTitleText(DZCommonWords::get("GLOBAL_DZ_USE_PIECES"));
    onClick(use, [this] { useItem(); });
}

void DZBagPopupView::useItem() {
    // A second tap while the popup is closing stops here, so one popup cannot send two use
    // requests.
    if (isClosing()) return;
    // Copied before close(), so the steps below read no field of a popup that is on its way out.
    const int64_t type = itemType_;
    const DZBagItem item = infoData_;
    const std::string desc = desc_;
    close();
    if (type == item_type::RealGoods) {
        // The popup is gone by then: the scene runs the wait.
        auto* scene = eng::Director::getInstance().getRunningScene();
        if (!scene) return;
        // The form needs the description and the item id; both are captured by value because the
        // action fires after CONTACT_DELAY. The running scene is asked for again at that moment,
        // as it may be another one or none.
        scene->runAction(eng::Sequence::create(
            eng::DelayTime::create(CONTACT_DELAY), eng::CallFunc::create([desc, id = item.itemID] {
                if (auto* s = eng::Director::getInstance().getRunningScene())
                    s->addChild(DZMTTContactUserView::create({desc}, id));
            })));
        return;
    }
    if (type == item_type::Ticket) {
        // Spent by signing up for a match, so nothing goes to the server. Last: the lobby may
        // leave for the tournament lobby at once.
        raise(EVENT_BAG_ITEM_GOTO_MTT);
        return;
    }
    if (auto* logic = Registry::shared().get<DZBagLogic>("DZBagLogic")) logic->requestUseItem(item.itemID);
    else eng::log::warn("DZBagPopupView: no DZBagLogic, item not used");
}

}  // namespace felt
