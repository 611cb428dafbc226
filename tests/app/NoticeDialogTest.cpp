/*
 * Opens the notice dialog from a request of coloured text and two buttons, finds it among the
 * running scene's children and checks that the confirm button runs the action of the second entry
 * once.
 */
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/hall/game/GameLogic.h"

namespace felt::test {
namespace {

using NoticeDialogTest = PopupTest;

TEST_F(NoticeDialogTest, AServiceNoticeOpensADialogWhoseButtonRunsItsAction) {
    int shopOpened = 0;
    DZNoticeDialogRequest req;
    req.rich = {{"您的筹码不足，", std::nullopt}, {"去商城看看", eng::Color3B{255, 0, 0}}};
    req.btnData = {{"取消", {}}, {"商城", [&] { ++shopOpened; }}};
    showNoticeDialog(req);
    auto* runningScene = eng::Director::getInstance().getRunningScene();
    DZPopupLayer* dialog = nullptr;
    for (auto& c : runningScene->getChildren())
        if (auto* d = dynamic_cast<DZPopupLayer*>(c.get())) dialog = d;
    ASSERT_NE(dialog, nullptr);
    // The opening animation has to end before the button takes a tap.
    advance(0.3);
    tap(getNode(dialog, "Panel_two"), "Button_queding");  // two buttons: the confirm of the two-button row
    // Leaves time for the action, should it run after closing.
    advance(0.5);
    EXPECT_EQ(shopOpened, 1);
}

}  // namespace
}  // namespace felt::test
