/*
 * Draws the poker table from the shared table model and reacts to its events: deals, turns, bets,
 * settlement, sitting down, leaving and voice chat. onCreate binds the layout parts first and then
 * the listeners, because the handlers index the part arrays without checking that they are filled.
 * Handlers mostly read the model again rather than trust what is already drawn. Flying chips and
 * cards live on animationPanel, which clearTable empties between hands. Voice handling shares
 * isVoiceing, IsPlayVoice and playingQueue_, which keep recording and playback apart. Leaving goes
 * through leaveTo, which runs once per view.
 */
#include "app/games/dz/table/TableView.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/table/DZAddTakenChip.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/DZTablePlayerInfoView.h"
#include "app/games/dz/table/TableBackButtonPanel.h"
#include "app/games/dz/table/chat/ChatBubble.h"
#include "app/games/dz/table/chat/ChatPanelView.h"
#include "app/games/dz/table/chat/ChatVoiceText.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "packages/mvc/ViewRegistry.h"
#include "platform/YVTool.h"

namespace felt {

// World position, refreshed by getDealerPosition; it stays at zero until a table with the dealer
// sprite has been created.
eng::Vec2 GLOBALE_DZ_TABLE_DEALER_POSITION{};

namespace {

void playKey(std::string_view key) { DZSound::playEffect(DZSound::effectFile(key)); }

eng::EventDispatcher& events() { return eng::Director::getInstance().getEventDispatcher(); }

// The result is in world space, so a caller drawing inside another node must convert it to that
// node's space first.
eng::Vec2 worldCentre(const eng::Node& n) {
    const eng::Size s = n.getContentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

// Indexed by prop id minus one. showItemAnimationById checks the id only against
// TableAnimation::ITEM_NAMES, so both lists must keep the same length and order.
constexpr std::array<const char*, 5> ITEM_EFFECTS = {"CHAT_KISS", "CHAT_CHEERS", "CHAT_FLOWER", "CHAT_BOMB",
                                                     "CHAT_CHICKEN"};

// Null when nothing is registered under the name; onCreate puts an empty model in place, so the
// rest of the view never sees null.
std::shared_ptr<TableModel> tableModel() { return Registry::shared().getShared<TableModel>("DZTableModel"); }
std::shared_ptr<DZGameLogic> tableClient() { return Registry::shared().getShared<DZGameLogic>("DZGameLogic"); }

// Plays a loaded layout's timeline once from frame 0; `end` runs on its "animation_end".
void playOnce(const eng::LoadedLayout& l, std::function<void()> end) {
    // A layout without a timeline never reports an end, so the end step runs at once; otherwise
    // cleanup such as removing an item animation would not happen.
    if (!l.timeline) {
        if (end) end();
        return;
    }
    l.timeline->setFrameEventCallback([end = std::move(end)](const std::string& event, int) {
        if (event == "animation_end" && end) end();
    });
    l.timeline->gotoFrameAndPlay(0, false);
}

}  // namespace

void registerDZTableViews(ViewRegistry& views) {
    views.add<TableView>(VIEW_ROOT_DZ_TABLE, TableView::NAME, TableView::RESOURCE_FILENAME);
}

// Index 1 gives "hjths" and 4 gives "hl"; 0, 5 and beyond give an empty name, which the caller
// takes as no animation.
std::string TableView::cardTypeAnimationName(int64_t index) {
    static constexpr std::array<const char*, 4> NAMES = {"hjths", "ths", "st", "hl"};
    if (index < 1 || index > static_cast<int64_t>(NAMES.size())) return {};
    return NAMES[static_cast<size_t>(index - 1)];
}

// Joins neighbouring entries won by the same seat list, so a winner of several ponds is paid in
// one step. Entries {3} 100, {3} 50, {5} 70 become two groups: seat 3 with ponds 0 and 1 and money
// 150, seat 5 with pond 2 and money 70. Only neighbours join: another {3} after the {5} would open
// a third group.
std::vector<SettleGroup> TableView::settleGroups(const std::vector<SettleEntry>& entries) {
    std::vector<SettleGroup> groups;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (groups.empty() || groups.back().seat != e.seat) groups.push_back(SettleGroup{e.seat, {}, {}, 0});
        // The entry's place in the list is the zero-based pond number; flySettleChips adds one to
        // reach the pond's slot.
        groups.back().ponds.push_back(i);
        groups.back().pondMoney.push_back(e.money);
        groups.back().money += e.money;
    }
    return groups;
}

// Several groups share one fixed total, so four groups get a quarter of SETTLE_ALL_GROUPS each and
// the settlement does not grow with the number of ponds. Zero groups return early to keep the
// division away from zero.
float TableView::settleStepSeconds(size_t groups) {
    if (groups == 0) return 0;
    if (groups == 1) return SETTLE_ONE_GROUP;
    return SETTLE_ALL_GROUPS / static_cast<float>(groups);
}

TableView::TableView() = default;

TableView::~TableView() = default;

// Valid only from onCreate on, which sets the pointer before anything else runs.
TableModel& TableView::model() const { return *model_; }

// --- creation

void TableView::onCreate() {
    model_ = tableModel();
    if (!model_) {
        // Scenes without the table client (tests of other screens) still get a table to draw.
        model_ = std::make_shared<TableModel>();
        eng::log::warn("TableView: no \"DZTableModel\" in the registry; drawing an empty table");
    }
    // The parts must exist before the listeners, since handlers such as updateSeat dereference the
    // seat arrays directly.
    initUI();
    initListener();
    getDealerPosition();
}

// Looks up the layout parts and leaves the per-hand ones hidden until the model gives them
// something to show. Names are searched below their own panel, not from the scene root.
void TableView::initUI() {
    resourceNode_ = getResourceNode();
    auto sub = [this](const char* panel) -> eng::Node& { return require<eng::Node>(panel); };
    eng::Node& players = sub("Panel_players");
    eng::Node& playtable = sub("Panel_playtable");
    eng::Node& chouma = felt::require<eng::Node>(&playtable, "Panel_chouma", layoutName());
    eng::Node& dealers = sub("Panel_dealer");
    eng::Node& background = sub("Panel_background");

    initAllRole();
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        auto& btn = felt::require<eng::ui::Button>(&players, "Button_empty_" + std::to_string(i), layoutName());
        // The arrays are indexed by the number in the layout name, 1 to TABLE_SEATS, so slot 0
        // stays unused. Cards and ponds follow the same scheme.
        t_seat_btn[static_cast<size_t>(i)] = &btn;
        // The button passes on the client seat, counted from 1; onSitdownSeat turns it into the
        // zero-based seat for the buy-in dialog.
        felt::onClick(btn, [this, i] { onSitdownSeat(i); });
        t_bet[static_cast<size_t>(i)] = std::make_unique<DZPond>(
            felt::require<eng::Node>(&chouma, "FileNode_xiazhu" + std::to_string(i), layoutName()).shared_from_this(),
            false);
        t_bet[static_cast<size_t>(i)]->setVisible(false);
        auto& marker = felt::require<eng::Sprite>(&dealers, "Sprite_dealer" + std::to_string(i), layoutName());
        marker.setVisible(false);
        t_dealers[static_cast<size_t>(i)] = &marker;
    }
    for (int i = 1; i <= MAX_PUBLIC_CARDS; ++i) {
        auto& node = felt::require<eng::Node>(&playtable, "FileNode_public" + std::to_string(i), layoutName());
        t_card[static_cast<size_t>(i)] = DZPai::create(node);
        t_card[static_cast<size_t>(i)]->setVisible(false);
    }
    for (int i = 1; i <= MAX_PONDS; ++i) {
        t_pond[static_cast<size_t>(i)] = std::make_unique<DZPond>(
            felt::require<eng::Node>(&chouma, "FileNode_dichi" + std::to_string(i), layoutName()).shared_from_this(),
            true);
        t_pond[static_cast<size_t>(i)]->setVisible(false);
    }
    tableName = &felt::require<eng::Label>(&background, "Text_tableName", layoutName());
    tableBlind = &felt::require<eng::Label>(&background, "Text_tableBlind", layoutName());
    totalPond = &felt::require<eng::Label>(&background, "Text_zongdichi", layoutName());
    // Looked up below totalPond, which roundOver shows and clearTable hides.
    totalPondValue = &felt::require<eng::Label>(totalPond, "Text_zongdichinum", layoutName());
    totalPond->setVisible(false);

