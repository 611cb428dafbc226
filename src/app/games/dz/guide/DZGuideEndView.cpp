/*
 * Puts up the choice at the end of the tutorial and turns each button into one event, then closes.
 * DZGuideTableView listens for both events and does the actual work.
 */
#include "app/games/dz/guide/DZGuideEndView.h"

#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/guide/DZGuideTableView.h"
#include "engine/Label.h"

namespace felt {

std::shared_ptr<DZGuideEndView> DZGuideEndView::create() {
    auto p = std::make_shared<DZGuideEndView>();
    p->init();
    return p;
}

void DZGuideEndView::init() {
    initPopup(NAME, PopupLayout{LAYOUT, "Image_bg", "Image_color", false, {}});
    require<eng::Label>("Text_end_prompt").setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_END_PROMPT"));
    onClick("Button_restart", [this] { restartGuide(); });
    onClick("Button_quickgame", [this] { startQuickGame(); });
}

// No back-key entry: the base's would make the back key close the choice.
void DZGuideEndView::onEnter() { eng::Node::onEnter(); }
void DZGuideEndView::onExit() { eng::Node::onExit(); }

void DZGuideEndView::restartGuide() {
    raise(EVENT_DZ_GUIDE_RESTART_GUIDE);
    closeAtOnce();
}

// The request to the server is made by the tutorial table, which passes it on to
// DZGuideStartView::quickStart.
void DZGuideEndView::startQuickGame() {
    raise(EVENT_DZ_GUIDE_QUICK_START_GAME);
    closeAtOnce();
}

}  // namespace felt
