/*
 * Adds the tournament parts to a table: rank, blinds with a countdown to the next level, a speech
 * bubble and the settlement popup. initUI sets the label pointers that the handlers registered in
 * initListener write through, so it must run first. The bubble's talk and the blind countdown run
 * as tagged actions on their nodes, which lets a new one replace the old. The start countdown, the
 * blind warning and the table merge all go through showHeGuanTalk, where the latest call wins.
 */
#include "app/games/dz/mtt/DZMatchTableView.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/MyApp.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/mtt/DZMatchResultPopup.h"
#include "app/games/dz/mtt/DZMatchTableRoleView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace felt {

namespace {

eng::Scene* runningScene() { return eng::Director::getInstance().getRunningScene(); }

// One second per tick: each tick's text, then the bubble hides a second after the last one.
eng::ActionPtr talkTicks(eng::Node* bubble, eng::Label* label, std::vector<std::string> texts) {
    std::vector<eng::FiniteTimeActionPtr> steps;
    // Two steps for each text and one to hide the bubble: two texts give set, wait, set, wait,
    // hide.
    steps.reserve(texts.size() * 2 + 1);
    for (auto& text : texts) {
        steps.push_back(eng::CallFunc::create([label, text = std::move(text)] { label->setString(text); }));
        steps.push_back(eng::DelayTime::create(1));
    }
    steps.push_back(eng::CallFunc::create([bubble] { bubble->setVisible(false); }));
    return eng::Sequence::create(std::move(steps));
}

// The dots run 0, 1, 2, 3 and then start again at 0.
std::string readyText(size_t tick) {
    return DZCommonWords::get("GLOBAL_DZ_MATCH_READY") + std::string(tick % 4, '.');
}

// Types 0 and 1 have translated names; any other prize brings its own in otherName.
std::string prizeLabel(const DZMatchPrize& p) {
    if (p.priceType == 0) return DZCommonWords::get("GLOBAL_DZ_COMMON_GAME_MONEY");
    if (p.priceType == 1) return DZCommonWords::get("GLOBAL_DZ_COMMON_TAKEN_MONEY");
    return p.otherName;
}

}  // namespace

// 59 gives only seconds, while 125 gives a line break followed by 2 minutes and 5 seconds.
std::string DZMatchTableView::startCountdownText(int64_t seconds) {
    const std::string sec = DZCommonWords::get("GLOBAL_DZ_SECOND");
    if (seconds < 60) return std::to_string(seconds) + sec;
    return "\n" + std::to_string(seconds / 60) + DZCommonWords::get("GLOBAL_DZ_MINUTE") + std::to_string(seconds % 60) +
           sec;
}

void DZMatchTableView::initAllRole() {
    eng::Node& players = require<eng::Node>("Panel_players");
    // Seats count from 1 and t_role uses the same number as its index, so this loop leaves slot 0
    // alone.
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        auto& node = felt::require<eng::Node>(&players, "FileNode_player" + std::to_string(i), layoutName());
        // The flag is true for seats 1 up to and including SELF_CLIENT_SEAT, and false for those
        // after it.
        auto role = TableRoleView::create<DZMatchTableRoleView>(node.shared_from_this(), i < SELF_CLIENT_SEAT + 1);
        role->setVisible(false);
        t_role[static_cast<size_t>(i)] = std::move(role);
    }
}

void DZMatchTableView::initUI() {
    TableView::initUI();
    require("Sprite_matchInfoPanel").setVisible(true);
    rankNum = &require<eng::Label>("Text_rank_num");
    blindNum = &require<eng::Label>("Text_blind_num");
    upBlindTimeNum = &require<eng::Label>("Text_upBlindTime_num");
    matchName = &require<eng::Label>("Text_matchName");
    heguanTalkPanel = &require("Image_heguanTalk");
    heguanTalk = &require<eng::Label>("Text_heguanTalk");
    for (const char* name : {"Text_rank", "Text_rank_num", "Text_blind", "Text_blind_num", "Text_upBlindTime",
                             "Text_upBlindTime_num", "Text_matchName", "Text_heguanTalk"})
        setDefaultFont(&require(name));
    matchName->setVisible(true);
    heguanTalkPanel->setVisible(false);
    // matchName and blindNum show these facts for a tournament, so the ordinary table's labels are
    // hidden.
    tableName->setVisible(false);
    tableBlind->setVisible(false);
    auto& menu = require<eng::ui::Button>("Button_menu");
    menu.loadTextureNormal(BACK_ARROW);
    menu.loadTexturePressed(BACK_ARROW_PRESSED);
}