    tablePlayPanel = std::make_unique<TablePlayPanel>(require<eng::Node>("Panel_play").shared_from_this());
    tablePlayPanel->setVisible(false);

    onClick("Button_menu", [this] { showBackButtonPanel(); });
    onClick("Button_tps", [this] { showPaiTps(); });
    // A click on this panel asks an open menu to close. If the panel is not a widget, the table
    // just goes without that shortcut.
    if (auto* panel = find<eng::ui::Widget>("Panel_dealer")) felt::onClick(*panel, [this] { recycleBackButtonPanel(); });
    chatBtn = &require<eng::ui::Button>("Button_talk");
    // Raw touch events are needed instead of a click, because the same button opens the chat panel
    // on a tap and records while held.
    chatBtn->addTouchEventListener([this](eng::ui::Widget*, eng::ui::TouchEventType type) { chatBtnCall(type); });
    animationPanel = &require<eng::Node>("Panel_Animation");
    // The opener is static, shared by all seat views, so one call serves the whole table.
    TableRoleView::setPlayerCardOpener(openTablePlayerCard);
}

void TableView::initAllRole() {
    eng::Node& players = require<eng::Node>("Panel_players");
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        auto& node = felt::require<eng::Node>(&players, "FileNode_player" + std::to_string(i), layoutName());
        // The second argument is true for seats 1 to SELF_CLIENT_SEAT and false for those after
        // it; it also decides whether the view gets self_cards.
        auto role = TableRoleView::create(node.shared_from_this(), i < SELF_CLIENT_SEAT + 1);
        role->setVisible(false);
        t_role[static_cast<size_t>(i)] = std::move(role);
    }
}

// The listeners are registered with this view as their owner, which lets leaveTo drop them
// together with one call.
void TableView::initListener() {
    listen(EVENT_TABLE_UPDATE_TABLE_DATA, this, &TableView::updateTableData);
    listen(EVENT_TABLE_SITDOWN, this, &TableView::playerSitdown);
    listen(EVENT_TABLE_UPDATE_SEAT, this, &TableView::updateSeat);
    listen(EVENT_TABLE_SET_DEALER, this, &TableView::setDealer);
    listen(EVENT_TABLE_UPDATE_PLAYER_DATA, this, &TableView::updatePlayerData);
    listen(EVENT_TABLE_PLAYER_TURN, this, &TableView::playerTurn);
    // Lambdas stand where the handler's signature differs from the event's payload or where it has
    // further parameters.
    listen(EVENT_TABLE_PLAY_REP, this, [this](int64_t result) { playRep(result); });
    listen(EVENT_TABLE_DEAL_CARD, this, &TableView::dealCard);
    listen(EVENT_TABLE_OPEN_PUBLIC_CARD, this, [this](const OpenPublicCardData& data) { dealPublicCard(data); });
    listen(EVENT_TABLE_SHOW_CARD_TYPE, this, &TableView::showFinalCard);
    listen(EVENT_TABLE_SETTLE_POND, this, &TableView::settlePond);
    listen(EVENT_TABLE_ROUND_OVER, this, &TableView::roundOver);
    listen(EVENT_TABLE_QUIT_TABLE, this, [this](int64_t result) { quitTable(result); });
    listen(EVENT_TABLE_USE_PROP, this, &TableView::useProp);
    listen(EVENT_TABLE_ENTER_PLAY, this, &TableView::enterPlay);
    listen(EVENT_TABLE_ENTER_STAND_BY, this, &TableView::enterStandBy);
    listen(EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN, this, [this](bool shown) { handleChatButtonDisplay(shown); });
    listen(EVENT_TABLE_HIDE_OPERATE, this, &TableView::hideOperate);
    // Only the table id of the login answer matters here: it tells whether the player still has a
    // table after a reconnect.
    listen(EVENT_LOGIN_GAME_RESPONSE, this,
           [this](const LoginGameResponse& r) { reconnectLoginResponse(r.tableID); });
    listen(EVENT_COME_TO_FOREGROUND, this, &TableView::enterForeground);
    listen(EVENT_TABLE_PLAY_FOLD_ANIMATION, this, &TableView::playFoldAnimation);
    listen(EVENT_PLAY_FLIP_CARD_ANIMATION, this, &TableView::playFlipCardAnimation);
    listen(EVENT_TABLE_QUIT, this, &TableView::onBack);
    listen(EVENT_TABLE_USER_TALK, this, &TableView::ChatTalkCall);
    listen(EVENT_PLAY_VOICE, this, [this](const PlayVoiceData& d) { playVoice(d.voice, d.userID); });
    listen(EVENT_CHAT_UPLOAD, this, &TableView::voiceUpLoad);
    listen(EVENT_CHAT_VOICE_UPLOAD, this, &TableView::chatUpFileCall);
    listen(EVENT_CHAT_FINISH_END, this, &TableView::playNextVoice);
    // updateBackmusic raises this same event, so the view's own recordings and playbacks reach
    // checkVoice by this path too.
    listen(EVENT_CHAT_VOICE_STATUS_UPDATE, this, &TableView::checkVoice);
    // The protocol client fills the model right after entering, before the scene is on stage.
    events().resumeListenersForNode(this, true);
}

// --- the stage

void TableView::onEnter() {
    ViewBase::onEnter();
    eng::guard("TableView:onEnter", [this] {
        // Seats are drawn again on entering, because the model may have been filled between
        // creation and this moment.
        freshAllRole();
        // The entry is keyed by this view; onExit removes it with the same key.
        addBackKeyEntry(BackKeyEntry{NAME, this, [this] { onBack(); }});
        DZSound::playMusic(DZSound::musicFile("TABLE_BG_MUSIC"));
    });
}

void TableView::onExit() {
    eng::guard("TableView:onExit", [this] {
        // The own turn's warning loops until stopped; it must not follow the player off the table.
        stopTurnCountdowns();
        closePaiTps();
        // A recording or playback must not outlive its table (a refresh builds a new scene).
        clearVoiceForExitTable();
        // A recording or playback cut short above raises no end event, so checkVoice does not
        // resume the music; it has to be done here.
        DZSound::resumeMusic();
        removeBackKeyEntry(this);
    });
    ViewBase::onExit();
}

// Tolerates empty slots, so it can also run on a table whose seats were never built.
void TableView::stopTurnCountdowns() {
    for (int i = 1; i <= TABLE_SEATS; ++i)
        if (t_role[static_cast<size_t>(i)]) t_role[static_cast<size_t>(i)]->stopCD();
}

// --- drawing the model

void TableView::freshAllRole() {
    // Read once for all seats: the sit-down buttons show on empty seats only while the own player
    // is not seated.
    const bool seated = model().isSitdown();
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        const auto& rec = model().getPlayInfoByClientSeat(i);
        auto& role = *t_role[static_cast<size_t>(i)];
        // The record may be null here; the seat view gets it all the same, so that a seat emptied
        // in the model does not keep its old player.
        role.setUserInfo(rec);
        t_bet[static_cast<size_t>(i)]->setData(rec ? rec->bet : 0);
        t_seat_btn[static_cast<size_t>(i)]->setVisible((!rec || rec->isEmpty) && !seated);
        t_dealers[static_cast<size_t>(i)]->setVisible(i == model().getDealerSeat());
    }
    // Chat bubbles belong to a seat number, not to a player, so they are removed when the seats
    // may have changed hands.
    refAllBubble();
}

