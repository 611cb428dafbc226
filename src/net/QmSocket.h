#pragma once
// The framing layer of one connection: owns the socket, cuts its bytes into packets and hands each
// one on in arrival order, as soon as its last byte is in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/Frame.h"
#include "net/SocketTCP.h"

namespace felt {

class QmSocket : public std::enable_shared_from_this<QmSocket> {
public:
    using Callback = std::function<void()>;
    using PacketCallback = std::function<void(const Packet&)>;

    static std::shared_ptr<QmSocket> create(std::string name);
    QmSocket(const QmSocket&) = delete;
    QmSocket& operator=(const QmSocket&) = delete;

    Callback onConnected, onReconnect, onReconnected, onError;
    // Each packet, when the owner lets this layer cut the bytes (receive()).
    PacketCallback onPacket;
    // Each chunk received, when the owner cuts them itself (NetManager does, so that its dispatch
    // is inlined into the cutting loop).
    std::function<void(const char*, size_t)> onData;

    void connect(std::optional<std::string> host = {}, std::optional<int> port = {},
                 std::optional<bool> retry = {});
    void send(std::string_view frame) { socket_->send(frame); }
    void disconnect() { socket_->disconnect(); }
    void close() { socket_->close(); }

    // The receiving path of SOCKET_TCP_DATA: cut, then hand on each packet.
    void receive(const char* data, size_t n);
    // Cuts with the caller's own packet handler; returns false after a protocol error, which has
    // been logged and has closed the connection.
    template <class F>
    bool cut(const char* data, size_t n, F&& onPacketFn) {
        auto r = decoder_.feed(reinterpret_cast<const uint8_t*>(data), n, onPacketFn);
        if (r.error) protocolError(r.badLength, data, n);
        return !r.error;
    }

    SocketTCP& socket() { return *socket_; }
    const std::string& getName() const { return name_; }
    size_t buffered() const { return decoder_.buffered(); }

private:
    explicit QmSocket(std::string name);
    void install();
    void protocolError(uint32_t badLength, const char* data, size_t n);

    std::string name_;
    std::shared_ptr<SocketTCP> socket_;
    FrameDecoder decoder_;
};

}  // namespace felt
