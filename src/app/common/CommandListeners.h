#pragma once
// The packet handlers one logic object puts on a connection, taken off again when the object goes,
// so a connection that outlives it never calls into it. Only handlers still its own are taken
// off: one that a newer object has put in their place stays.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/common/FeatureConnections.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "proto/Commands.h"

namespace felt {

class CommandListeners {
public:
    CommandListeners() = default;
    explicit CommandListeners(const std::shared_ptr<NetManager>& net) : net_(net) {}
    ~CommandListeners() { clear(); }
    CommandListeners(const CommandListeners&) = delete;
    CommandListeners& operator=(const CommandListeners&) = delete;

    // Handlers from now on go to this connection.
    void attach(const std::shared_ptr<NetManager>& net) {
        clear();
        net_ = net;
    }
    std::shared_ptr<NetManager> net() const { return net_.lock(); }

    // Handlers from now on go to the game server's connection of center. Without one, false and
    // logged for the owner: it hears nothing, and its requests are lost.
    bool attachGame(NetNotifyCenter& center, std::string_view owner) {
        auto net = center.getNetByName(GAME);
        if (!net) eng::log::error("{}: no connection \"{}\"; it hears nothing", owner, GAME);
        attach(net);
        return net != nullptr;
    }

    // The decoded message of the command that carries T goes to fn, so id and type cannot
    // disagree. Without a connection nothing is added.
    template <class T>
    void on(std::function<void(const T&)> fn) {
        auto net = net_.lock();
        if (!net) return;
        const uint16_t id = commandId<T>();
        net->addMessageListener<T>(id, std::move(fn));
        added_.emplace_back(id, net->listenerGeneration(id));
    }

    // The message goes to a member function of the owner.
    template <class T, class Owner>
    void on(Owner* owner, void (Owner::*handler)(const T&)) {
        on<T>([owner, handler](const T& msg) { (owner->*handler)(msg); });
    }

    void clear() {
        if (auto net = net_.lock())
            for (auto [id, generation] : added_)
                if (net->listenerGeneration(id) == generation) net->removeEventListener(id);
        added_.clear();
    }

private:
    std::weak_ptr<NetManager> net_;
    std::vector<std::pair<uint16_t, uint32_t>> added_;  // command id, generation after adding
};

}  // namespace felt
