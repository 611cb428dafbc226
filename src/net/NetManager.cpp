/*
 * Connects one QmSocket to listeners kept per command id. Received bytes pass through receive(),
 * are cut into packets and go to the listener at that id's index; outgoing messages are checked,
 * logged, framed and sent. Handlers may change listeners or disconnect while they run:
 * dispatching_ and receiving_ count the calls in progress, and such requests wait until the
 * outermost one is done.
 */
#include "net/NetManager.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <charconv>

#include "engine/Log.h"
#include "net/Frame.h"
#include "proto/Commands.h"

namespace felt {

std::shared_ptr<NetManager> NetManager::create(NetConfig config) {
    auto m = createOffline(std::move(config));
    // The callbacks are already installed at this point, so they are in place before connect()
    // starts.
    m->offline_ = false;
    m->qm_->connect(m->config_.host, m->config_.port, true);
    return m;
}

std::shared_ptr<NetManager> NetManager::createOffline(NetConfig config) {
    auto m = std::shared_ptr<NetManager>(new NetManager(std::move(config)));
    // Cannot move into the constructor: weak_from_this() is empty until a shared_ptr owns the
    // object.
    m->install();
    m->offline_ = true;
    return m;
}

NetManager::NetManager(NetConfig config)
    : config_(std::move(config)), qm_(QmSocket::create(config_.name)), place_("NetManager:" + config_.name) {
    qm_->socket().setName(config_.name).setTickTime(0.1f).setReconnTime(6.0f).setConnFailTime(4.0f);
}

NetManager::~NetManager() {
    // Handlers go first, so closing the socket cannot call back into them.
    qm_->onPacket = nullptr;
    qm_->onConnected = qm_->onReconnect = qm_->onReconnected = qm_->onError = nullptr;
    qm_->socket().disconnect();
    qm_->close();
}

void NetManager::install() {
    std::weak_ptr<NetManager> w = weak_from_this();
    qm_->onConnected = [w] {
        auto self = w.lock();
        if (!self || !self->config_.connectedlistener) return;
        // Fires once: the listener is moved out and cleared before the call, so a later connect
        // does not repeat it, and one set during the call is kept.
        auto fn = std::move(self->config_.connectedlistener);
        self->config_.connectedlistener = nullptr;
        fn();
    };
    qm_->onReconnect = [w] {
        if (auto self = w.lock(); self && self->config_.repeatConnectlistener) {
            // Runs a copy, so the listener may replace or clear its own config entry without
            // destroying the function being executed.
            auto fn = self->config_.repeatConnectlistener;
            fn();
        }
    };
    qm_->onReconnected = [w] {
        if (auto self = w.lock(); self && self->config_.repeatConnectedlistener) {
            auto fn = self->config_.repeatConnectedlistener;
            fn();
        }
    };
    qm_->onError = [w] {
        if (auto self = w.lock(); self && self->errorCallBack_) {
            auto fn = self->errorCallBack_;
            fn();
        }
    };
    // Plain pointer: the framing layer is owned by this object and goes with it.
    qm_->onData = [this](const char* data, size_t n) { receive(data, n); };
}

void NetManager::addEventListener(std::string_view idText, PacketListener fn) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), v);
    // The whole text must be a decimal number up to 65535. "12a" and "0x10" stop early and throw,
    // as do an empty string and "70000".
    if (ec != std::errc() || end != idText.data() + idText.size() || v > 0xFFFF)
        throw eng::Error("NetManager:addEventListener: not a command id: " + std::string(idText));
    addEventListener(static_cast<uint16_t>(v), std::move(fn));
}

void NetManager::addEventListener(uint16_t id, PacketListener fn) { setListener(id, std::move(fn)); }

void NetManager::removeEventListener(uint16_t id) { setListener(id, nullptr); }

void NetManager::setListener(uint16_t id, PacketListener fn) {
    if (id >= generations_.size()) generations_.resize(size_t(id) + 1);
    ++generations_[id];
    // A listener may replace itself while it runs; the change waits until dispatch returns.
    if (dispatching_ > 0) {
        // Changes for other ids wait too, since growing listeners_ would move the function that is
        // running.
        pending_.emplace_back(id, std::move(fn));
        return;
    }
    if (id >= listeners_.size()) {
        // Removing an id beyond the table is already done, so the table need not grow.
        if (!fn) return;
        listeners_.resize(size_t(id) + 1);
    }
    listeners_[id] = std::move(fn);
}

// Inlined into the cutting loop: one call per packet, the listener's.
[[gnu::always_inline]] inline void NetManager::dispatch(uint16_t id, std::string_view body) {
    if (id >= listeners_.size() || !listeners_[id]) return;  // no listener: dropped
    ++dispatching_;
    const NetPacket packet{id, body, &config_.name};
    eng::guard(place_, [&] { listeners_[id](packet); });
    // With nested dispatches only the outermost applies the changes, when no listener is running.
    if (--dispatching_ == 0 && !pending_.empty()) [[unlikely]]
        applyPending();
}

void NetManager::applyPending() {
    // dispatching_ is 0 here, so setListener stores directly. Changes apply in the order made; the
    // last one for an id wins.
    auto changes = std::move(pending_);
    pending_.clear();
    for (auto& [changed, fn] : changes) setListener(changed, std::move(fn));
}

void NetManager::receive(const char* data, size_t n) {
    // A listener may drop the last owner of this connection; it lives until the chunk is done.
    auto keep = weak_from_this().lock();
    // Empty once the last owner is gone, as during destruction; the data is then ignored.
    if (!keep) return;
    ++receiving_;
    qm_->cut(data, n, [this](const Packet& p) { dispatch(p.id, p.body); });
    --receiving_;
    // A handler that ended the connection still lets the rest of its chunk be cut and handled
    // (a reply may arrive in one chunk with the frame that ends the conversation).
    if (receiving_ == 0 && disconnectPending_) {
        // Reset before the call so the request is carried out once; receiving_ is 0, so
        // disconnect() now closes instead of deferring again.
        disconnectPending_ = false;
        disconnect();
    }
}

void NetManager::sendMsg(uint16_t id, const google::protobuf::Message& msg) {
    // Checked before anything is logged or sent, so an incomplete message leaves no trace but the
    // error.
    if (!msg.IsInitialized())
        throw eng::Error("NetManager:sendMsg " + std::to_string(id) + " " + msg.GetDescriptor()->name() +
                         " lacks required fields: " + msg.InitializationErrorString());
    logMessage("NetManager:sendMsg " + config_.name + " " + std::to_string(id), msg);
    std::string frame = encodeFrame(id, msg);
    // Offline, the body is also recorded without its 8 header bytes, ready to be parsed as a
    // message.
    if (offline_) sent_.push_back({id, std::string(msg.GetDescriptor()->name()), frame.substr(FRAME_HEADER_SIZE)});
    qm_->send(frame);
}

void NetManager::send(const google::protobuf::Message& msg) {
    // The command id is looked up from the message's type name, without its package.
    sendMsg(commandIdOf(msg.GetDescriptor()->name()), msg);
}

void NetManager::disconnect() {
    // Inside a listener this only leaves a note; receive() acts on it after the chunk.
    if (receiving_ > 0) {
        disconnectPending_ = true;
        return;
    }
    qm_->disconnect();
    qm_->close();
}

}  // namespace felt
