/*
 * Sends tournament requests over the GAME connection and turns the server's answers into model
 * updates and events. A request returns nothing to its caller: the answer arrives later in one of
 * the handlers registered by the constructor, which copies the protobuf message into plain
 * records, gives them to the model where there is something to keep, and raises an event for the
 * screens. Handlers with nothing to store pass the values on in the event alone. The start notice
 * also puts up a banner, and that works only if the tournament is already in the model.
 */
#include "app/games/dz/mtt/DZMTTLogic.h"

#include <climits>
#include <cmath>
#include <utility>

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

namespace {

DZMatchPrize prizeRecord(const MatchPriceData& p) { return {p.pricetype(), p.priceval(), p.strprice()}; }

// Keeps the message's order, and an empty list gives an empty vector. Reward tables and the final
// settlement both go through here, so prizes look the same in either event.
std::vector<DZMatchPrize> prizeList(const google::protobuf::RepeatedPtrField<MatchPriceData>& list) {
    std::vector<DZMatchPrize> out;
    out.reserve(size_t(list.size()));
    for (const auto& p : list) out.push_back(prizeRecord(p));
    return out;
}

// A tournament name goes inside the banner's markup: its own "<" or "&" must stay text.
std::string markupText(const std::string& text) {
    // Each source character is looked at once and the output is not scanned again. Replacing over
    // the whole string in several passes could escape the ampersand of an entity that was just
    // inserted.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Floors instead of truncating, so times before the epoch also round down: -0.5 becomes -1, not 0.
int64_t deviceSeconds() {
    double t = std::floor(eng::Director::getInstance().getClock().wallTime());
    // Casting a double that does not fit int64_t is undefined, and the limits sit just inside the
    // type's range of about 9.22e18. NaN fails both comparisons and so ends up as 0 too.
    return t > -9.2e18 && t < 9.2e18 ? static_cast<int64_t>(t) : 0;
}

}  // namespace

// Plain field copy shared by the single update and the list update, so a record is the same
// whichever message brought it. A field the server left unset arrives as its protobuf default.
DZMatchInfo decodeMatchInfo(const UpdataMatchInfoServerMsg& msg) {
    DZMatchInfo r;
    r.matchID = msg.matchid();
    r.name = msg.name();
    r.icon = msg.iconid();
    r.level = msg.level();
    r.defaultChip = msg.defchip();
    r.rebuyTimes = msg.rebuytimes();
    r.addonTimes = msg.addontimes();
    r.minPlayerCnt = msg.minplayernum();
    r.maxPlayerCnt = msg.maxplayernum();
    r.curPlayerCnt = msg.curplayernum();
    r.state = msg.state();
    r.startTime = msg.starttime();
    r.startSignTime = msg.enroltime();
    r.moneyType = msg.moneytype();
    r.money = msg.money();
    r.notice = msg.notice();
    return r;
}

// The clock has to be chosen before the client is built, because the client's constructor hands it
// on to the model. The choice is made once: a DZCommonModel or DZGameLogic registered after this
// call is not picked up.
void createDZMTTLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZMTTLogic");
    if (!nets) return;
    std::function<int64_t()> serverNow;
    if (auto common = registry.getShared<DZCommonModel>("DZCommonModel")) {
        // The weak pointer keeps the clock from prolonging the common model's life. Each call
        // checks again, so once that model is gone the times come from the device clock.
        serverNow = [weak = std::weak_ptr<DZCommonModel>(common)] {
            auto c = weak.lock();
            return c ? c->getCurSvrTime() : deviceSeconds();
        };
    } else {
        eng::log::warn("DZMTTLogic: no \"DZCommonModel\"; tournament times are read on the device clock");
        serverNow = deviceSeconds;
    }
    // The registry keeps the connections for the whole run, so the reference stays good.
    auto logic = std::make_shared<DZMTTLogic>(*nets, std::move(serverNow));
    registry.set("DZMTTLogic", logic);
    if (auto table = registry.getShared<DZGameLogic>("DZGameLogic"))
        table->setQueryMatchInfoList([weak = std::weak_ptr<DZMTTLogic>(logic)] {
            // Weak for the same reason: the table client's callback neither keeps this client
            // alive nor calls it after it is destroyed.
            if (auto l = weak.lock()) l->queryMatchInfoList();
        });
}

