/*
 * Turns numbered game messages into model updates and events, and sends the player's requests the
 * other way. Incoming data is written to the model first and announced afterwards, so a listener
 * that re-reads the model finds the new values. Two scheduler callbacks run beside the messages:
 * one checks each frame whether a marquee notice is due, the other keeps asking the server for its
 * clock. Personal notices skip the model and become dialog requests that another layer shows.
 */
#include "app/games/dz/hall/DZCommonLogic.h"

#include <cmath>

#include "app/common/Events.h"
#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

namespace {
// Names the repeating timer to the scheduler; the destructor needs no key because it removes
// everything scheduled for this object.
constexpr const char* HEARTBEAT_KEY = "DZCommonLogic_heartbeat";

}  // namespace

// A missing connection is not fatal: the service and its model are still registered, and the
// timers and the sound settings source still get installed. Only the message handlers are left
// out.
std::shared_ptr<DZCommonLogic> DZCommonLogic::create(Registry& registry) {
    std::shared_ptr<NetManager> game;
    if (auto* center = registry.get<NetNotifyCenter>("NetNotifyCenter")) game = center->getNetByName(GAME);
    if (!game) eng::log::warn("DZCommonLogic:create no game connection; listening to nothing");
    auto logic = std::make_shared<DZCommonLogic>(game);
    registry.set("DZCommonLogic", logic);
    registry.set("DZCommonModel", logic->model_);
    return logic;
}

// install() runs in the body because its callbacks use model_, which must exist by then.
DZCommonLogic::DZCommonLogic(std::shared_ptr<NetManager> game, Sender send)
    : game_(std::move(game)), send_(std::move(send)), model_(std::make_shared<DZCommonModel>()) {
    install();
}

// The scheduler and message callbacks capture a raw this, so they are removed before the members
// they use are destroyed. The sound settings source lives outside this object and is replaced with
// an empty one.
DZCommonLogic::~DZCommonLogic() {
    eng::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    listeners_.clear();
    setSoundSettingsSource({});
}