void TableView::updateTableData(const std::optional<TurnTimeData>& turn) {
    // Drops steps still waiting on the scene, such as card flips, a settlement or the delayed pond
    // amounts; they would draw the old state over this snapshot.
    stopAllActions();
    clearTable();
    const auto& cards = model().getPublicCard();
    // The number of new cards equals the number of cards, so the whole board is shown, with all
    // cards starting together.
    if (!cards.empty()) dealPublicCard({cards, static_cast<int64_t>(cards.size())}, true);
    int acting = -1;
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        const auto& rec = model().getPlayInfoByClientSeat(i);
        if (!rec || rec->isEmpty) continue;
        // Onlookers have no cards in play, and an empty hand means there is nothing to show yet.
        if (rec->state != PlayerState::look && !rec->handCard.empty())
            t_role[static_cast<size_t>(i)]->showDealCard(rec->handCard, false);
        // The first acting seat wins; acting stays -1 when nobody is to act, and the play panel is
        // given that value.
        if (rec->state == PlayerState::acting && acting < 0) acting = i;
    }
    tablePlayPanel->setOperateSeat(acting);
    if (const auto& info = model().getTableInfo()) {
        tableName->setString(info->roomName);
        // The small blind is not stored but taken as half the big one in whole numbers: 100 shows
        // 50 and 100, while 25 would show 12 and 25.
        tableBlind->setString(DZCommonWords::format(
            "GLOBAL_DZ_TABLE_BLIND", {std::to_string(info->bigBlind / 2), std::to_string(info->bigBlind)}));
    }
    const auto& ponds = model().getPonds();
    // The model counts ponds from 0 and the views from 1; ponds past MAX_PONDS have no view and
    // are left out.
    for (size_t i = 0; i < ponds.size() && i < MAX_PONDS; ++i) t_pond[i + 1]->setData(ponds[i]);
    // Starts with the time given in the snapshot instead of the default, so a player who joins or
    // reconnects in mid-turn sees that countdown. It must follow clearTable, which resets the
    // seats.
    if (turn && validSeat(turn->seat) && turn->time > 0)
        t_role[static_cast<size_t>(turn->seat)]->startCD(static_cast<float>(turn->time));
}

void TableView::playerSitdown(const SeatRecordPtr& info) {
    if (!info || !validSeat(info->client_seat)) return;
    const auto i = static_cast<size_t>(info->client_seat);
    t_role[i]->setUserInfo(info);
    t_role[i]->sitdown();
    t_bet[i]->setData(info->bet);
    // The button needs both conditions: the record marks the seat empty and the own player is not
    // seated.
    t_seat_btn[i]->setVisible(info->isEmpty && !model().isSitdown());
}

// A null record counts as an empty seat, just like one marked isEmpty.
void TableView::updateSeat(const UpdateSeatData& data) {
    if (!validSeat(data.seat)) return;
    const auto i = static_cast<size_t>(data.seat);
    t_role[i]->setUserInfo(data.info);
    const bool empty = !data.info || data.info->isEmpty;
    t_seat_btn[i]->setVisible(empty && !model().isSitdown());
    // The bubble of a player who left would otherwise hang over the empty seat.
    if (empty) refAllBubble(data.seat);
}

void TableView::setDealer() {
    // A hand that starts before the last settlement has run out ends that settlement here; its
    // delayed clear would wipe the new hand.
    stopActionByTag(SETTLEMENT_ACTION_TAG);
    // Must come before the loop below, because it hides the dealer markers the loop sets.
    clearTable();
    const int dealer = model().getDealerSeat();
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        t_dealers[static_cast<size_t>(i)]->setVisible(i == dealer);
        const auto& rec = model().getPlayInfoByClientSeat(i);
        auto& role = *t_role[static_cast<size_t>(i)];
        // The record's own seat must agree with the place it was found under; otherwise the seat
        // is hidden rather than drawn with a mismatched player.
        if (rec && !rec->isEmpty && rec->client_seat == i)
            role.setUserInfo(rec);
        else
            role.setVisible(false);
    }
    playKey("ROUND_START");
}

// Refreshes the seat and its bet only; the sit-down button is left alone because occupancy changes
// arrive through updateSeat and playerSitdown.
void TableView::updatePlayerData(const SeatRecordPtr& info) {
    if (!info || !validSeat(info->client_seat)) return;
    const auto i = static_cast<size_t>(info->client_seat);
    t_role[i]->setUserInfo(info);
    t_bet[i]->setData(info->bet);
}

void TableView::playerTurn(const PlayerTurnData& turn) {
    if (!validSeat(static_cast<int>(turn.seat))) return;
    // Walks all the seats so that exactly one countdown runs: the new player's starts and the
    // others stop, including that of the previous player.
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        auto& role = *t_role[static_cast<size_t>(i)];
        if (i == turn.seat)
            role.startCD();
        else
            role.stopCD();
    }
    const auto self = model().getSelfInfo();
    if (self && self->client_seat == turn.seat) playKey("MY_TURN");
    // A player who is out has no moves left, so the panel is hidden and not told whose turn it is.
    if (self && self->state == PlayerState::out) {
        tablePlayPanel->setVisible(false);
        return;
    }
    tablePlayPanel->setOperateSeat(static_cast<int>(turn.seat));
}

void TableView::playRep(int64_t result) {
    // Only result 1 closes the panel; after any other result it stays, and the player can choose
    // again.
    if (result == 1) hideOperate();
}

void TableView::hideOperate() { tablePlayPanel->setVisible(false); }

// Works out the spot afresh on each call and keeps it in the global. The point is the middle of
// the sprite's lower edge: a sprite 200 wide gives local (100, 0). Without the sprite the last
// known position is returned.
eng::Vec2 TableView::getDealerPosition() {
    if (auto* dealer = find<eng::Node>("Sprite_heguan")) {
        const eng::Size s = dealer->getContentSize();
        GLOBALE_DZ_TABLE_DEALER_POSITION = dealer->convertToWorldSpace({s.width / 2, 0});
    }
    return GLOBALE_DZ_TABLE_DEALER_POSITION;
}

void TableView::dealCard(const RoleTable& roles) {
    const eng::Vec2 from = getDealerPosition();
    int flights = 0;
    for (const auto& rec : roles) {
        // Cards fly only to players whose state is still no_action; an invalid seat is skipped
        // because it would index outside the arrays.
        if (!rec || rec->state != PlayerState::no_action || !validSeat(rec->client_seat)) continue;
        auto& role = *t_role[static_cast<size_t>(rec->client_seat)];
        for (size_t k = 0; k < 2; ++k) {
            const eng::Node* target = nullptr;
            // The own player's cards fly to the large open cards, those of others to the card
            // backs. A view without the k-th card gets no flight for it.
            if (role.isSelf() && role.self_cards.size() > k)
                target = role.self_cards[k]->root().get();
            else if (role.cards.size() > k)
                target = role.cards[k];
            if (!target) continue;
            ++flights;
            TableAnimation::dealCards(animationPanel, TableAnimation::DEAL_SECONDS, from, worldCentre(*target));
        }
    }
    // All flights start together and take as long, so one timer shows the cards when they land.
    auto show = [this] {
        // Reads the model when the timer fires, not the list that came with the event, so a player
        // who has gone to look or out during the flight gets no cards.
        for (int i = 1; i <= TABLE_SEATS; ++i) {
            const auto& rec = model().getPlayInfoByClientSeat(i);
            if (!rec || rec->isEmpty || rec->state == PlayerState::look || rec->state == PlayerState::out) continue;
            t_role[static_cast<size_t>(i)]->showDealCard(rec->handCard, true);
        }
    };
    // With nothing in the air there is nothing to wait for, so the cards appear at once.
    if (flights == 0) {
        show();
        return;
    }
    // The timer runs on animationPanel, so clearTable cancels it along with the flights and no
    // late cards appear on a cleared table.
    animationPanel->runAction(
        eng::Sequence::create(eng::DelayTime::create(TableAnimation::DEAL_SECONDS), eng::CallFunc::create(show)));
}

