/*
 * Starts a client in the test process, plays it by taps and pushed server messages, and reads back
 * its node tree and the messages it sent. A test calls boot and then logIn before the other
 * helpers, because those reach the scene, the peer and the dealer through the client that boot
 * creates. Taps travel as world positions through the client's input, while pushes go through the
 * peer as game messages. TearDown drops the client, so each test starts from a fresh one.
 */
#pragma once
// The real client against the peer with the local dealer on: from the guest login into the real
// lobby, with helpers that find and tap the shop's and the bag's nodes and read their texts.
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DealerRecords.h"
#include "DealerTables.h"
#include "app/ShotPath.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace felt::test {

class ShopFixture : public ::testing::Test {
protected:
    // The player id under which tests read and edit the dealer's record; it has to match the id
    // the guest login yields.
    static constexpr int64_t ME = 10001;

    static HarnessOptions dealerOptions(int width = 1136, int height = 640) {
        HarnessOptions o;
        o.width = width;
        o.height = height;
        testserver::DealerOptions d;
        d.bots = 0;
        o.scenario.dealer = d;
        return o;
    }

    // A failed ASSERT leaves just this helper, and the calling test carries on unless it checks
    // for itself.
    void boot(HarnessOptions options = dealerOptions()) {
        client = std::make_unique<ClientHarness>(std::move(options));
        ASSERT_TRUE(client->booted());
    }
    // From the guest login to the lobby with its replies in.
    void logIn() {
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 10));
        // The counts cover what the client has sent, not what came back; the half second
        // afterwards gives the answers time to arrive and be drawn.
        ASSERT_TRUE(client->runUntil([&] { return sentCount(310) >= 1 && sentCount(210) >= 1; }, 5));
        client->advance(0.5);
    }
    void TearDown() override { client.reset(); }

    HallSceneView* lobby() const {
        auto* s = client->scene();
        return s ? dynamic_cast<HallSceneView*>(s->getChildByName(HallSceneView::NAME)) : nullptr;
    }
    template <class T>
    T* onScene(const char* name) const {
        auto* s = client->scene();
        return s ? dynamic_cast<T*>(s->getChildByName(name)) : nullptr;
    }
    testserver::DealerTables& dealer() { return *client->peer().dealer(); }

    // Counts since the client was created, so a test that looks at one action takes the count
    // before it and compares.
    int sentCount(uint16_t id) const {
        int n = 0;
        for (auto i : client->peer().ids(Conversation::Game)) n += i == id;
        return n;
    }
    template <class M>
    std::vector<M> sent(uint16_t id) const {
        return sentOf<M>(client->peer(), id);
    }

    static std::string textOf(eng::Node* root, const char* name) {
        auto* label = root ? eng::findNode<eng::Label>(root, name) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // Needs the lobby on the running scene, since the result of lobby() is used unchecked.
    std::string lobbyText(const char* name) const { return textOf(lobby()->getResourceNode(), name); }

    // Every label on stage whose text is exactly this.
    int labelsShowing(const std::string& text) const {
        int n = 0;
        std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
            // A hidden node ends the walk for its whole subtree, so a visible label under a hidden
            // parent is not counted.
            if (!node->isVisible()) return;
            if (auto* l = dynamic_cast<eng::Label*>(node); l && l->getString() == text) ++n;
            for (const auto& c : node->getChildren()) walk(c.get());
        };
        walk(client->scene());
        return n;
    }
    // Nodes of that name right under the running scene.
    int onSceneCount(const char* name) const {
        int n = 0;
        for (const auto& c : client->scene()->getChildren()) n += c->getName() == name;
        return n;
    }

    // Taps the node's centre: a 100 by 40 node is hit at its local point (50, 20), turned into
    // world coordinates. The node must therefore be on screen at that moment.
    void tapNode(const eng::Node& node) {
        const auto size = node.getContentSize();
        client->tapAt(node.convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    void tapIn(eng::Node* root, const char* name) {
        auto* node = root ? eng::findNode(root, name) : nullptr;
        ASSERT_NE(node, nullptr) << name;
        tapNode(*node);
    }
    void push(uint16_t id, const google::protobuf::Message& m, double wait = 0.3) {
        client->peer().send(Conversation::Game, id, m);
        client->advance(wait);
    }
    // Without a path from shotPath no picture is taken and nothing is checked.
    void shoot(const std::string& name) {
        const auto path = shotPath(name);
        if (!path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    std::unique_ptr<ClientHarness> client;
};

}  // namespace felt::test