void DZCommonLogic::install() {
    if (game_) {
        listeners_.attach(game_);
        listeners_.on<HeartServerClientMsg>(200, [this](const HeartServerClientMsg& m) {
            eng::log::info("DZCommonLogic:updateTime");
            // A reply without a clock would set the offset to minus the device time.
            if (m.has_utctime())
                model_->updateTime(m.utctime());
            else
                eng::log::warn("DZCommonLogic:updateTime reply without utcTime; offset kept");
            // Raised even when the reply had no clock and the offset was kept, so the event alone
            // does not prove that the time changed.
            raiseEvent("DZCommon_UpdateTime");
        });
        listeners_.on<UpdataUserBaseInfoServerMsg>(211, [this](const UpdataUserBaseInfoServerMsg& m) {
            eng::log::info("DZCommonLogic:recvPlayerBaseInfo {}", m.id());
            model_->updatePlayerBaseInfo({m.id(), m.strnickname(), m.icon(), m.sex(), m.tokenmoney(), m.exp(),
                                          m.level(), m.state()});
            raiseEvent("DZCommon_RecvPlayerBaseInfo");
        });
        listeners_.on<UpdataUserGameInfoServerMsg>(212, [this](const UpdataUserGameInfoServerMsg& m) {
            eng::log::info("DZCommonLogic:recvPlayerGameInfo {}", m.id());
            double winRate = m.winrate();
            // NaN and infinity are caught here, before the rate reaches the model; the rest of the
            // record is still used.
            if (!std::isfinite(winRate)) {
                eng::log::warn("DZCommonLogic:recvPlayerGameInfo winRate is not a number; read as 0");
                winRate = 0;
            }
            model_->updatePlayerGameInfo({m.id(), m.money(), m.profitlately(), m.moneyinhistory(),
                                          m.bonusinhistory(), m.gametimes(), winRate,
                                          std::vector<int64_t>(m.cards().begin(), m.cards().end())});
            raiseEvent("DZCommon_RecvPlayerGameInfo");
        });
        listeners_.on<UpdataUserMatchInfoServerMsg>(213, [this](const UpdataUserMatchInfoServerMsg& m) {
            eng::log::info("DZCommonLogic:recvPlayerMatchInfo {}", m.id());
            model_->updatePlayerMatchInfo({m.id(), m.partaketimes(), m.inshortlisttimes(), m.bestranking(),
                                           m.firsttimes(), m.secondtimes(), m.thirdtimes()});
            raiseEvent("DZCommon_RecvPlayerMatchInfo");
        });
        listeners_.on<UpdataUserExpAndLevelServerMsg>(215, [this](const UpdataUserExpAndLevelServerMsg& m) {
            eng::log::info("DZCommonLogic:updateExp");
            const DZExpLevel v{m.exp(), m.level()};
            model_->updateExp(v);
            raiseEvent("DZCommon_updateExp", v);
        });
        listeners_.on<UpdataUserMoneyServerMsg>(216, [this](const UpdataUserMoneyServerMsg& m) {
            eng::log::info("DZCommonLogic:updateMoney");
            model_->updateMoney(m.money());
            raiseEvent("DZCommon_updateMoney");
        });
        listeners_.on<UpdataUserTokenMoneyServerMsg>(217, [this](const UpdataUserTokenMoneyServerMsg& m) {
            eng::log::info("DZCommonLogic:updateTokenMoney");
            model_->updateTokenMoney(m.tokenmoney());
            raise(EVENT_DZCOMMON_UPDATE_TOKEN_MONEY);
        });
        listeners_.on<SetUserInfoResultServerMsg>(219, [this](const SetUserInfoResultServerMsg& m) {
            eng::log::info("DZCommonLogic:updateUserInfo result {}", m.result());
            // Only result 1 changes the profile, but the event below carries whatever result came,
            // so listeners must check it themselves.
            if (m.result() == 1) {
                // Only what the reply carries: an absent field must not reset the profile to 0.
                DZSelfInfo info;
                if (m.has_icon()) info.icon = m.icon();
                if (m.has_nick()) info.name = m.nick();
                if (m.has_sex()) info.sex = m.sex();
                model_->updateSelfInfo(info);
            }
            raiseEvent("DZCommon_updateUserInfo", m.result());
        });
        listeners_.on<SendNoticeServerMsg>(
            220, [this](const SendNoticeServerMsg& m) { recvNotice(m.noticeid(), m.money()); });
        listeners_.on<AllBigboardNoticeServerMsg>(306, [this](const AllBigboardNoticeServerMsg& m) {
            eng::log::info("DZCommonLogic:recvMarquee {} notices", m.allnotices_size());
            // Read once, so all notices of one message carry the same time stamp.
            const double now = model_->getCurClientMS();
            std::vector<DZMarqueeRecord> list;
            list.reserve(static_cast<size_t>(m.allnotices_size()));
            for (const auto& n : m.allnotices()) {
                int64_t interval = n.loopinterval();
                if (interval < 0) {
                    eng::log::warn("DZCommonLogic:recvMarquee loopInterval {} below 0; read as 0", interval);
                    interval = 0;
                }
                list.push_back({n.channel(), n.strnotice(), n.looptimes(), interval, now, 0});
            }
            model_->addMarqueeData(std::move(list));
            // Called straight away, without the check for a due notice that the frame callback
            // makes.
            showMarquee();
        });
    }

    // The source may be called from outside at a time this class doesn't control. A weak pointer
    // keeps it from extending the model's life, and once the model is gone it yields default
    // settings.
    std::weak_ptr<DZCommonModel> weak = model_;
    setSoundSettingsSource([weak] {
        auto m = weak.lock();
        return m ? m->getSettingInfo() : SoundSettings{};
    });

    auto& scheduler = eng::Director::getInstance().getScheduler();
    scheduler.scheduleUpdate(
        [this](float) {
            // This repeats on every frame until the model stops returning a notice, so the opener
            // must tolerate being called again while its bar is already showing.
            if (model_->getOneMarquee()) showMarquee();
        },
        this, 0, false);
    scheduler.schedule([this](float) { querySvrTime(); }, this, HEARTBEAT_INTERVAL, false, HEARTBEAT_KEY);
}

