/*
 * Adapts the match table to sit-and-go: a waiting bubble before the first hand, place badges on
 * the seats of players who are out, and a quit that may need confirming. Places arrive by event or
 * with the player's own settlement and end up in showPlayerFinalRank; setDealer reads them back
 * from DZSNGModel at each new hand. handStarted_ separates the waiting phase from play, and
 * WAIT_ACTION_TAG on the bubble tells whether the waiting loop runs. Leaving goes through sendQuit
 * and quitTable, which clears the places before returning to the lobby.
 */
#include "app/games/dz/sng/DZSNGTableView.h"

#include <string>
#include <utility>

#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/sng/DZSNGLogic.h"
#include "app/games/dz/sng/DZSNGMainScene.h"
#include "app/games/dz/sng/DZSNGModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace felt {

namespace {

DZSNGModel* sngModel() { return Registry::shared().get<DZSNGModel>("DZSNGModel"); }

}  // namespace

std::string DZSNGTableView::badgePicture(int64_t place) {
    // Place 3 gives "sngpm_3.png".
    return "dz/image/dz_mtt/sngpm_" + std::to_string(place) + ".png";
}

void DZSNGTableView::initListener() {
    DZMatchTableView::initListener();
    listen(EVENT_SNG_SHOW_FINAL_RANK, this, &DZSNGTableView::showPlayerFinalRank);
    eng::Director::getInstance().getEventDispatcher().resumeListenersForNode(this, true);
}

void DZSNGTableView::setDealer() {
    TableView::setDealer();
    // From now on updateMatchInfo leaves the waiting bubble alone.
    handStarted_ = true;
    if (DZSNGModel* sng = sngModel()) {
        for (int i = 1; i <= TABLE_SEATS; ++i) {
            const auto& rec = model().getPlayInfoByClientSeat(i);
            // Skips empty seats and players without a final place, who are still in the match.
            if (!rec || rec->isEmpty || rec->uid == 0 || !sng->getFinalRank(rec->uid)) continue;
            // The state is set both in the table model and on the record, and the seat is then
            // redrawn from that record, so a new hand does not show a knocked-out player as
            // playing.
            model().setUserState(rec->uid, PlayerState::out);
            rec->state = PlayerState::out;
            t_role[static_cast<size_t>(i)]->setUserInfo(rec);
        }
    }
    stopTalk();
    heguanTalkPanel->stopActionByTag(WAIT_ACTION_TAG);
    heguanTalkPanel->setVisible(false);
}

// Asks the server to let the player go when that is possible; without a connection or table client
// no answer could come, so the table is left directly.
void DZSNGTableView::sendQuit(int64_t type) {
    auto game = Registry::shared().getShared<GameLogic>("GameLogic");
    auto client = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
    if (game && game->isConnect() && client) {
        client->requestQuitTable(type);
        return;
    }
    quitTable();
}

void DZSNGTableView::onBack() { sendQuit(QUIT_ASK); }

void DZSNGTableView::quitTable(int64_t result) {
    // A late answer after the table has been left must not leave it twice.
    if (hasQuit()) return;
    if (result == QUIT_NEEDS_CONFIRMATION) {
        DZPopupParams p;
        p.content = DZCommonWords::get("GLOBAL_DZ_SNG_QUIT");
        // OK asks again with QUIT_CONFIRMED; cancel has no handler and the player stays at the
        // table.
        p.btnData = {{DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, [this] { sendQuit(QUIT_CONFIRMED); }},
                     {DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}}};
        addChild(DZPopupLayer::create(std::move(p)), 20);
        return;
    }
    // The model outlives the table, so places left in it would mark the same users out in the next
    // match.
    if (DZSNGModel* sng = sngModel()) sng->resetData();
    leaveTo(VIEW_ROOT_DZ_SNG, DZSNGMainScene::NAME);
}

void DZSNGTableView::updateMatchInfo() {
    if (DZSNGModel* sng = sngModel())
        if (const SNGMatchInfo* match = sng->getMatchInfo(model().getMatchID())) matchName->setString(match->name);
    // Until the first hand the bubble says the table waits for players, while it does.
    if (!handStarted_) {
        // The argument is ignored; the call starts or stops the waiting loop according to the
        // seats taken. The bubble's visibility then follows from whether the loop exists.
        showHeGuanTalk({});
        heguanTalkPanel->setVisible(heguanTalkPanel->getActionByTag(WAIT_ACTION_TAG) != nullptr);
    }
}

void DZSNGTableView::showHeGuanTalk(const HeGuanTalk& /*talk*/) {
    int seated = 0;
    // Counts occupied seats and stops once WAIT_PLAYERS is reached, as a higher count changes
    // nothing.
    for (const auto& rec : model().getAllRoleInfo())
        if (rec && rec->uid != 0 && ++seated >= WAIT_PLAYERS) break;
    if (seated >= WAIT_PLAYERS) {
        heguanTalkPanel->stopActionByTag(WAIT_ACTION_TAG);
        return;
    }
    // One waiting loop at a time: a later call would otherwise stack another one.
    if (heguanTalkPanel->getActionByTag(WAIT_ACTION_TAG)) return;
    // Shared, so the count lives on with the callback after this method returns.
    auto ticks = std::make_shared<size_t>(0);
    eng::Label* label = heguanTalk;
    auto tick = eng::CallFunc::create([label, ticks] {
        // The dots cycle with the count: none, one, two, three, then none again, one step a
        // second.
        label->setString(DZCommonWords::get("GLOBAL_DZ_SNG_WAIT") + std::string((*ticks)++ % 4, '.'));
    });
    auto action = eng::RepeatForever::create(eng::Sequence::create(tick, eng::DelayTime::create(1)));
    // The tag is what the checks above and setDealer use to find the loop.
    action->setTag(WAIT_ACTION_TAG);
    heguanTalkPanel->runAction(action);
}

void DZSNGTableView::settleMatch(const DZMTTSettleData& data) {
    DZMatchTableView::settleMatch(data);
    // Stored under the own user id, so the next setDealer treats the player like others who are
    // out.
    if (DZSNGModel* sng = sngModel()) sng->setFinalRank(G_User.id, data.rank);
    // Just the user id and the place matter here; the seat is looked up from the table model, so
    // the zeros have no effect.
    showPlayerFinalRank({G_User.id, data.rank, 0, 0, 0, {}});
    // The place is written on both sides: place 3 reads "3/3".
    rankNum->setString(std::to_string(data.rank) + "/" + std::to_string(data.rank));
}

void DZSNGTableView::showPlayerFinalRank(const SNGFinalRank& rank) {
    const auto rec = model().getRoleInfoByUid(rank.uid);
    // The seat is used as an index into t_role below, so it must lie within 1 to TABLE_SEATS; a
    // user no longer at the table gets no badge.
    if (!rec || rec->client_seat < 1 || rec->client_seat > TABLE_SEATS || rank.rank < 1) return;
    const auto& root = t_role[static_cast<size_t>(rec->client_seat)]->root();
    if (!root) return;
    // The same place can be announced twice, by event and by settlement; removing the old badge
    // first keeps one per seat.
    root->removeChildByTag(BADGE_TAG);
    auto badge = eng::Sprite::create(badgePicture(rank.rank));
    const eng::Size s = root->getContentSize();
    // The middle of the seat: a root of 100 by 120 puts the badge at 50, 60.
    badge->setPosition({s.width / 2, s.height / 2});
    root->addChild(badge, 20, BADGE_TAG);
}

}  // namespace felt
