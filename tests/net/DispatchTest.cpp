// Dispatch under the error hook, the connection registry, and the connection call-backs.
#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "NetFixture.h"

namespace felt::test {
namespace {

// Checks what a connection does with the packets it receives, and how the registry center finds,
// replaces and drops connections by name. Before each test the fixture opens one Game connection
// as net; a test then registers handlers, lets server write frames and calls run so that they are
// handled. Errors from handlers end up in reports, which the tests read instead of catching
// anything. As net is already the first Game connection, the next one a test opens is number 2.
class DispatchTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        net = connectTo(Conversation::Game);
    }
    // Gives up net before the base fixture is taken down, the reverse of the order in SetUp.
    void TearDown() override {
        net.reset();
        NetTest::TearDown();
    }
    std::shared_ptr<NetManager> net;
};

TEST_F(DispatchTest, AThrowingHandlerDoesNotStopTheNextPacket) {
    std::vector<uint16_t> order;
    // A listener can be keyed by text or by number; the text "216" matches the numeric id in the
    // frame. The id is stored before the throw, so order proves that the handler ran both times.
    net->addEventListener("216", [&](const NetPacket& p) {
        order.push_back(p.id);
        throw eng::Error("handler failed");
    });
    net->addEventListener("217", [&](const NetPacket& p) { order.push_back(p.id); });
    // The three frames go out as one string, so the first throw happens with further packets
    // behind it.
    server->sendRaw(Conversation::Game, encodeFrame(216, "") + encodeFrame(217, "") + encodeFrame(216, ""));
    run(0.2);
    EXPECT_EQ(order, (std::vector<uint16_t>{216, 217, 216}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message, "handler failed");
    EXPECT_TRUE(reports[0].place.starts_with("NetManager:game")) << reports[0].place;
    EXPECT_TRUE(net->isNetConnecting());
}

TEST_F(DispatchTest, AGarbageBodyReachesItsHandlerAsAParseErrorAndTheNextPacketIsHandled) {
    // A parsed message without money would give 0, so -1 keeps "never called" apart from "called
    // with an empty message".
    int64_t money = -1;
    int parsed = 0;
    net->addMessageListener<UpdataUserMoneyServerMsg>(216, [&](const UpdataUserMoneyServerMsg& m) {
        ++parsed;
        money = m.money();
    });
    UpdataUserMoneyServerMsg m;
    m.set_money(12345);
    server->send(Conversation::Game, 216, m, Fault::GarbageBody);
    server->send(Conversation::Game, 216, m);
    run(0.2);
    // The broken body never reaches the typed handler: two frames give one call and one report,
    // which names the message type.
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(money, 12345);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].message.find("cannot parse UpdataUserMoneyServerMsg"), std::string::npos) << reports[0].message;
    EXPECT_TRUE(reports[0].place.starts_with("NetManager:game")) << reports[0].place;
    EXPECT_TRUE(net->isNetConnecting());
}

TEST_F(DispatchTest, PacketsWithoutAListenerAreDroppedAndOrderIsKept) {
    std::vector<int64_t> seen;
    net->addMessageListener<UpdataUserMoneyServerMsg>(216, [&](const auto& m) { seen.push_back(m.money()); });
    std::string stream;
    for (int i = 1; i <= 5; ++i) {
        UpdataUserMoneyServerMsg m;
        m.set_money(i);
        // Nobody listens to 999. Placed between the others, it shows that a dropped packet causes
        // no report and does not disturb the cutting of the next frame.
        stream += encodeFrame(216, m.SerializeAsString()) + encodeFrame(999, "x");
    }
    server->sendRaw(Conversation::Game, stream);
    run(0.2);
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(reports.empty());
}

