// The connection's life on the manual clock: connect, drop, the 6 s retry, the 4 s time-out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "GameMessage.pb.h"
#include "NetFixture.h"

namespace felt::test {
namespace {

struct Timeline {
    std::vector<std::pair<std::string, double>> events;
    std::vector<double> attempts;  // times a connect attempt started

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    double at(const std::string& name, int nth = 0) const {
        for (const auto& e : events)
            if (e.first == name && nth-- == 0) return e.second;
        ADD_FAILURE() << "no " << name;
        return -1;
    }
};

class SocketTest : public NetTest {
protected:
    // Records every socket event and every start of an attempt with its time.
    void watch(SocketTCP& s) {
        for (auto name : {SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED, SocketTCP::EVENT_CONNECTED,
                          SocketTCP::EVENT_RECONNECT, SocketTCP::EVENT_RECONNECTED, SocketTCP::EVENT_CONNECT_FAILURE})
            s.addEventListener(name, [this, name](const SocketTCP::Event&) { tl.events.emplace_back(name, now()); });
        scheduler().scheduleUpdate(
            [this, &s, last = s.state()](float) mutable {
                if (s.state() == SocketTCP::State::Connecting && last != SocketTCP::State::Connecting)
                    tl.attempts.push_back(now());
                last = s.state();
            },
            &tl, 0, false);
    }
    Timeline tl;
};

TEST_F(SocketTest, DropRetriesAfterSixSecondsAndASilentPeerIsAbandonedAfterFour) {
    auto net = connectTo(Conversation::Game);
    watch(net->socket());
    server->setBlackhole(Conversation::Game, true);
    server->dropClients(Conversation::Game);
    run(11);
    server->setBlackhole(Conversation::Game, false);
    run(7);

    EXPECT_EQ(tl.names(), (std::vector<std::string>{"SOCKET_TCP_CLOSE", "SOCKET_TCP_CLOSED", "SOCKET_TCP_RECONNECT",
                                                     "SOCKET_TCP_CLOSE", "SOCKET_TCP_CONNECT_FAILURE",
                                                     "SOCKET_TCP_RECONNECT", "SOCKET_TCP_RECONNECTED"}));
    ASSERT_EQ(tl.attempts.size(), 2u);
    const double drop = tl.at("SOCKET_TCP_CLOSED");
    EXPECT_NEAR(tl.attempts[0] - drop, 6.0, 0.06);
    EXPECT_NEAR(tl.at("SOCKET_TCP_CONNECT_FAILURE") - tl.attempts[0], 4.0, 0.06);
    EXPECT_NEAR(tl.attempts[1] - tl.attempts[0], 10.0, 0.06);
    EXPECT_TRUE(net->isNetConnecting());
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 2);
}

// Refused attempts keep the same rhythm: one every 10 s, without limit, and the first success after
// a retry is announced as a reconnect, never as a first connect.
TEST_F(SocketTest, AnUnreachableServerIsTriedEveryTenSecondsUntilItAnswers) {
    server->setRefuse(Conversation::Game, true);
    int connected = 0, retries = 0, reconnected = 0, failures = 0;
    NetConfig cfg;
    cfg.connectedlistener = [&] { ++connected; };
    cfg.repeatConnectlistener = [&] { ++retries; };
    cfg.repeatConnectedlistener = [&] { ++reconnected; };
    cfg.host = "127.0.0.1";
    cfg.port = server->gamePort();
    auto net = NetManager::create(cfg);
    net->setErrorCallBack([&] { ++failures; });
    watch(net->socket());
    run(35);  // failures at 4, 14, 24, 34
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(retries, 4);
    ASSERT_GE(tl.attempts.size(), 3u);
    EXPECT_NEAR(tl.attempts[1] - tl.attempts[0], 10.0, 0.06);
    EXPECT_NEAR(tl.attempts[2] - tl.attempts[1], 10.0, 0.06);

    server->setRefuse(Conversation::Game, false);
    run(10);
    EXPECT_TRUE(net->isNetConnecting());
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(reconnected, 1);

    // A second drop ends in a reconnect again.
    server->dropClients(Conversation::Game);
    run(7);
    EXPECT_TRUE(net->isNetConnecting());
    EXPECT_EQ(reconnected, 2);
    EXPECT_EQ(tl.names().back(), "SOCKET_TCP_RECONNECTED");
}

// An attempt that never completes gives up 4 s after it started, also on a socket whose earlier
// attempts timed out and then succeeded: every attempt starts its wait from 0.
TEST_F(SocketTest, EachAttemptHasItsOwnTimeOut) {
    server->setBlackhole(Conversation::Game, true);
    NetConfig cfg;
    cfg.host = "127.0.0.1";
    cfg.port = server->gamePort();
    auto net = NetManager::create(cfg);
    watch(net->socket());
    run(2);
    server->setBlackhole(Conversation::Game, false);  // the pending SYN is lost; retry on
    run(10);
    ASSERT_TRUE(net->isNetConnecting());
    server->setBlackhole(Conversation::Game, true);
    server->dropClients(Conversation::Game);
    run(11);
    const auto n = tl.events.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(tl.events[n - 2].first, "SOCKET_TCP_CONNECT_FAILURE");
    ASSERT_EQ(tl.attempts.size(), 2u);  // the retry at 10 s and the one after the drop
    EXPECT_NEAR(tl.events[n - 2].second - tl.attempts.back(), 4.0, 0.06);
}

TEST_F(SocketTest, DisconnectEndsForGood) {
    auto net = connectTo(Conversation::Game);
    watch(net->socket());
    net->disconnect();
    run(20);
    EXPECT_EQ(tl.names(), (std::vector<std::string>{"SOCKET_TCP_CLOSED", "SOCKET_TCP_CLOSE"}));
    EXPECT_TRUE(tl.attempts.empty());
    EXPECT_FALSE(net->isNetConnecting());
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 1);
    EXPECT_EQ(server->openConnections(Conversation::Game), 0);