// Holds center by reference, so the notify center must outlive this object.
DZMTTLogic::DZMTTLogic(NetNotifyCenter& center, std::function<int64_t()> serverNow)
    : center_(center), serverNow_(std::move(serverNow)) {
    // A new reply needs its own line here as well as a handler. When attaching fails, the model
    // below is still created and registered, so screens find an empty model and not a missing one.
    if (listeners_.attachGame(center, "DZMTTLogic")) {
        listeners_.on(this, &DZMTTLogic::updateMatchInfo);
        listeners_.on(this, &DZMTTLogic::updateMatchInfoList);
        listeners_.on(this, &DZMTTLogic::updateMatchUpBlind);
        listeners_.on(this, &DZMTTLogic::updateMatchReward);
        listeners_.on(this, &DZMTTLogic::updatePlayerCnt);
        listeners_.on(this, &DZMTTLogic::signUpMatchResponse);
        listeners_.on(this, &DZMTTLogic::enterMatchResponse);
        listeners_.on(this, &DZMTTLogic::viewMatchResponse);
        listeners_.on(this, &DZMTTLogic::settleMatch);
        listeners_.on(this, &DZMTTLogic::needCollectUserInfo);
        listeners_.on(this, &DZMTTLogic::notifyMatchEvent);
        listeners_.on(this, &DZMTTLogic::notifyUpBlind);
        listeners_.on(this, &DZMTTLogic::notifyCurRank);
        listeners_.on(this, &DZMTTLogic::signOutMatchResponse);
        listeners_.on(this, &DZMTTLogic::updateMatchRank);
    }
    // The handlers use model_ without a null check, so no message may be delivered before this
    // line has run.
    model_ = std::make_shared<DZMTTModel>(serverNow_);
    // The screens look the model up in the shared registry, so it is registered there, whichever
    // registry the factory was given for the client itself.
    Registry::shared().set("DZMTTModel", model_);
}

// Destroying the members drops alive_, which turns the enter button of a banner that is still
// showing into a no-op.
DZMTTLogic::~DZMTTLogic() = default;

// --- requests

namespace {
// Serves each request that carries nothing but a match id. A message type without set_nmatchid
// fails to compile here.
template <class Msg>
Msg withMatchID(int64_t matchID) {
    Msg m;
    m.set_nmatchid(matchID);
    return m;
}
}  // namespace

void DZMTTLogic::queryMatchInfo(int64_t matchID) {
    eng::log::info("DZMTTLogic:queryMatchInfo nMatchID={}", matchID);
    center_.send(GAME, withMatchID<QueryMatchInfoClientMsg>(matchID));
}

// The list has no request message of its own: it is the single query with id 0, so the log shows
// both lines.
void DZMTTLogic::queryMatchInfoList() {
    eng::log::info("DZMTTLogic:queryMatchInfoList");
    queryMatchInfo(0);
}

void DZMTTLogic::queryUpBlindInfo(int64_t matchID) {
    eng::log::info("DZMTTLogic:queryUpBlindInfo nMatchID={}", matchID);
    center_.send(GAME, withMatchID<QueryMatchUpBlindClientMsg>(matchID));
}

void DZMTTLogic::queryMatchRewardInfo(int64_t matchID) {
    eng::log::info("DZMTTLogic:queryMatchRewardInfo nMatchID={}", matchID);
    center_.send(GAME, withMatchID<QueryMatchPriceClientMsg>(matchID));
}

void DZMTTLogic::queryPlayerCnt(int64_t matchID) {
    eng::log::info("DZMTTLogic:queryPlayerCnt nMatchID={}", matchID);
    center_.send(GAME, withMatchID<QueryMatchPlayerNumClientMsg>(matchID));
}

// As with the list, this is the per-match query with id 0. The lobby repeats it on a timer.
void DZMTTLogic::queryAllPlayerCnt() {
    eng::log::info("DZMTTLogic:queryAllPlayerCnt");
    queryPlayerCnt(0);
}

// Sending changes nothing locally. The model counts the player as signed up only when
// signUpMatchResponse sees result 1.
void DZMTTLogic::requestSignMatch(int64_t matchID) {
    eng::log::info("DZMTTLogic:requestSignMatch nMatchID={}", matchID);
    center_.send(GAME, withMatchID<EnrollMatchClientMsg>(matchID));
}

void DZMTTLogic::requestEnterMatch(int64_t matchID) {
    eng::log::info("DZMTTLogic:requestEnterMatch nMatchID={}", matchID);
    center_.send(GAME, withMatchID<EnterMatchClientMsg>(matchID));
}