// The last data.num entries of data.card are the new ones and the earlier ones already lie on the
// table. With four cards and num 1, only index 3 is turned, in slot 4. notFlip merely makes the
// cards start together; the turn itself is the same.
void TableView::dealPublicCard(const OpenPublicCardData& data, bool notFlip) {
    const auto& cards = data.card;
    // The negative check has to precede the cast to size_t, which would turn -1 into a huge
    // number. A num above the card count would make the start index below wrap around.
    if (cards.size() > MAX_PUBLIC_CARDS || data.num < 0 || static_cast<size_t>(data.num) > cards.size()) {
        eng::log::warn("TableView:dealPublicCard: {} new of {} cards; ignored", data.num, cards.size());
        return;
    }
    const bool together = notFlip || data.num == MAX_PUBLIC_CARDS;
    std::vector<eng::FiniteTimeActionPtr> steps;
    for (size_t p = cards.size() - static_cast<size_t>(data.num); p < cards.size(); ++p) {
        DZPaiPtr card = t_card[p + 1];
        const int64_t code = cards[p];
        auto step = eng::CallFunc::create([card, code] {
            card->setVisible(true);
            // The callback raises the event for the own hand label, as a new public card can
            // change the best hand.
            card->turnToValue(code, true, TableAnimation::PUBLIC_CARD_FLIP_SECONDS,
                              [] { raise(EVENT_ROLE_SHOW_SELF_CARD_TYPE); });
            playKey("FLIP_PUBLIC");
        });
        // The pause goes between cards and not before the first: three cards give card, gap, card,
        // gap, card.
        if (!steps.empty() && !together) steps.push_back(eng::DelayTime::create(PUBLIC_CARD_GAP));
        steps.push_back(step);
    }
    // Zero new cards is valid input; no empty action is built for it.
    if (steps.empty()) return;
    if (together) {
        runAction(eng::Spawn::create(std::move(steps)));
        return;
    }
    runAction(eng::Sequence::create(std::move(steps)));
}

void TableView::showFinalCard(const SeatRecordPtr& info) {
    if (!info || !validSeat(info->client_seat)) return;
    t_role[static_cast<size_t>(info->client_seat)]->showFinalCard({info->handCard, info->cardType});
    playKey("ROUND_END");
}

// Ends a betting round: the seats are redrawn, the bets slide to the first pond, and the new pond
// amounts appear after a short delay. The ponds argument holds the amounts after the round, which
// replace the old ones instead of being added to them.
void TableView::roundOver(const std::vector<int64_t>& ponds) {
    for (int i = 1; i <= TABLE_SEATS; ++i)
        t_role[static_cast<size_t>(i)]->setUserInfo(model().getPlayInfoByClientSeat(i));
    const eng::Vec2 to = t_pond[1]->getMoneyPos();
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        auto& bet = *t_bet[static_cast<size_t>(i)];
        // The bet must be read before it is set to 0 below; seats without a bet send no chip.
        if (bet.getData() > 0) {
            auto chip = eng::Sprite::create(CHIP_PICTURE);
            // Both ends of the flight are world positions converted to the panel's space, because
            // the chip is a child of the panel.
            chip->setPosition(animationPanel->convertToNodeSpace(bet.getMoneyPos()));
            animationPanel->addChild(chip);
            chip->runAction(eng::Sequence::create(eng::MoveTo::create(BET_TO_POND, animationPanel->convertToNodeSpace(to)),
                                                  eng::FadeOut::create(CHIP_FADE), eng::RemoveSelf::create()));
            playKey("CHIPS_MOVE");
        }
        bet.setData(0);
        bet.setVisible(false);
    }
    // A copy, since the callback runs after the event's data may be gone, and cut to MAX_PONDS so
    // that i + 1 stays inside t_pond.
    const std::vector<int64_t> amounts(ponds.begin(), ponds.begin() + static_cast<long>(std::min<size_t>(ponds.size(), MAX_PONDS)));
    runAction(eng::Sequence::create(eng::DelayTime::create(POND_APPEAR_DELAY), eng::CallFunc::create([this, amounts] {
        int64_t sum = 0;
        for (size_t i = 0; i < amounts.size(); ++i) {
            auto& pond = *t_pond[i + 1];
            pond.setData(amounts[i]);
            // The total counts the positive amounts among the ponds shown: 300, 0 and 120 give
            // 420.
            if (amounts[i] > 0) sum += amounts[i];
            if (auto* root = pond.getRoot(); root && amounts[i] > 0) {
                // The pond starts transparent so that the fade-in does not begin with a flash of
                // the full picture.
                root->setOpacity(0);
                root->runAction(eng::FadeIn::create(POND_FADE_IN));
            }
        }
        totalPond->setVisible(true);
        totalPondValue->setString(std::to_string(sum));
    })));
    // Choices made for the finished betting round must not carry over into the next one.
    tablePlayPanel->reset();
    tablePlayPanel->setVisible(false);
    handleChatButtonDisplay(true);
}

// --- settlement

void TableView::settlePond(const std::vector<SettleEntry>& entries) {
    // No more moves are possible once the ponds are paid out.
    hideOperate();
    const auto groups = settleGroups(entries);
    if (groups.empty()) {
        // Nothing to pay out: the hand is over all the same.
        clearTable();
        return;
    }
    const float step = settleStepSeconds(groups.size());
    std::vector<eng::FiniteTimeActionPtr> steps;
    for (size_t g = 0; g < groups.size(); ++g) {
        // Only the first group gets the flag for hand pictures, greyed cards and the own win
        // picture; later groups just move their chips and money. The group is copied because the
        // steps run after this function has returned.
        steps.push_back(eng::CallFunc::create([this, group = groups[g], first = g == 0] { settleStep(group, first); }));
        // A pause follows the last group too, so its chips can be seen before the table is
        // cleared. With two groups the steps run at 0 and at half the total, and the clearing at
        // the full total.
        steps.push_back(eng::DelayTime::create(step));
    }
    steps.push_back(eng::CallFunc::create([this] { clearTable(); }));
    auto settlement = eng::Sequence::create(std::move(steps));
    // The tag lets setDealer stop a settlement that is still running when the next hand begins.
    settlement->setTag(SETTLEMENT_ACTION_TAG);
    runAction(settlement);
}

// The pond counts from 0 and the winner from 1. Neither is checked here: settleStep has already
// dropped ponds past MAX_PONDS and invalid seats. The money only decides the chip pictures and is
// not divided among winners here.
void TableView::flySettleChips(size_t pond, int winner, int64_t money) {
    auto& pile = *t_pond[pond + 1];
    const eng::Vec2 from = animationPanel->convertToNodeSpace(pile.getMoneyPos());
    const eng::Vec2 to = animationPanel->convertToNodeSpace(t_role[static_cast<size_t>(winner)]->getMoneyPos());
    const auto pictures = DZPond::pileUpChipsWhenSettle(money, SETTLE_CHIPS);
    for (size_t k = 0; k < pictures.size(); ++k) {
        auto chip = eng::Sprite::create(pictures[k]);
        chip->setPosition(from);
        animationPanel->addChild(chip);
        // The chips share start, goal and duration; the growing rate, 2.7, 2.9, 3.1 and so on,
        // gives each its own curve and so spreads them along the way.
        const float rate = 2.5f + 0.2f * static_cast<float>(k + 1);
        chip->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::EaseOut::create(eng::MoveTo::create(SETTLE_CHIP_FLIGHT, to), rate),
                               eng::FadeTo::create(SETTLE_CHIP_FLIGHT, 50)),
            eng::FadeOut::create(CHIP_FADE), eng::RemoveSelf::create()));
        playKey("CHIPS_MOVE");
    }
    // The pile is only hidden, not set to 0; clearTable resets its amount at the end.
    pile.setVisible(false);
}

