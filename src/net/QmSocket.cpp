/*
 * Ties a SocketTCP to a frame decoder: socket events go to the owner's callbacks, and received
 * bytes go either raw to onData or through receive() and cut() to onPacket. The decoder keeps the
 * unfinished tail of the stream between chunks, so it is cleared at each connect and close. A bad
 * length ends in protocolError(), which gives up the connection.
 */
#include "net/QmSocket.h"

#include <algorithm>

#include "engine/Log.h"

namespace felt {

namespace {
// Shows at most 32 bytes: a chunk of 40 gives 64 digits and "...".
std::string hexPrefix(const char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    const size_t k = std::min<size_t>(n, 32);
    for (size_t i = 0; i < k; ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    if (k < n) out += "...";
    return out;
}
}  // namespace

std::shared_ptr<QmSocket> QmSocket::create(std::string name) {
    // install() needs weak_from_this(), which is empty until a shared_ptr owns the object, so the
    // constructor cannot call it.
    auto s = std::shared_ptr<QmSocket>(new QmSocket(std::move(name)));
    s->install();
    return s;
}

QmSocket::QmSocket(std::string name) : name_(std::move(name)), socket_(SocketTCP::create()) {
    socket_->setName(name_);
}

void QmSocket::install() {
    // The socket's listeners hold a weak pointer, since a strong one would form a cycle with
    // socket_. Locking it keeps this object alive while a handler runs.
    std::weak_ptr<QmSocket> w = weak_from_this();
    auto on = [this, w](std::string_view event, auto fn) {
        socket_->addEventListener(event, [w, fn](const SocketTCP::Event& e) {
            if (auto self = w.lock()) fn(*self, e);
        });
    };
    // Bytes of a frame cut off by a drop must never be joined to the next connection's.
    on(SocketTCP::EVENT_CONNECTED, [](QmSocket& s, const SocketTCP::Event&) {
        s.decoder_.clear();
        if (s.onConnected) s.onConnected();
    });
    on(SocketTCP::EVENT_RECONNECTED, [](QmSocket& s, const SocketTCP::Event&) {
        s.decoder_.clear();
        if (s.onReconnected) s.onReconnected();
    });
    on(SocketTCP::EVENT_RECONNECT, [](QmSocket& s, const SocketTCP::Event&) {
        if (s.onReconnect) s.onReconnect();
    });
    on(SocketTCP::EVENT_CONNECT_FAILURE, [](QmSocket& s, const SocketTCP::Event&) {
        if (s.onError) s.onError();
    });
    on(SocketTCP::EVENT_DATA, [](QmSocket& s, const SocketTCP::Event& e) {
        if (s.onData) s.onData(e.data.data(), e.data.size());
        else s.receive(e.data.data(), e.data.size());
    });
    on(SocketTCP::EVENT_CLOSE, [](QmSocket& s, const SocketTCP::Event&) {
        s.decoder_.clear();
        eng::log::info("QmSocket: {} SOCKET_TCP_CLOSE", s.name_);
    });
    on(SocketTCP::EVENT_CLOSED, [](QmSocket& s, const SocketTCP::Event&) {
        s.decoder_.clear();
        eng::log::info("QmSocket: {} SOCKET_TCP_CLOSED", s.name_);
    });
}

void QmSocket::connect(std::optional<std::string> host, std::optional<int> port, std::optional<bool> retry) {
    socket_->connect(std::move(host), port, retry);
}

void QmSocket::receive(const char* data, size_t n) {
    // onPacket may release the last owner while the decoder is still looping.
    auto keep = shared_from_this();
    cut(data, n, [this](const Packet& p) {
        if (onPacket) onPacket(p);
    });
}

void QmSocket::protocolError(uint32_t badLength, const char* data, size_t n) {
    // Whatever follows a bad length cannot be trusted: drop the connection and let it reconnect.
    eng::log::error("QmSocket: {} bad frame length {} (chunk of {} bytes: {}); closing", name_, badLength, n,
                    hexPrefix(data, n));
    // Cleared here too, because abort() returns without raising events when the socket is already
    // down.
    decoder_.clear();
    socket_->abort();
}

}  // namespace felt