void DZMatchTableView::initListener() {
    listen(EVENT_MTT_UPDATE_MATCH_INFO_LIST, this, [this] { updateMatchInfo(); });
    listen(EVENT_MTT_NOTIFY_CUR_RANK, this, &DZMatchTableView::updateCurRank);
    listen(EVENT_MTT_NOTIFY_UP_BLIND, this, &DZMatchTableView::updateUpBlind);
    listen(EVENT_MTT_SETTLE_MATCH, this, [this](const DZMTTSettleData& d) { settleMatch(d); });
    listen(EVENT_MTT_NOTIFY_MATCH_EVENT, this, &DZMatchTableView::handleMatchEvent);
    listen(EVENT_MTT_NEED_COLLECT_USER_INFO, this, &DZMatchTableView::showContactView);
    TableView::initListener();
    // One delayed call, so that a player who sits down shortly before the start gets the countdown
    // without waiting for an event.
    scheduleOnce([this](float) { updateMatchInfo(); }, FIRST_INFO_DELAY, "DZMatchTableView:firstInfo");
}

void DZMatchTableView::updateTableData(const std::optional<TurnTimeData>& turn) {
    TableView::updateTableData(turn);
    updateMatchInfo();
}

// Runs on the list event, after the first delay and on every table update. Each run inside the
// window restarts the talk from the server clock, which corrects any drift of the one-second
// ticks.
void DZMatchTableView::updateMatchInfo() {
    if (const auto& info = model().getTableInfo()) matchName->setString(info->roomName);
    auto* mtt = Registry::shared().get<DZMTTModel>("DZMTTModel");
    const DZMatchInfo* match = mtt ? mtt->getMatchInfoByMatchID(model().getMatchID()) : nullptr;
    if (!match) return;
    const int64_t remaining = match->startTime - mtt->serverNow();
    // At 0 or below the start time has come, and beyond the window it is too early; either way a
    // talk already running is left alone.
    if (remaining <= 0 || remaining > START_TALK_WINDOW) return;
    showHeGuanTalk({remaining > READY_TALK ? Ten_Minute : Ten_Second, remaining, 0, 0});
}

// This also drops the hiding step at the end of the stopped sequence, so the caller must settle
// the bubble's visibility itself, as showHeGuanTalk does.
void DZMatchTableView::stopTalk() { heguanTalkPanel->stopActionByTag(TALK_ACTION_TAG); }

void DZMatchTableView::showHeGuanTalk(const HeGuanTalk& talk) {
    stopTalk();
    heguanTalkPanel->setVisible(true);
    eng::ActionPtr action;
    switch (talk.event) {
        case UpBlind:
        case Merge_Table: {
            heguanTalk->setString(talk.event == UpBlind
                                      ? DZCommonWords::format("GLOBAL_DZ_UP_BLIND", {std::to_string(talk.smallBlind),
                                                                                    std::to_string(talk.bigBlind)})
                                      : DZCommonWords::get("GLOBAL_DZ_MATCH_MERGE_TABLE"));
            // A local copy, so that the callback captures the node and not the view.
            eng::Node* bubble = heguanTalkPanel;
            action = eng::Sequence::create(eng::DelayTime::create(TALK_SHOWN),
                                           eng::CallFunc::create([bubble] { bubble->setVisible(false); }));
            break;
        }
        case Ten_Minute:
        case Ten_Second: {
            // The minute countdown hands over to the get-ready dots at ten seconds.
            std::vector<std::string> texts;
            // Both loops share v, so the second goes on where the first stopped. A Ten_Minute talk
            // from 12 gives countdown texts for 12 and 11, then ready texts for 10 down to 0: 13
            // texts, one a second.
            int64_t v = talk.value;
            if (talk.event == Ten_Minute)
                for (; v > READY_TALK; --v)
                    texts.push_back(
                        DZCommonWords::format("GLOBAL_DZ_MATCH_START_ENDTIME", {startCountdownText(v)}));
            for (size_t tick = 0; v >= 0; --v, ++tick) texts.push_back(readyText(tick));
            action = talkTicks(heguanTalkPanel, heguanTalk, std::move(texts));
            break;
        }
        // Any other event leaves here, before the still empty action would be used.
        default: heguanTalkPanel->setVisible(false); return;
    }
    // The tag is what stopTalk searches for; without it an old talk would run on beside the new
    // one.
    action->setTag(TALK_ACTION_TAG);
    heguanTalkPanel->runAction(action);
}