void TableView::settleStep(const SettleGroup& group, bool first) {
    // Leaves out the unused slot 0, so only real public cards are passed on.
    std::vector<DZPaiPtr> publicCards(t_card.begin() + 1, t_card.end());
    for (size_t n = 0; n < group.ponds.size(); ++n) {
        const size_t pond = group.ponds[n];
        // The model may list more ponds than the table can draw; those have no pile to fly from.
        if (pond >= MAX_PONDS) continue;
        // Keeps winners who share a pond from each starting the big animation; it is cleared again
        // for the next pond.
        bool animated = false;
        for (int w : group.seat) {
            if (!validSeat(w)) continue;
            auto& role = *t_role[static_cast<size_t>(w)];
            flySettleChips(pond, w, group.pondMoney[n]);
            const auto rec = model().getPlayInfoByClientSeat(w);
            if (first && rec) {
                if (rec->cardType > 0) {
                    role.showWinCardTypebyCardType(rec->cardType);
                    // The limit of 4 matches the names in cardTypeAnimationName; weaker hands get
                    // just the picture at the seat.
                    if (rec->cardType <= 4 && !animated) {
                        animated = true;
                        playCardTypeAnimationByCardType(rec->cardType);
                    }
                }
                if (rec->choiceCard) {
                    setCardGrayExceptChoiceCardbyChoiceCardAndWinnerInfo(*rec->choiceCard, role.finalCard);
                    setCardGrayExceptChoiceCardbyChoiceCardAndWinnerInfo(*rec->choiceCard, publicCards);
                }
                if (rec->uid == G_User.id) showWinTps();
            }
            // The money is shown with the group's first pond only and as the group's sum: ponds of
            // 100 and 50 float up as one 150.
            if (n == 0) {
                // The callback is handed to the role itself, so a strong pointer could keep that
                // role alive through its own pending action.
                std::weak_ptr<TableRoleView> weak = t_role[static_cast<size_t>(w)];
                role.showSelfAddMoneyOrExp({group.money, 0}, 1, [weak] {
                    auto self = weak.lock();
                    if (!self || !self->userInfo() || self->userInfo()->winExp <= 0) return;
                    const int64_t exp = self->userInfo()->winExp;
                    // Cleared in the record before it is shown, so experience appears once even if
                    // the same player also wins in a later group.
                    self->userInfo()->winExp = 0;
                    self->showSelfAddMoneyOrExp({0, exp}, 2);
                });
            }
        }
    }
}

// Colours the cards outside the winning choice grey and sets the chosen ones to white, so repeated
// calls do not depend on the earlier colour. Cards are matched by realValue; null entries are
// skipped.
void TableView::setCardGrayExceptChoiceCardbyChoiceCardAndWinnerInfo(const std::vector<int64_t>& choiceCard,
                                                                   const std::vector<DZPaiPtr>& cards) {
    for (const auto& card : cards) {
        if (!card) continue;
        const bool chosen = std::find(choiceCard.begin(), choiceCard.end(), card->realValue()) != choiceCard.end();
        card->setColor(chosen ? DZPai::WHITE : DZPai::GREY);
    }
}

void TableView::playCardTypeAnimationByCardType(int64_t index) {
    const std::string name = cardTypeAnimationName(index);
    if (name.empty()) return;
    // An earlier animation and its fireworks are taken away first, so at most one of each is on
    // the panel.
    animationPanel->removeChildByTag(CARD_TYPE_ANIMATION_TAG);
    animationPanel->removeChildByTag(FIREWORKS_TAG);
    auto l = eng::LayoutLoader::getInstance().load("dz/dz_animation_" + name);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // Places the animation one card height above the middle of the screen: a 720 high window and a
    // card of 120 give y 480.
    const float raise = t_card[1]->root()->getContentSize().height;
    l.root->setPosition(animationPanel->convertToNodeSpace({win.width / 2, win.height / 2 + raise}));
    animationPanel->addChild(l.root, 0, CARD_TYPE_ANIMATION_TAG);
    playKey("CARD_WINNING_ANIMATION");
    // The end of the animation can come when the panel is already gone, so the callback holds it
    // weakly.
    std::weak_ptr<eng::Node> panel = animationPanel->shared_from_this();
    const eng::Vec2 at = l.root->getPosition();
    playOnce(l, [panel, at] {
        auto p = panel.lock();
        // Some fireworks are already burning, so a second end event adds no more.
        if (!p || p->getChildByTag(FIREWORKS_TAG)) return;
        auto fireworks = eng::LayoutLoader::getInstance().load(FIREWORKS_LAYOUT);
        fireworks.root->setPosition(at);
        p->addChild(fireworks.root, 0, FIREWORKS_TAG);
        playKey("CARD_SMOKE_ANIMATION");
        // This loops without an end of its own; it stops when clearTable removes the panel's
        // children or a new animation replaces it.
        if (fireworks.timeline) fireworks.timeline->gotoFrameAndPlay(0, true);
    });
}

void TableView::showWinTps() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto picture = eng::Sprite::create(WIN_PICTURE);
    // Added to the scene and not to animationPanel, so clearing the table does not cut it off. It
    // rises from half to 70 percent of the window height, 360 to 504 for a height of 720, and then
    // removes itself.
    picture->setPosition(convertToNodeSpace({win.width / 2, win.height / 2}));
    addChild(picture, 10, WIN_PICTURE_TAG);
    picture->runAction(eng::Sequence::create(
        eng::MoveTo::create(WIN_PICTURE_RISE, convertToNodeSpace({win.width / 2, win.height * 0.7f})),
        eng::RemoveSelf::create()));
    playKey("MY_WINNING");
}

// Returns the table to the state between hands. It is used before a new hand, before a full redraw
// and after a settlement, so it must also work on a table that is already clear. Names, seats and
// sit-down buttons stay with their own handlers.
void TableView::clearTable() {
    for (int i = 1; i <= MAX_PONDS; ++i) t_pond[static_cast<size_t>(i)]->setData(0);
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        t_role[static_cast<size_t>(i)]->resetData();
        t_bet[static_cast<size_t>(i)]->setData(0);
        t_dealers[static_cast<size_t>(i)]->setVisible(false);
    }
    for (int i = 1; i <= MAX_PUBLIC_CARDS; ++i) {
        t_card[static_cast<size_t>(i)]->setVisible(false);
        // Undoes the grey of the last settlement, or the next hand's cards would come up dimmed.
        t_card[static_cast<size_t>(i)]->setColor(DZPai::WHITE);
    }
    totalPond->setVisible(false);
    tablePlayPanel->setVisible(false);
    tablePlayPanel->reset();
    // Removing the children ends their flights, but the timer that shows dealt cards runs on the
    // panel itself and must be stopped separately.
    animationPanel->stopAllActions();
    animationPanel->removeAllChildren();
}

// --- sitting down and standing up