void DZMTTLogic::requestViewMatch(int64_t matchID) {
    eng::log::info("DZMTTLogic:requestViewMatch nMatchID={}", matchID);
    center_.send(GAME, withMatchID<ViewMatchClientMsg>(matchID));
}

// Here too the model waits for the answer: signOutMatchResponse changes it, not this call.
void DZMTTLogic::requestSignOutMatch(int64_t matchID) {
    eng::log::info("DZMTTLogic:requestSignOutMatch nMatchID={}", matchID);
    center_.send(GAME, withMatchID<CancelEnrollMatchClientMsg>(matchID));
}

void DZMTTLogic::queryMatchRank(int64_t matchID) {
    eng::log::info("DZMTTLogic:queryMatchRank nMatchID={}", matchID);
    center_.send(GAME, withMatchID<QueryRealTimeTopClientMsg>(matchID));
}

// Carries no match id, so it fills its message directly instead of using withMatchID.
void DZMTTLogic::postCollectUserInfo(const DZMTTUserInfo& info) {
    PlayerAdditionalInfoClientMsg msg;
    msg.set_qq(info.QQ);
    msg.set_email(info.email);
    msg.set_phonenum(info.phonenum);
    // Contact details stay out of the log.
    eng::log::info("DZMTTLogic:postCollectUserInfo QQ=*** email=*** phonenum=***");
    center_.send(GAME, msg);
}

// --- replies

void DZMTTLogic::updateMatchInfo(const UpdataMatchInfoServerMsg& msg) {
    DZMatchInfo info = decodeMatchInfo(msg);
    eng::log::info("DZMTTLogic:updateMatchInfo MatchID={} state={} CurPlayerNum={}", info.matchID, info.state,
                   info.curPlayerCnt);
    model_->updateMatchInfo(info);
    // The event carries only the id; listeners fetch the record from the model, which is why the
    // update comes first.
    raise(EVENT_MTT_UPDATE_MATCH_INFO, info.matchID);
}

// The whole list is decoded before the model is touched, so the model takes it in one call. The
// size is logged before the move, while the vector still holds the records.
void DZMTTLogic::updateMatchInfoList(const UpdataAllMatchInfoServerMsg& msg) {
    std::vector<DZMatchInfo> list;
    list.reserve(size_t(msg.allmatch_size()));
    for (const auto& m : msg.allmatch()) list.push_back(decodeMatchInfo(m));
    eng::log::info("DZMTTLogic:updateMatchInfoList {} matches", list.size());
    model_->updateMatchInfoList(std::move(list));
    raise(EVENT_MTT_UPDATE_MATCH_INFO_LIST);
}

void DZMTTLogic::updateMatchUpBlind(const UpdataMatchUpBlindServerMsg& msg) {
    eng::log::info("DZMTTLogic:updateMatchUpBlind Result={} nMatchID={} {} levels", msg.result(), msg.nmatchid(),
                   msg.data_size());
    // Only 0 counts as failure here, while updatePlayerCnt accepts nothing but 1: a result of 2
    // would pass here and be dropped there. On failure the model is not called and no event is
    // raised.
    if (msg.result() == 0) {
        eng::log::warn("DZMTTLogic:updateMatchUpBlind failure");
        return;
    }
    // Starts with no levels, so a successful message without data still reaches the model, as an
    // empty list.
    DZMatchUpBlindUpdate update{msg.nmatchid(), {}};
    update.upBlindData.reserve(size_t(msg.data_size()));
    for (const auto& d : msg.data())
        update.upBlindData.push_back({d.level(), d.minblind(), d.maxblind(), d.frontpet(), d.minute()});
    // update is moved away here, so the event below takes the id from msg.
    model_->updateMatchUpBlind(std::move(update));
    raise(EVENT_MTT_UPDATE_MATCH_UP_BLIND, msg.nmatchid());
}