// A sender given to the constructor takes precedence over the registry. Without either, the
// message is dropped with a warning: it is not queued and the caller is not told.
void DZCommonLogic::send(uint16_t id, const google::protobuf::Message& msg) {
    if (send_) {
        send_(id, msg);
        return;
    }
    auto* center = Registry::shared().get<NetNotifyCenter>("NetNotifyCenter");
    if (!center) {
        eng::log::warn("DZCommonLogic: no NetNotifyCenter; {} not sent", id);
        return;
    }
    center->sendMsgByName(GAME, id, msg);
}

void DZCommonLogic::showMarquee() {
    if (showMarquee_) showMarquee_();
}

// The request is an empty message of the same type as the reply, which the handler for 200 picks
// up.
void DZCommonLogic::querySvrTime() {
    eng::log::info("DZCommonLogic:querySvrTime");
    send(200, HeartServerClientMsg());
}

void DZCommonLogic::queryPlayerInfo(int64_t type, int64_t uid) {
    eng::log::info("DZCommonLogic:queryPlayerInfo");
    QueryUserInfoServerMsg msg;
    msg.set_type(type);
    msg.set_id(uid);
    send(210, msg);
}

// Fields left unset stay absent from the message: with only name given, just nick is sent. The
// model is not touched here; it changes when a 219 arrives with result 1.
void DZCommonLogic::requestModifyInfo(const ModifyInfo& info) {
    eng::log::info("DZCommonLogic:requestModifyInfo");
    SetUserInfoClientMsg msg;
    if (info.icon) msg.set_icon(*info.icon);
    if (info.sex) msg.set_sex(*info.sex);
    if (info.name) msg.set_nick(*info.name);
    send(218, msg);
}

// Builds a dialog from the notice number. The amount matters only for notice 2; notices 1 and 3
// ignore it.
void DZCommonLogic::recvNotice(int64_t noticeId, int64_t money) {
    eng::log::info("DZCommonLogic:recvNotice {} {}", noticeId, money);
    DZNoticeDialogRequest req;
    req.noticeId = noticeId;
    const auto& ok = DZCommonWords::get("GLOBAL_DZ_OK_BUTTON");
    switch (noticeId) {
        case 1:
            req.content = DZCommonWords::get("GLOBAL_DZ_TWO_ROUND_TIMEOUT");
            req.btnData = {{ok, {}}};
            break;
        case 3:
            req.content = DZCommonWords::get("GLOBAL_DZ_NO_MONEY_STANDUP");
            req.btnData = {{ok, {}}};
            break;
        case 2:
            // Here money is printed between two texts, in red: 3 gives the first text, a red "3",
            // then the second text. Zero or less gives a plain text with a cancel and a shop
            // button instead.
            if (money > 0) {
                req.rich = {{DZCommonWords::get("GLOBAL_DZ_BANKRUPT_HAVE_TIMES_1"), std::nullopt},
                            {std::to_string(money), eng::Color3B{255, 0, 0}},
                            {DZCommonWords::get("GLOBAL_DZ_BANKRUPT_HAVE_TIMES_2"), std::nullopt}};
                req.btnData = {{ok, {}}};
            } else {
                req.content = DZCommonWords::get("GLOBAL_DZ_BANKRUPT_NO_TIMES");
                // The shop callback captures nothing, so it still works if the button is pressed
                // after this service is gone.
                req.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}},
                               {DZCommonWords::get("GLOBAL_DZ_SHOP_BTN"), [] { raiseEvent(OPEN_SHOP_EVENT); }}};
            }
            break;
        default:
            // Leaves before the event is raised, so an unknown notice number does not open an
            // empty dialog.
            return;
    }
    raiseEvent(NOTICE_DIALOG_EVENT, std::move(req));
}

}  // namespace felt