// A listener may replace itself, or another, while it runs; the new one takes the next packet.
TEST_F(DispatchTest, AListenerReplacedWhileRunningTakesEffectForTheNextPacket) {
    std::vector<std::string> calls;
    // The inner handler refers to the test's own vector, not to anything in the handler it
    // replaces, so it still works when the outer one is gone.
    net->addEventListener(216, [&](const NetPacket&) {
        calls.push_back("first");
        net->addEventListener(216, [&](const NetPacket&) { calls.push_back("second"); });
    });
    server->sendRaw(Conversation::Game, encodeFrame(216, "") + encodeFrame(216, ""));
    run(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DispatchTest, UnknownNameIsLoggedAndNothingIsSent) {
    center.addObserver("game", net);
    HeartServerClientMsg heart;
    // The result tells whether the name is registered. It says nothing about delivery: a
    // disconnected connection also gives true.
    EXPECT_FALSE(center.sendMsgByName("shop", 200, heart));
    EXPECT_TRUE(logged("Can't find shop in netMgr"));
    EXPECT_TRUE(center.sendMsgByName("game", 200, heart));
    run(0.2);
    EXPECT_EQ(server->ids(Conversation::Game), (std::vector<uint16_t>{200}));
    EXPECT_FALSE(logged("Can't find game in netMgr"));
}

TEST_F(DispatchTest, AddObserverReplacesAndDisconnectsTheConnectionOfTheSameName) {
    center.addObserver("game", net);
    auto second = connectTo(Conversation::Game);
    center.addObserver("game", second);
    EXPECT_EQ(center.getNetByName("game"), second);
    EXPECT_FALSE(net->isNetConnecting());
    // The tests below see a dropped connection come back within 6.5 s, so 20 s is long enough to
    // show an unwanted retry.
    run(20);  // the old one never comes back
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 2);
    EXPECT_EQ(server->openConnections(Conversation::Game), 1);
    EXPECT_EQ(net->socket().state(), SocketTCP::State::Down);

    center.sendMsgByName("game", 200, HeartServerClientMsg());
    run(0.2);
    ASSERT_EQ(server->frames(Conversation::Game).size(), 1u);
    EXPECT_EQ(server->frames(Conversation::Game)[0].connection, 2);

    // The test still holds second, so its state can be read after the registry has let go of it.
    center.removeObserver("game");
    EXPECT_EQ(center.getNetByName("game"), nullptr);
    EXPECT_FALSE(second->isNetConnecting());
}

// The login connection ends from inside its own handler; the registry may hold its last reference.
// The rest of the chunk in hand is still cut and handled before it goes.
TEST_F(DispatchTest, AHandlerMayDropItsOwnConnection) {
    auto login = connectTo(Conversation::Login);
    center.addObserver("login", login);
    // Watches the connection without keeping it alive, so expired() can show that the last
    // reference is gone.
    std::weak_ptr<NetManager> weak = login;
    int handled = 0;
    login->addEventListener(105, [&](const NetPacket&) {
        ++handled;
        // Runs for both frames; the second call finds the name already removed and must cause no
        // error.
        center.removeObserver("login");
    });
    login.reset();
    server->sendRaw(Conversation::Login, encodeFrame(105, "") + encodeFrame(105, ""));
    run(0.2);
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(reports.empty());
    run(10);
    EXPECT_EQ(server->acceptedConnections(Conversation::Login), 1);
}

// After the login connection is disconnected it stays registered; a send on it is lost quietly.
TEST_F(DispatchTest, SendingOnADisconnectedConnectionLosesTheFrame) {
    auto login = connectTo(Conversation::Login);
    center.addObserver("login", login);
    login->disconnect();
    QueryServerInfoClientMsg q;
    q.set_nparam(1);
    EXPECT_TRUE(center.sendMsgByName("login", 102, q));
    run(0.5);
    EXPECT_TRUE(server->frames(Conversation::Login).empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(DispatchTest, ConnectedListenerRunsOnceAndRetryListenersEachTime) {
    int connected = 0, retry = 0, reconnected = 0;
    NetConfig cfg;
    cfg.connectedlistener = [&] { ++connected; };
    cfg.repeatConnectlistener = [&] { ++retry; };
    cfg.repeatConnectedlistener = [&] { ++reconnected; };
    auto c = connectTo(Conversation::Game, cfg);
    EXPECT_EQ(connected, 1);
    // dropClients cuts net as well, but the counters belong to cfg alone. Each of the two drops
    // adds one to retry and one to reconnected, while connected stays at 1.
    for (int i = 0; i < 2; ++i) {
        server->dropClients(Conversation::Game);
        run(6.5);
    }
    EXPECT_TRUE(c->isConnecting());
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(retry, 2);
    EXPECT_EQ(reconnected, 2);
}

// The game login is sent again from the reconnect call-back, as the session does.
TEST_F(DispatchTest, SendingFromTheReconnectedCallBackReachesTheNewConnection) {
    // Declared ahead of the call-back, which captures it by reference: c is still null at that
    // point and is set before the drop that makes the call-back run.
    std::shared_ptr<NetManager> c;
    NetConfig cfg;
    cfg.repeatConnectedlistener = [&] {
        LoginGameServerClientMsg m;
        m.set_strsession("s");
        m.set_id(1);
        c->sendMsg(201, m);
    };
    c = connectTo(Conversation::Game, cfg);
    server->dropClients(Conversation::Game);
    run(6.5);
    auto f = server->frames(Conversation::Game);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, 201);
    // net is connection 1 and c is 2. Both are dropped, so new numbers begin at 3 whichever comes
    // back first.
    EXPECT_GT(f[0].connection, 2);  // a connection made after the drop
}

}  // namespace
}  // namespace felt::test