void DZMTTLogic::updateMatchReward(const UpdataMatchPriceServerMsg& msg) {
    eng::log::info("DZMTTLogic:updateMatchReward Result={} nMatchID={} {} places", msg.result(), msg.nmatchid(),
                   msg.data_size());
    // Same rule as for the blind levels: 0 stops before the model and the event.
    if (msg.result() == 0) {
        eng::log::warn("DZMTTLogic:updateMatchReward failure");
        return;
    }
    DZMatchRewardUpdate update{msg.nmatchid(), {}};
    update.rewardData.reserve(size_t(msg.data_size()));
    // Each entry keeps its own prize list, because one place can win several prizes. rank and
    // rankrange are passed on as received.
    for (const auto& d : msg.data()) update.rewardData.push_back({d.rank(), d.rankrange(), prizeList(d.price())});
    model_->updateMatchReward(std::move(update));
    raise(EVENT_MTT_UPDATE_MATCH_REWARD, msg.nmatchid());
}

void DZMTTLogic::updatePlayerCnt(const UpdataMatchPlayerNumServerMsg& msg) {
    eng::log::info("DZMTTLogic:updatePlayerCnt Result={} {} counts", msg.result(), msg.data_size());
    // Any result but 1 ends here without an event, so screens go on showing the counts they have.
    if (msg.result() != 1) return;
    std::vector<DZMatchPlayerCnt> counts;
    counts.reserve(size_t(msg.data_size()));
    for (const auto& d : msg.data()) counts.push_back({d.nmatchid(), d.nplayernum()});
    model_->updatePlayerCnt(counts);
    // No match id goes along, since one message can bring counts for several tournaments;
    // listeners reread the ones they show.
    raise(EVENT_MTT_UPDATE_PLAYER_CNT);
}

void DZMTTLogic::signUpMatchResponse(const EnrollMatchResultServerMsg& msg) {
    eng::log::info("DZMTTLogic:signUpMatchResponse Result={} nMatchID={}", msg.result(), msg.nmatchid());
    // Only a confirmed sign-up changes the model, but the event below is raised for each result,
    // so screens can tell the player why it was refused.
    if (msg.result() == 1) model_->playerSignIn(msg.nmatchid());
    raise(EVENT_MTT_SIGN_IN_RESPONSE, DZMTTResultData{msg.result(), msg.nmatchid()});
}

void DZMTTLogic::enterMatchResponse(const EnterMatchResultServerMsg& msg) {
    eng::log::info("DZMTTLogic:enterMatchResponse Result={} nMatchID={}", msg.result(), msg.nmatchid());
    // A refused entry is only logged. Listeners may therefore take the event itself as admission,
    // and the lobby switches scenes without looking at the result.
    if (msg.result() != 1) return;
    raise(EVENT_MTT_ENTER_MATCH_RESPONSE, DZMTTResultData{msg.result(), msg.nmatchid()});
}

void DZMTTLogic::viewMatchResponse(const ViewMatchResultServerMsg& msg) {
    eng::log::info("DZMTTLogic:viewMatchResponse Result={} nMatchID={}", msg.result(), msg.nmatchid());
    raise(EVENT_MTT_VIEW_MATCH_RESPONSE, DZMTTResultData{msg.result(), msg.nmatchid()});
}

// Nothing is kept in the model: the rank and prizes exist only in this event's payload, so a
// screen that needs them must be listening when it is raised.
void DZMTTLogic::settleMatch(const SettlementMatchServerMsg& msg) {
    eng::log::info("DZMTTLogic:settleMatch Rank={} {} prizes", msg.rank(), msg.price_size());
    raise(EVENT_MTT_SETTLE_MATCH, DZMTTSettleData{msg.rank(), prizeList(msg.price())});
}

void DZMTTLogic::needCollectUserInfo(const NeedPlayerAdditionalInfoServerMsg& msg) {
    eng::log::info("DZMTTLogic:needCollectUserInfo {} details asked", msg.name_size());
    // The iterators do not convert to std::string, so the braces select the range constructor and
    // not a list of two elements.
    raise(EVENT_MTT_NEED_COLLECT_USER_INFO, std::vector<std::string>{msg.name().begin(), msg.name().end()});
}

void DZMTTLogic::notifyMatchEvent(const MatchNoticeServerMsg& msg) {
    eng::log::info("DZMTTLogic:notifyMatchEvent noticeindex={} nMatchID={} time={}", msg.noticeindex(),
                   msg.nmatchid(), msg.time());
    // A banner that cannot be built is reported, and the table still hears the notice.
    if (msg.noticeindex() == NOTICE_MATCH_START) eng::guard([&] { showStartBanner(msg.nmatchid(), msg.time()); });
    // After the banner, so a match table of this tournament can take it down again.
    raise(EVENT_MTT_NOTIFY_MATCH_EVENT, DZMTTMatchNoticeData{msg.noticeindex(), msg.nmatchid(), msg.time()});
}

