#include "app/games/dz/guide/DZGuideStartView.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace felt {

std::shared_ptr<DZGuideStartView> DZGuideStartView::create() {
    auto p = std::make_shared<DZGuideStartView>();
    p->init();
    return p;
}

void DZGuideStartView::quickStart() {
    if (auto* room = Registry::shared().get<DZRoomLogic>("DZRoomLogic"))
        room->requestEnterTable(0, 0);
    else
        eng::log::warn("DZGuideStartView: no DZRoomLogic; no quick start");
}

void DZGuideStartView::init() {
    // The backdrop only darkens: the player answers with one of the buttons.
    initPopup(NAME, PopupLayout{LAYOUT, "Image_bg", "Image_color", false, {}});
    require<eng::Label>("Text_guide").setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_START_GUIDE_PROMPT"));
    require<eng::Label>("Text_quickstart").setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_SKIP_GUIDE_PROMPT"));
    onClick("Button_guide", [this] { startGuide(); });
    onClick("Button_quickstart", [this] { quickStartGame(); });
}

// No back-key entry: the base's would make the back key close the offer.
void DZGuideStartView::onEnter() { eng::Node::onEnter(); }
void DZGuideStartView::onExit() { eng::Node::onExit(); }

void DZGuideStartView::startGuide() {
    if (starting_) return;
    starting_ = true;
    std::weak_ptr<eng::Node> self = shared_from_this();
    // The lobby hears the event only once the offer has gone.
    runPopupExitAction(panel(), [self] {
        if (auto me = self.lock()) me->removeFromParent();
        raise(EVENT_DZ_GUIDE_START_GUIDE);
    });
}

void DZGuideStartView::quickStartGame() {
    if (starting_) return;
    // The popup stays: the table the server opens replaces the lobby and the popup with it.
    quickStart();
}

}  // namespace felt