void TableView::onSitdownSeat(int clientSeat) {
    if (!validSeat(clientSeat)) return;
    const auto& info = model().getTableInfo();
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* player = common ? common->getPlayerInfo(G_User.id) : nullptr;
    // Without the table limits and the player's chips the buy-in cannot be judged, so the tap is
    // ignored apart from a log line.
    if (!info || !player || !player->gameInfo) {
        eng::log::info("TableView:onSitdownSeat {}: the player's chips are not known yet", clientSeat);
        return;
    }
    // Having exactly the minimum is enough; below it the player is offered the shop or may go on
    // watching.
    if (player->gameInfo->money < info->minTakeMoney) {
        DZPopupParams p;
        p.content = DZCommonWords::get("GLOBAL_DZ_TV_NOT_ENOUGH_MONEY");
        p.btnData = {{DZCommonWords::get("GLOBAL_DZ_ONLY_VIEW"), {}, {}},
                     {DZCommonWords::get("GLOBAL_DZ_BUY_CHIPS"), {}, [] {
                          raise(EVENT_DZ_COMMON_OPEN_SHOP_VIEW);
                      }}};
        addChild(DZPopupLayer::create(std::move(p)), 20);
        return;
    }
    // The dialog takes the seat counted from 0, so client seat 1 is passed as 0.
    addChild(DZAddTakenChip::create({clientSeat - 1, info->minTakeMoney, info->maxTakeMoney, info->defTakeMoney}), 20);
}

void TableView::enterPlay() {
    tableTurnAction();
    // tableTurnAction hides the bets, buttons and markers while the seats move; the redraw brings
    // back what belongs there once the glide is over.
    runAction(eng::Sequence::create(eng::DelayTime::create(SEAT_REDRAW_AFTER_GLIDE),
                                    eng::CallFunc::create([this] { freshAllRole(); })));
}

// Plays the change from the onlooker's view of the table to the seated player's. Each seat view
// jumps to the place its player had before and glides to its own place, so the players seem to
// move round.
void TableView::tableTurnAction() {
    std::array<eng::Vec2, TABLE_SEATS + 1> places{};
    // All places are noted before any view moves, since the last loop starts one view at the place
    // of another.
    for (int i = 1; i <= TABLE_SEATS; ++i) places[static_cast<size_t>(i)] = t_role[static_cast<size_t>(i)]->getPosition();
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        const auto i_ = static_cast<size_t>(i);
        t_role[i_]->setVisible(false);
        t_bet[i_]->setVisible(false);
        t_seat_btn[i_]->setVisible(false);
        t_dealers[i_]->setVisible(false);
    }
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        const auto& rec = model().getPlayInfoByClientSeat(i);
        if (!rec || rec->isEmpty) continue;
        // The record's seat counts from 0, and this treats seat + 1 as the client seat before the
        // turn. A player with seat 0 who is now at client seat 5 starts at place 1 and glides to
        // place 5.
        const int before = static_cast<int>(rec->seat) + 1;
        if (!validSeat(before)) continue;
        auto& root = *t_role[static_cast<size_t>(i)]->root();
        // A movement still running on the node would pull against the new one.
        root.stopAllActions();
        root.setPosition(places[static_cast<size_t>(before)]);
        t_role[static_cast<size_t>(i)]->setVisible(true);
        root.runAction(eng::EaseSineOut::create(eng::MoveTo::create(SEAT_GLIDE, places[static_cast<size_t>(i)])));
    }
}

void TableView::enterStandBy() {
    hideOperate();
    freshAllRole();
}

// --- leaving

void TableView::quitTable(int64_t /*result*/) { leaveTo(VIEW_ROOT_DZ_ROOM, "RoomListView"); }

// The single way out of the table. It silences the listeners first, then stops sounds and timers,
// empties the model and at last enters the other scene.
void TableView::leaveTo(const char* root, const char* scene) {
    // Several events can ask to leave, such as the quit answer and a login answer without a table;
    // only the first may switch scenes.
    if (quit_) return;
    quit_ = true;
    // Must precede the model's reset, so that events it causes are not drawn on a table being
    // left.
    events().removeListenersForNode(this, false);
    stopTurnCountdowns();
    model().clearChatInfo();
    model().clearChatVoiceInfo();
    model().quitTable();
    clearVoiceForExitTable();
    if (MyApp* app = getApp()) {
        // The root must be in the search list before enterScene looks the name up.
        app->addViewRootPath(root);
        app->enterScene(scene);
    }
}

// With a connection the server is asked and the scene changes when its answer arrives as
// EVENT_TABLE_QUIT_TABLE. Without one no answer can come, so the table is left at once.
void TableView::requestQuit() {
    auto game = Registry::shared().getShared<GameLogic>("GameLogic");
    auto client = tableClient();
    if (game && game->isConnect() && client) {
        client->requestQuitTable();
        return;
    }
    quitTable();
}

void TableView::onBack() {
    const auto self = model().getSelfInfo();
    // Only a player still in the hand is asked to confirm; onlookers, folded players and those
    // without a record leave directly.
    if (self && self->state != PlayerState::look && self->state != PlayerState::fold) {
        DZPopupParams p;
        p.content = DZCommonWords::get("GLOBAL_DZ_QUIT_PLAY");
        p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}},
                     {DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, [this] { requestQuit(); }}};
        addChild(DZPopupLayer::create(std::move(p)), 20);
        return;
    }
    requestQuit();
}

void TableView::showBackButtonPanel() {
    auto menu = TableBackButtonPanel::create();
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float h = menu->getRoot()->getContentSize().height;
    // Puts the menu in the top left corner: a node is placed by its lower edge, so the menu's
    // height is taken from the window's.
    menu->setPosition(convertToNodeSpace({0, win.height - h}));
    menu->setVisible(true);
    addChild(menu, 15);
}

void TableView::recycleBackButtonPanel() { raise(EVENT_TABLE_BACK_BUTTON_RECYCLING); }

void TableView::reconnectLoginResponse(std::optional<int64_t> tableID) {
    // No id or 0 means the player has no table any more; with any other id the view stays.
    if (!tableID || *tableID == 0) quitTable();
}

void TableView::enterForeground() {
    // While in the background the session may have lapsed. The login answer comes back through
    // reconnectLoginResponse, which decides whether the table is still ours.
    if (auto game = Registry::shared().getShared<GameLogic>("GameLogic")) game->requestLoginGame();
}

// --- the rest of the table

void TableView::handleChatButtonDisplay(bool shown) { chatBtn->setVisible(shown); }