void DZMTTLogic::showStartBanner(int64_t matchID, int64_t startTime) {
    // Used only within this call. The button below captures the match id instead, so it does not
    // depend on the record staying in place.
    const DZMatchInfo* match = model_->getMatchInfoByMatchID(matchID);
    if (!match) {
        eng::log::info("DZMTTLogic:notifyMatchEvent match {} not listed; no banner", matchID);
        return;
    }
    int64_t countdown = 0;
    // Rejects a difference that overflows int64_t or does not fit the button's int. With a start
    // at 1000 and the server clock at 940 the countdown is 60; at 1010 it is -10, which passes
    // this test and is shown as 0 below.
    if (__builtin_sub_overflow(startTime, serverNow_(), &countdown) || countdown > INT_MAX) {
        eng::log::warn("DZMTTLogic:notifyMatchEvent start time {} of match {} is out of reach; no banner", startTime,
                       matchID);
        return;
    }
    // Only the name is escaped; the font tag around it has to stay markup for the colour to work.
    std::string text = DZCommonWords::format(
        "GLOBAL_DZ_MATCH_ENTER_TIPS", {"<font color=\"#ff0000\">" + markupText(match->name) + "</font>"});
    // The first button has no action and carries the countdown. The second one sends the enter
    // request and has no countdown.
    std::vector<DZBannerButton> buttons;
    // A start already passed: the ignore button shows its name alone and waits for a tap.
    buttons.push_back({DZCommonWords::get("GLOBAL_DZ_MATCH_BTN_IGNORE"), {}, countdown > 0 ? int(countdown) : 0});
    buttons.push_back({DZCommonWords::get("GLOBAL_DZ_MATCH_BTN_IMMEDIATE_ENTER"),
                       [this, alive = std::weak_ptr<int>(alive_), matchID] {
                           // The lock only answers whether the client still exists. It is tested
                           // before this is used, so a late tap does nothing.
                           if (alive.lock()) requestEnterMatch(matchID);
                       },
                       0});
    DZCommonView::showBanner(text, std::move(buttons));
}

// A pure relay: the front pet is logged but is not part of the payload.
void DZMTTLogic::notifyUpBlind(const UpBlindServerMsg& msg) {
    eng::log::info("DZMTTLogic:notifyUpBlind BigBlind={} NextBigBlind={} FrontPet={} time={}", msg.bigblind(),
                   msg.nextbigblind(), msg.frontpet(), msg.time());
    raise(EVENT_MTT_NOTIFY_UP_BLIND, DZMTTUpBlindData{msg.bigblind(), msg.nextbigblind(), msg.time()});
}

void DZMTTLogic::notifyCurRank(const UpdataRealTimeRankServerMsg& msg) {
    eng::log::info("DZMTTLogic:notifyCurRank curRank={} curPlayerNum={}", msg.currank(), msg.curplayernum());
    raise(EVENT_MTT_NOTIFY_CUR_RANK, DZMTTCurRankData{msg.currank(), msg.curplayernum()});
}

void DZMTTLogic::signOutMatchResponse(const CancelEnrollMatchResultServerMsg& msg) {
    eng::log::info("DZMTTLogic:signOutMatchResponse Result={} nMatchID={}", msg.result(), msg.nmatchid());
    // Mirrors the sign-up: the model changes on result 1 only, while listeners hear of each
    // result.
    if (msg.result() == 1) model_->playerSignOut(msg.nmatchid());
    raise(EVENT_MTT_SIGN_OUT_RESPONSE, DZMTTResultData{msg.result(), msg.nmatchid()});
}

// An incoming message in spite of the ClientMsg in its type name. It has no result check, so even
// an empty ranking goes to the model and raises the event.
void DZMTTLogic::updateMatchRank(const UpdataRealTimeTopClientMsg& msg) {
    eng::log::info("DZMTTLogic:updateMatchRank nMatchID={} {} entries", msg.nmatchid(), msg.topdata_size());
    DZMatchRankUpdate update{msg.nmatchid(), {}};
    update.rankList.reserve(size_t(msg.topdata_size()));
    for (const auto& t : msg.topdata()) update.rankList.push_back({t.nrank(), t.nick(), t.money()});
    model_->updateMatchRank(std::move(update));
    raise(EVENT_MTT_UPDATE_MATCH_RANK);
}

}  // namespace felt