void DZMatchTableView::updateCurRank(const DZMTTCurRankData& rank) {
    rankNum->setString(std::to_string(rank.curRank) + "/" + std::to_string(rank.curPlayerNum));
}

void DZMatchTableView::updateUpBlind(const DZMTTUpBlindData& data) {
    // The small blind is taken as half the big one: 200 shows as "100/200".
    blindNum->setString(std::to_string(data.bigBlind / 2) + "/" + std::to_string(data.bigBlind));
    // Two countdowns left running would write to the same label in turn.
    upBlindTimeNum->stopActionByTag(UP_BLIND_ACTION_TAG);
    // The callback runs long after this function has returned and changes the count each time, so
    // the count lives in shared storage that the callback keeps alive.
    auto left = std::make_shared<int64_t>(data.limitTime);
    const int64_t next = data.nextBigBlind;
    auto tick = eng::CallFunc::create([this, left, next] {
        int64_t& t = *left;
        // Once "00:00" has shown, t drops to -1 and is set back to 0 on each later tick, so the
        // clock rests at zero. The warning needs t to equal UP_BLIND_WARNING, so it comes once per
        // countdown and not at all when limitTime starts below it.
        if (t < 0)
            t = 0;
        else if (t == UP_BLIND_WARNING)
            showHeGuanTalk({UpBlind, 0, next / 2, next});
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(t / 60), static_cast<long long>(t % 60));
        upBlindTimeNum->setString(buf);
        --t;
    });
    auto action = eng::RepeatForever::create(eng::Sequence::create(tick, eng::DelayTime::create(1)));
    action->setTag(UP_BLIND_ACTION_TAG);
    upBlindTimeNum->runAction(action);
}

void DZMatchTableView::settleMatch(const DZMTTSettleData& data) {
    std::vector<DZMatchResultPrize> prizes;
    for (const auto& p : data.rewards) prizes.push_back({prizeLabel(p), p.priceCnt});
    // canView is false, so the popup offers only the button that leaves the table. Empty rewards
    // still make a list, which the popup treats like none.
    if (auto* scene = runningScene()) scene->addChild(DZMatchResultPopup::create({data.rank, std::move(prizes), false}), 30);
}

void DZMatchTableView::handleMatchEvent(const DZMTTMatchNoticeData& notice) {
    if (notice.notice == DZMTTLogic::NOTICE_MATCH_START) {
        // Start notices for other matches are ignored. The banner hangs on the scene and not on
        // this view, so it is removed by its tag.
        if (notice.matchID == model().getMatchID())
            if (auto* scene = runningScene()) scene->removeChildByTag(BANNER_TAG);
    } else if (notice.notice == 2) {
        showHeGuanTalk({Merge_Table, 0, 0, 0});
    }
}

void DZMatchTableView::showContactView(const std::vector<std::string>& goods) {
    // One above the 30 used by settleMatch, so the contact form covers a result popup in the same
    // scene.
    if (auto* scene = runningScene()) scene->addChild(DZMTTContactUserView::create(goods), 31);
}

void DZMatchTableView::showBackButtonPanel() {
    const auto self = model().getSelfInfo();
    // Only a player in a state other than look or fold is asked to confirm; one who watches, has
    // folded or has no record leaves at once.
    if (self && self->state != PlayerState::look && self->state != PlayerState::fold) {
        DZPopupParams p;
        p.content = DZCommonWords::get("GLOBAL_DZ_MATCH_QUIT");
        p.btnData = {{DZCommonWords::get("GLOBAL_DZ_MATCH_BTN_QUIT"), {}, [this] { requestQuit(); }},
                     {DZCommonWords::get("GLOBAL_DZ_MATCH_BTN_CONTINUE"), {}, {}}};
        // Added to this view and not to the scene, because the quit callback uses this view.
        addChild(DZPopupLayer::create(std::move(p)), 20);
        return;
    }
    requestQuit();
}

// Every result code leads back to the tournament lobby.
void DZMatchTableView::quitTable(int64_t /*result*/) { leaveTo(VIEW_ROOT_DZ_MTT, DZMTTMainScene::NAME); }

}  // namespace felt
