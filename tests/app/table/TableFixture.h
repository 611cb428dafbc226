#pragma once
// The table protocol client on an offline "game" connection: server messages are fed as frames,
// the frames sent are kept by the connection, stand-in table scenes are
// registered under the table roots, and one journal records scene entries, list queries and table events in order.
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/LogCapture.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "net/SentFrames.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {

inline const char* const ALL_TABLE_EVENTS[] = {
    TABLE_SITDOWN,      TABLE_UPDATE_TABLE_DATA, TABLE_UPDATE_SEAT,      TABLE_SET_DEALER,     TABLE_UPDATE_PLAYER_DATA,
    TABLE_PLAYER_TURN,  TABLE_OPEN_PUBLIC_CARD,  TABLE_DEAL_CARD,        TABLE_SHOW_CARD_TYPE, TABLE_SETTLE_POND,
    TABLE_ROUND_OVER,   TABLE_ENTER_STAND_BY,    TABLE_ENTER_PLAY,       TABLE_PLAY_REP,       TABLE_QUIT_TABLE,
    TABLE_USE_PROP,     TABLE_USER_TALK,
};

// A table scene stand-in: says when it is created and hears the table events from then on, as
// the real scenes do (their listeners are bound to the view and resumed during creation).
class StandInTableView : public ViewBase {
public:
    explicit StandInTableView(std::vector<std::string>& journal) : journal_(journal) {}
    std::vector<std::string> heard;

protected:
    void onCreate() override {
        journal_.push_back("enter " + getName());
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (const char* name : ALL_TABLE_EVENTS)
            events.addCustomListener(name, [this](eng::EventCustom& e) { heard.push_back(e.name); }, this);
        // Resuming inside onCreate lets events dispatched right after creation, while the same
        // message is still being handled, reach heard.
        events.resumeListenersForNode(this);
    }

private:
    std::vector<std::string>& journal_;
};

// Every observable field of the model as one text, so "unchanged" is one comparison.
inline std::string snapshot(const TableModel& m) {
    std::ostringstream o;
    auto list = [&](const std::vector<int64_t>& v) {
        o << '[';
        // The commas keep neighbours apart: {1, 23} gives 1,23, and {12, 3} gives 12,3, where bare
        // digits would read 123 for both.
        for (auto x : v) o << x << ',';
        o << ']';
    };
    auto rec = [&](const SeatRecord& r) {
        o << r.seat << '/' << r.client_seat << '/' << r.isEmpty << '/' << r.uid << '/' << r.strNickName << '/' << r.sex
          << '/' << r.icon << '/' << r.money << '/' << r.bet << '/' << r.state << '/';
        list(r.handCard);
        o << '/' << r.cardType << '/';
        // An absent list writes nothing and an empty one writes [], so the two states differ in
        // the text.
        if (r.choiceCard) list(*r.choiceCard);
        o << '/' << r.winExp << ';';
    };
    for (const auto& r : m.getAllRoleInfo()) rec(*r);
    o << " self ";
    rec(*m.getTempSelfInfo());
    o << " seat " << m.getSeat() << " dealer " << m.getDealerSeat() << " need " << m.getCurNeedBet() << " check "
      << m.getCanCheck() << " match " << m.getMatchID() << " pots ";
    list(m.getPonds());
    o << " public ";
    list(m.getPublicCard());
    if (const auto& t = m.getTableInfo())
        o << " info " << t->bigBlind << '/' << t->seatNum << '/' << t->minTakeMoney << '/' << t->maxTakeMoney << '/'
          << t->defTakeMoney << '/' << t->roomName;
    o << " props " << m.getInteractiveProp().size();
    auto p = m.getPreSelectData();
    o << " pre " << p.index << '/' << p.type << '/' << p.value;
    return o.str();
}

inline const std::pair<const char*, const char*> TABLE_SCENES[] = {
    {"app.games.dz.table", "TableView"}, {"app.games.dz.mtt", "DZMatchTableView"}, {"app.games.dz.sng", "DZSNGTableView"}};

class TableTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (auto [root, name] : TABLE_SCENES)
            views.add(root, name, ViewClass{{}, [this] {
                          auto v = std::make_shared<StandInTableView>(journal);
                          lastView = v;
                          return v;
                      }});
        log_ = std::make_unique<eng::test::LogCapture>();
        // Set before the client is built, so errors from its construction are collected too. The
        // previous reporter is kept for TearDown to put back.
        oldReporter_ = eng::setErrorReporter([this](const eng::ErrorReport& r) { reports.push_back(r); });

        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        center.addObserver("game", net);
        app = std::make_unique<MyApp>(MyAppConfig{{VIEW_ROOT_HALL_LOGIN}, "MainScene"}, views);
        logic = std::make_unique<DZGameLogic>(center, *app);
        logic->setQueryMatchInfoList([this] { journal.push_back("query mtt"); });
        logic->setQueryAllSNGMatch([this] { journal.push_back("query sng"); });
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (const char* name : ALL_TABLE_EVENTS)
            events.addCustomListenerFixed(
                name,
                [this](eng::EventCustom& e) {
                    journal.push_back(e.name);
                    payloads.push_back(e.data);
                },
                1);
    }

    // The logic goes first because it was built on the center and the app. The center is then
    // emptied so that it no longer holds the connection. The reporter is restored only after the
    // base teardown, so errors raised on the way down still land in reports for the last check; it
    // must be restored, since the lambda points at this fixture.
    void TearDown() override {
        logic.reset();
        center = NetNotifyCenter();
        net.reset();
        lastView.reset();
        Registry::shared().clear();
        EngineTest::TearDown();
        eng::setErrorReporter(std::move(oldReporter_));
        log_.reset();
        EXPECT_TRUE(reports.empty()) << reports.front().message;
    }

    TableModel& model() { return *logic->getTableModel(); }

    template <class M>
    void feed(uint16_t id, const M& msg) {
        std::string frame = encodeFrame(id, msg);
        net->receive(frame.data(), frame.size());
    }

    // Forgets what has been journaled and sent so far.
    void clear() {
        // Leaves reports and the scene's heard list alone; a test that needs those empty clears
        // them itself.
        journal.clear();
        payloads.clear();
        log_->clear();
        net->clearSentFrames();
    }

    const std::vector<SentFrame>& sent() const { return net->sentFrames(); }
    // The sent messages of one command, decoded.
    template <class M>
    std::vector<M> sentOf(uint16_t id) const {
        // The namespace is needed: an unqualified call would find this member, which hides the
        // free function.
        return test::sentOf<M>(*net, id);
    }

    bool logged(const std::string& text) const { return log_->logged(text); }

    // The index counts events, not journal entries, because scene entries and list queries carry
    // no data. With a journal of "enter TableView" and then one event, that event's payload is 0,
    // not 1. A wrong index or type throws.
    template <class T>
    const T& payload(size_t i) const {
        return std::any_cast<const T&>(payloads.at(i));
    }

    std::shared_ptr<NetManager> net;
    NetNotifyCenter center;
    ViewRegistry views;
    std::unique_ptr<MyApp> app;
    std::shared_ptr<StandInTableView> lastView;
    std::unique_ptr<DZGameLogic> logic;
    std::vector<std::string> journal;
    std::vector<std::any> payloads;  // of the events in journal order
    std::vector<eng::ErrorReport> reports;

private:
    std::unique_ptr<eng::test::LogCapture> log_;
    eng::ErrorReporter oldReporter_;
};

// --- message builders

inline PlayerInfoMsg player(int64_t seat, int64_t uid, int64_t money, int64_t state = 0, const std::string& nick = "") {
    PlayerInfoMsg p;
    p.set_seat(seat);
    p.set_id(uid);
    p.set_money(money);
    p.set_state(state);
    // Without a nick the uid supplies one, so uid 5000 is called p5000 and players stay
    // distinguishable.
    p.set_strnickname(nick.empty() ? "p" + std::to_string(uid) : nick);
    return p;
}

// A cash table with the given own seat and players, with table info.
inline EnterGameResultServerMsg table(int64_t ownSeat, std::initializer_list<PlayerInfoMsg> players, int64_t isRefresh = 0) {
    EnterGameResultServerMsg m;
    for (const auto& p : players) *m.add_players() = p;
    m.set_seat(ownSeat);
    // No dealer unless the test sets one.
    m.set_buttonseat(-1);
    m.set_isrefresh(isRefresh);
    auto* t = m.mutable_tableinfo();
    t->set_bigblind(100);
    t->set_seatnum(9);
    t->set_mintakemoney(2000);
    t->set_maxtakemoney(20000);
    t->set_deftakemoney(10000);
    t->set_roomname("r1");
    return m;
}

}  // namespace felt::test
