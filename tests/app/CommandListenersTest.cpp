/*
 * Checks that handlers registered through CommandListeners end with their owner and stay on the
 * connection they were attached to. heart() feeds an encoded heartbeat into an offline connection,
 * which passes it to Owner::onHeart, and that appends "name:utc" to a list. The number in an entry
 * tells which frame was heard, the name tells who heard it.
 */
#include "app/common/CommandListeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "engine/EngineFixture.h"
#include "net/Frame.h"

namespace felt {
namespace {

class CommandListenersTest : public eng::test::EngineTest {
protected:
    std::shared_ptr<NetManager> offline(const char* name) {
        NetConfig config;
        config.name = name;
        return NetManager::createOffline(config);
    }
    static void heart(NetManager& net, int64_t utc) {
        HeartServerClientMsg m;
        m.set_utctime(utc);
        const std::string frame = encodeFrame(commandId<HeartServerClientMsg>(), m);
        net.receive(frame.data(), frame.size());
    }
    // A logic object's stand-in: it writes down what it hears.
    struct Owner {
        // Refers to the fixture's list, so the entries are still there after the owner is
        // destroyed.
        std::vector<std::string>& heard;
        std::string name;
        // Declared last and so destroyed first, while the list and the name that the handler uses
        // still exist.
        CommandListeners listeners;
        Owner(std::vector<std::string>& h, std::string n, const std::shared_ptr<NetManager>& net)
            : heard(h), name(std::move(n)), listeners(net) {
            // Registers this object's address, so an Owner must stay where it was built: the tests
            // keep it as a local or behind a unique_ptr.
            listeners.on(this, &Owner::onHeart);
        }
        void onHeart(const HeartServerClientMsg& m) { heard.push_back(name + ":" + std::to_string(m.utctime())); }
    };
    std::vector<std::string> heard;
};

TEST_F(CommandListenersTest, HandlersGoWithTheirOwnerButNotTheOnesANewerOwnerPutInTheirPlace) {
    auto net = offline("game");
    auto first = std::make_unique<Owner>(heard, "first", net);
    heart(*net, 1);

    // The newer one takes the command over while the old one still lives, as a re-created
    // feature would; the old one going must not take the new handler with it.
    auto second = std::make_unique<Owner>(heard, "second", net);
    first.reset();
    heart(*net, 2);

    second.reset();
    heart(*net, 3);  // nobody left: dropped, nothing runs
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "second:2"}));
}

TEST_F(CommandListenersTest, AttachingElsewhereTakesTheHandlersOffTheOldConnection) {
    auto oldNet = offline("game");
    auto newNet = offline("game2");
    Owner owner(heard, "owner", oldNet);
    owner.listeners.attach(newNet);
    // on() follows attach(), so the handler goes to the new connection; frame 1 on the old one
    // must leave no entry.
    owner.listeners.on(&owner, &Owner::onHeart);
    heart(*oldNet, 1);
    heart(*newNet, 2);
    EXPECT_EQ(heard, std::vector<std::string>{"owner:2"});
}

TEST_F(CommandListenersTest, AttachingToTheGameConnectionHearsItOrNothingWhenThereIsNone) {
    NetNotifyCenter center;
    auto other = offline("login");
    center.addObserver("login", other);
    Owner owner(heard, "owner", nullptr);
    EXPECT_FALSE(owner.listeners.attachGame(center, "Owner"));
    // Registering with no connection has to be harmless. Frame 1 arrives on "login", which
    // attachGame() must not take in place of "game".
    owner.listeners.on(&owner, &Owner::onHeart);
    heart(*other, 1);

    auto game = offline("game");
    center.addObserver("game", game);
    EXPECT_TRUE(owner.listeners.attachGame(center, "Owner"));
    owner.listeners.on(&owner, &Owner::onHeart);
    heart(*game, 2);
    EXPECT_EQ(heard, std::vector<std::string>{"owner:2"});
}

TEST_F(CommandListenersTest, AConnectionThatWentFirstIsNoTrouble) {
    auto net = offline("game");
    auto owner = std::make_unique<Owner>(heard, "owner", net);
    net.reset();
    owner.reset();  // nothing to take off, nothing touched
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace felt