    // A send while down is lost without error.
    HeartServerClientMsg heart;
    EXPECT_NO_THROW(net->sendMsg(200, heart));
    run(1);
    EXPECT_TRUE(server->frames().empty());
}

// A listener that disconnects from inside the data event ends the connection once the chunk in
// hand has been cut: the frame after it is still handled, then no event, no retry.
TEST_F(SocketTest, DisconnectFromADataListenerFinishesItsChunkThenRaisesNothingMore) {
    auto net = connectTo(Conversation::Login);
    watch(net->socket());
    int handled = 0;
    net->addEventListener("101", [&](const NetPacket&) {
        ++handled;
        net->disconnect();
    });
    server->sendRaw(Conversation::Login, encodeFrame(101, "") + encodeFrame(101, ""));
    run(15);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(tl.names(), (std::vector<std::string>{"SOCKET_TCP_CLOSED", "SOCKET_TCP_CLOSE"}));
    EXPECT_TRUE(tl.attempts.empty());
}

TEST_F(SocketTest, TimingIsSharedByAllSockets) {
    auto a = SocketTCP::create();
    auto b = SocketTCP::create();
    a->setReconnTime(7.5f);
    EXPECT_FLOAT_EQ(SocketTCP::timing().reconnect, 7.5f);
    b->setConnFailTime(2.0f);
    EXPECT_FLOAT_EQ(SocketTCP::timing().connectTimeout, 2.0f);
}

}  // namespace
}  // namespace felt::test

namespace felt::test {
namespace {

// A listening socket of the test's own, so the bytes are all in the kernel before the first poll.
class RawPeer {
public:
    RawPeer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~RawPeer() {
        if (conn_ >= 0) ::close(conn_);
        ::close(listen_);
    }
    int port() const { return port_; }
    bool accept() { return (conn_ = ::accept(listen_, nullptr, nullptr)) >= 0; }
    void write(const std::string& bytes) {
        int size = 8 << 20;
        ::setsockopt(conn_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = ::send(conn_, bytes.data() + off, bytes.size() - off, 0);
            if (n <= 0) return;
            off += size_t(n);
        }
    }

private:
    int listen_ = -1, conn_ = -1, port_ = 0;
};

// A flood cannot hold the frame: a poll whose time is spent leaves the rest in the kernel for the
// next poll, and nothing is lost on the way.
TEST_F(SocketTest, APollStopsReadingWhenItsTimeIsSpentAndLosesNothing) {
    for (float budget : {0.0f, 10.0f}) {
        SocketTCP::timing().readBudget = budget;
        RawPeer peer;
        NetConfig cfg;
        cfg.name = "game";
        cfg.host = "127.0.0.1";
        cfg.port = peer.port();
        auto net = NetManager::create(cfg);
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(runUntil([&] { return net->isNetConnecting(); }));
        int handled = 0;
        net->addEventListener("101", [&](const NetPacket&) { ++handled; });
        constexpr int FRAMES = 40000;  // 320 KB, five reads of 64 KiB
        std::string flood;
        for (int i = 0; i < FRAMES; ++i) flood += encodeFrame(101, "");
        peer.write(flood);
        ::usleep(20000);  // loopback delivery
        run(0.1);         // one poll
        if (budget == 0) EXPECT_LE(handled, 65536 / 8) << "one read, then the frame goes on";
        else EXPECT_EQ(handled, FRAMES);
        ASSERT_TRUE(runUntil([&] { return handled == FRAMES; }, 10)) << handled;
        net->disconnect();
    }
}

}  // namespace
}  // namespace felt::test