void TableView::showPaiTps() {
    // The button works as a switch: a second press closes the picture.
    if (paiTps_) {
        closePaiTps();
        return;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto layer = eng::ui::Layout::create();
    layer->setContentSize(win);
    layer->setPosition(convertToNodeSpace({0, 0}));
    // The layer covers the window and swallows touches, so a tap anywhere closes the picture and
    // does not reach the table below.
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(true);
    auto picture = eng::Sprite::create(PAI_TPS_PICTURE);
    const eng::Size ps = picture->getContentSize();
    picture->setAnchorPoint({0, 1});
    // With the anchor at the top left, x = -width lies just outside the left edge, and the move by
    // one width ends flush at 0.
    picture->setPosition({-ps.width, win.height});
    picture->setName("Sprite_paiTps");
    layer->addChild(picture);
    picture->runAction(eng::MoveBy::create(PAI_TPS_IN, {ps.width, 0}));
    felt::onClick(*layer, [this] { closePaiTps(); });
    addChild(layer, 12, PAI_TPS_TAG);
    paiTps_ = layer;
}

void TableView::closePaiTps() {
    if (!paiTps_) return;
    // The member is emptied before the slide-out begins, so a second call during the slide does
    // nothing and a new picture can be opened.
    eng::NodePtr layer = std::move(paiTps_);
    paiTps_.reset();
    if (!layer->getParent()) return;
    auto* picture = layer->getChildByName("Sprite_paiTps");
    if (!picture) {
        layer->removeFromParent();
        return;
    }
    const float w = picture->getContentSize().width;
    // Closing during the slide-in must first stop that move, or both would shift the picture at
    // once.
    picture->stopAllActions();
    picture->runAction(eng::Sequence::create(eng::MoveBy::create(PAI_TPS_OUT, {-w, 0}),
                                             eng::CallFunc::create([weak = std::weak_ptr<eng::Node>(layer)] {
                                                 // The layer owns the picture and the picture its
                                                 // action, so a strong pointer here would form a
                                                 // ring.
                                                 if (auto l = weak.lock()) l->removeFromParent();
                                             })));
}

std::optional<eng::Vec2> TableView::getPlayerPos(int seat) {
    // Gives no position for a hidden seat, so callers draw neither bubbles nor items where no
    // player can be seen.
    if (!validSeat(seat) || !t_role[static_cast<size_t>(seat)]->isVisible()) return std::nullopt;
    return t_role[static_cast<size_t>(seat)]->getPlayerPos();
}

void TableView::useProp(const UsePropData& data) {
    const auto from = model().getRoleInfoByUid(data.oriID);
    const auto to = model().getRoleInfoByUid(data.dstID);
    if (!from || !to || !validSeat(from->client_seat) || !validSeat(to->client_seat)) return;
    // The callback arrives when the thrown item lands, and the scene may be gone by then; this is
    // touched only while the weak pointer still locks.
    std::weak_ptr<eng::Node> weak = shared_from_this();
    TableAnimation::playItemAnimationFromSelfToOther(
        *this, from->client_seat, to->client_seat, static_cast<int>(data.propId), [this, weak](int seat, int prop) {
            if (weak.lock()) showItemAnimationById(seat, prop);
        });
}

void TableView::showItemAnimationById(int clientSeat, int propId) {
    // Prop ids count from 1. They arrive in an event and are used as array indexes, so they are
    // checked here.
    if (!validSeat(clientSeat) || propId < 1 || propId > static_cast<int>(TableAnimation::ITEM_NAMES.size())) return;
    const auto at = getPlayerPos(clientSeat);
    if (!at) return;
    auto l = eng::LayoutLoader::getInstance().load(std::string("dz/dz_animation_") +
                                                   TableAnimation::ITEM_NAMES[static_cast<size_t>(propId - 1)]);
    l.root->setPosition(convertToNodeSpace(*at));
    addChild(l.root, 11, ITEM_ANIMATION_TAG);
    playKey(ITEM_EFFECTS[static_cast<size_t>(propId - 1)]);
    playOnce(l, [weak = std::weak_ptr<eng::Node>(l.root)] {
        if (auto n = weak.lock()) n->removeFromParent();
    });
}

void TableView::playFoldAnimation(const FoldAnimationData& data) {
    TableAnimation::foldCards(animationPanel, TableAnimation::FOLD_SECONDS, data.startPos, getDealerPosition());
}

void TableView::playFlipCardAnimation(const DZPaiFlipData& flip) {
    TableAnimation::playFlipCardAnimation(animationPanel, flip);
}

// --- talk at the table

void TableView::ChatTalkCall(const UserTalkData& talk) {
    // A message is handled as one kind only: voice comes before face and face before text. Voice
    // is dealt with ahead of the seat check, so a speaker without a seat is still heard.
    if (!talk.voice.empty()) {
        // A voice text is data from another client: one we cannot read is dropped whole.
        if (!ChatVoiceText::parse(talk.voice)) {
            eng::log::warn("TableView:ChatTalkCall: unreadable voice text from {}; dropped", talk.userID);
            return;
        }
        model().setChatInfoInsert({talk.userID, 4, talk.voice});
        // The message joins the end of the queue; playQueueHead starts it now only if nothing is
        // being recorded or played.
        model().setChatVoiceInsert({talk.voice, talk.userID, false});
        playQueueHead();
        return;
    }
    const auto rec = model().getRoleInfoByUid(talk.userID);
    if (!rec || rec->isEmpty || !validSeat(rec->client_seat)) return;
    // Faces are shown but not entered in the chat list, unlike text, which is kept as kind 3, and
    // voice as kind 4.
    if (talk.faceID != 0) {
        showButtleFace(talk, rec->client_seat);
        return;
    }
    if (talk.strTalk.empty()) return;
    showChatBubble(talk, rec->client_seat);
    model().setChatInfoInsert({talk.userID, 3, talk.strTalk});
}

void TableView::showButtleFace(const UserTalkData& talk, int clientSeat) {
    const auto at = getPlayerPos(clientSeat);
    if (!at) return;
    ChatBubble::create(this)->initshowFace(*at, talk.faceID, clientSeat);
}

void TableView::showChatBubble(const UserTalkData& talk, int clientSeat) {
    const auto at = getPlayerPos(clientSeat);
    if (!at) return;
    auto bubble = ChatBubble::create(this);
    // The two calls differ only in whose message it is; the own user's bubble is drawn by a
    // separate method.
    if (model().isSelfByUid(talk.userID))
        bubble->initContent(*at, talk.strTalk, clientSeat);
    else
        bubble->initOtherContent(*at, talk.strTalk, clientSeat);
}

void TableView::refAllBubble(std::optional<int> clientSeat) {
    // Bubbles carry the client seat as their tag on this node, so removal needs no list of them.
    // Without a seat all of them go.
    if (clientSeat) {
        if (validSeat(*clientSeat)) removeChildByTag(*clientSeat);
        return;
    }
    for (int i = 1; i <= TABLE_SEATS; ++i) removeChildByTag(i);
}

// --- playing voice messages: only ever the head of the model's queue, so each plays once, in order

void TableView::playQueueHead() {
    auto& queue = model().getChatVoiceInfo();
    // Goes round again only after dropping an unreadable head; a message that starts ends the
    // loop. Recording and playback both hold the queue back.
    while (!queue.empty() && !isVoiceing && !IsPlayVoice) {
        // With the voice setting off the messages wait, in order, for a later chance.
        if (!GLOBAL_VOICE_ENABLE()) return;
        // A copy, because starting playback raises events whose handlers may change the queue.
        const ChatVoiceEntry head = queue.front();
        if (startPlaying(head.voice_url, head._userID)) {
            // The playing message stays at the head of the queue until it finishes or is
            // interrupted; this flag records that it must be removed then.
            playingQueue_ = true;
            return;
        }
        queue.erase(queue.begin());
    }
}

// Returns false only for a text that cannot be parsed, before any sound or state has been touched.
bool TableView::startPlaying(const std::string& voice, int64_t userID) {
    const auto text = ChatVoiceText::parse(voice);
    if (!text) return false;
    updateBackmusic(2, false);
    IsPlayVoice = true;
    // The name the recording was made under, with the same extension: one file name end to end.
    platform::yvTool().playRecord(createTempFilePath(text->name).string(), voice);
    // A speaker without a seat has nowhere to show the mark; the message still plays.
    const auto rec = model().getRoleInfoByUid(userID);
    if (rec && !rec->isEmpty && validSeat(rec->client_seat))
        if (const auto at = getPlayerPos(rec->client_seat))
            ChatBubble::create(this)->showRoleVoiceTps(*at, rec->client_seat, text->seconds);
    return true;
}

// Plays a message the user picked, ahead of whatever is playing. It stays out of the queue, so
// playingQueue_ remains false and its end does not remove a waiting message.
void TableView::playVoice(const std::string& voice, int64_t userID) {
    if (!GLOBAL_VOICE_ENABLE() || isVoiceing) return;
    // Checked before the current playback is stopped, so an unreadable text does not interrupt it.
    if (!ChatVoiceText::parse(voice)) return;
    if (IsPlayVoice) {
        platform::yvTool().stopPlay();
        IsPlayVoice = false;
        // An interrupted queue message counts as heard; left in place, it would start again from
        // the beginning.
        if (playingQueue_) model().deletePlayOverVoice(1);
        playingQueue_ = false;
    }
    startPlaying(voice, userID);
}

void TableView::playNextVoice() {
    // A finish reported after another playback began belongs to the one before it.
    if (!IsPlayVoice || platform::yvTool().isPlaying()) return;
    // Has to be cleared before playQueueHead, whose loop does not run while a playback is marked
    // as active.
    IsPlayVoice = false;
    updateBackmusic(2, true);
    if (playingQueue_) model().deletePlayOverVoice(1);
    playingQueue_ = false;
    playQueueHead();
}

// Kind 1 is used for recording and 2 for playback. At a start the effects and music are silenced
// here; at an end the music comes back through checkVoice, which listens to the raised event.
void TableView::updateBackmusic(int kind, bool ended) {
    raise(EVENT_CHAT_VOICE_STATUS_UPDATE, VoiceStatusData{kind, ended});
    if (!ended) {
        DZSound::stopAllEffects();
        DZSound::pauseMusic();
    }
}

void TableView::checkVoice(const VoiceStatusData& status) {
    GLOBALE_IS_VOICE_IN_USE = !status.isVoiceEnd;
    if (status.isVoiceEnd) DZSound::resumeMusic();
}

// --- push-to-talk on the chat button

void TableView::chatBtnCall(eng::ui::TouchEventType type) {
    auto& scheduler = eng::Director::getInstance().getScheduler();
    switch (type) {
        case eng::ui::TouchEventType::BEGAN:
            isVoiceing = false;
            pressCancelled_ = false;
            // A timer left from an earlier press would otherwise start a recording during this
            // one.
            scheduler.unschedule(LONG_PRESS_KEY, this);
            scheduler.scheduleOnce([this](float) { longPressFired(); }, this, LONG_PRESS, false, LONG_PRESS_KEY);
            // Not a real timer id, just a mark that a long press is pending; LONG_PRESS_KEY is
            // what identifies the timer.
            schedulerID = 1;
            break;
        case eng::ui::TouchEventType::MOVED:
            onTuchMoveIsZome();
            break;
        case eng::ui::TouchEventType::ENDED:
            scheduler.unschedule(LONG_PRESS_KEY, this);
            schedulerID = 0;
            // Lifting the finger means one of three things: a running recording is sent, a press
            // that was not cancelled was a tap and opens the chat panel, and a cancelled press
            // does nothing.
            if (isVoiceing) {
                // This recording, and only this one, may send its upload.
                sendable_.insert(recordName_);
                finishRecord();
                removeChildByTag(ChatBubble::RECORD_TIP_TAG);
                // Messages that came in during the recording were held back and may play now.
                playQueueHead();
            } else if (!pressCancelled_) {
                showVoiceorPanel();
            }
            break;
        case eng::ui::TouchEventType::CANCELED:
            clearVoice();
            break;
    }
}

void TableView::longPressFired() {
    schedulerID = 0;
    if (pressCancelled_) return;
    // Set before the recorder starts, so that no playback can begin in between.
    isVoiceing = true;
    startRecordVoice();
    ChatBubble::create(this)->showVoiceTps();
}

void TableView::onTuchMoveIsZome() {
    // Sliding off the button cancels the press, whether it was still waiting or already recording.
    if (!chatBtn->hitTestVisible(chatBtn->getTouchMovePosition())) clearVoice();
}

std::filesystem::path TableView::createTempFilePath(const std::string& name) const {
    return writablePath() / (name + RECORD_EXTENSION);
}

void TableView::startRecordVoice() {
    if (IsPlayVoice) {
        // The player talks over the message: it is done, not played again.
        platform::yvTool().stopPlay();
        IsPlayVoice = false;
        if (playingQueue_) model().deletePlayOverVoice(1);
        playingQueue_ = false;
    }
    // Must follow the stop above, so that the flags of the old playback are settled before
    // recording is announced.
    updateBackmusic(1, false);
    const double wall =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // This name ties the steps together: it is the file's name, the recorder's id and, once
    // released for sending, the entry in sendable_ that the upload callbacks look up.
    recordName_ = platform::newRecordName(wall);
    platform::yvTool().startRecord(createTempFilePath(recordName_).string(), 0, recordName_);
}

void TableView::finishRecord() {
    // Cleared first, so the queue can go on as soon as the caller asks for it.
    isVoiceing = false;
    IsPlayVoice = false;
    platform::yvTool().stopRecord();
    updateBackmusic(1, true);
}

void TableView::clearVoice() {
    eng::Director::getInstance().getScheduler().unschedule(LONG_PRESS_KEY, this);
    schedulerID = 0;
    // Keeps the release that follows from being taken for a tap. The recording's name is not added
    // to sendable_, so voiceUpLoad ignores its file.
    pressCancelled_ = true;
    removeChildByTag(ChatBubble::RECORD_TIP_TAG);
    // Only a recording that ran reports its end: a cancelled tap must not clear the flag of a
    // message that is playing.
    if (!isVoiceing) return;
    finishRecord();
    isVoiceing = false;
    playQueueHead();
}

void TableView::showVoiceorPanel() {
    eng::Node* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    // Put on the running scene and not on this view; the panel works directly on this table's
    // model.
    scene->addChild(ChatPanelView::create(&model()));
    recycleBackButtonPanel();
}

void TableView::voiceUpLoad(const ChatUpLoadData& data) {
    const std::string name(ChatVoiceText::nameOfFileId(data.ext));
    if (!sendable_.contains(name)) return;  // cancelled, or not ours
    // A recording below 1 is too short to send, and its name is forgotten so that no later report
    // can use it.
    if (data.time < 1) {
        sendable_.erase(name);
        return;
    }
    // The name stays in sendable_ until the upload reports back, where it is checked a second
    // time.
    platform::yvTool().upLoadFile(data.path, data.ext);
}

void TableView::chatUpFileCall(const ChatVoiceUpLoadData& data) {
    const std::string name(ChatVoiceText::nameOfFileId(data.fileId));
    // Checks and takes back the permission in one step: a repeated report for the same file finds
    // nothing and cannot send the message twice.
    if (!sendable_.erase(name)) return;
    const std::string voice = ChatVoiceText::join(data.voice_url, data.fileId);
    // The joined text is parsed as a receiver would parse it, so nothing goes out that
    // ChatTalkCall would drop at the other end.
    if (data.result != 0 || data.voice_url.empty() || !ChatVoiceText::parse(voice)) {
        eng::log::warn("TableView:chatUpFileCall: upload of {} failed ({}); nothing sent", data.fileId, data.result);
        DZCommonView::showDefaultFloatBar(VOICE_SEND_FAILED);
        return;
    }
    if (auto client = tableClient()) {
        TalkRequest talk;
        talk.voice = voice;
        client->requestUseFaceOrTalk(talk);
    }
}

// Stops all voice activity without raising events or playing what still waits. leaveTo and onExit
// both call it on a normal departure, so a second run must do no harm.
void TableView::clearVoiceForExitTable() {
    if (schedulerID != 0 || eng::Director::getInstance().getScheduler().isScheduled(LONG_PRESS_KEY, this))
        eng::Director::getInstance().getScheduler().unschedule(LONG_PRESS_KEY, this);
    schedulerID = 0;
    auto& voice = platform::yvTool();
    voice.stopRecord();
    voice.stopPlay();
    DZSound::stopAllEffects();
    isVoiceing = IsPlayVoice = playingQueue_ = false;
    // An upload that finishes after leaving finds no name here and is not sent to the table.
    sendable_.clear();
    GLOBALE_IS_VOICE_IN_USE = false;
}

}  // namespace felt
