#pragma once
// One server connection: frames outgoing messages, hands each incoming packet to the listener of
// its command id, under the error hook, in arrival order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Guard.h"
#include "net/MessageLog.h"
#include "net/QmSocket.h"

namespace google::protobuf {
class Message;
}

namespace felt {

// An incoming packet as its listener sees it.
struct NetPacket {
    uint16_t id = 0;
    std::string_view body;
    const std::string* connection = nullptr;

    // The command id in decimal ("202"), the packet's event name.
    std::string name() const { return std::to_string(id); }

    // Parses the body as T; a body that does not parse throws eng::DataError, which the
    // dispatcher reports, and the next packet is handled. The decoded message is logged at debug level.
    template <class T>
    T decode(std::source_location loc = std::source_location::current()) const;
};

// A message the client sent on an offline connection, as its frame carried it.
struct SentFrame {
    uint16_t id = 0;
    std::string type;  // the message type it was built as
    std::string body;

    // The body as T; a frame of another type, or a body that does not parse, throws eng::Error.
    template <class T>
    T decode(std::source_location loc = std::source_location::current()) const;
};

struct NetConfig {
    std::string name = "QmControllerSocket";
    std::string host;
    int port = 0;
    std::function<void()> connectedlistener;        // once, at the first connect
    std::function<void()> repeatConnectlistener;    // each time a retry is scheduled
    std::function<void()> repeatConnectedlistener;  // each connect after a retry
};

class NetManager : public std::enable_shared_from_this<NetManager> {
public:
    using PacketListener = std::function<void(const NetPacket&)>;

    // Creates the connection and starts connecting at once, retrying for good.
    static std::shared_ptr<NetManager> create(NetConfig config);
    // The same without connecting: bytes come in through receive(), and what the client sends is
    // kept in sentFrames() (benchmarks, fuzzing and the tests of the features).
    static std::shared_ptr<NetManager> createOffline(NetConfig config);
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    // One listener per command id; adding another replaces it. The id is given in decimal ("101").
    void addEventListener(std::string_view idText, PacketListener fn);
    void addEventListener(uint16_t id, PacketListener fn);
    void removeEventListener(uint16_t id);
    // Counts the changes to the listener of id, so an owner can tell whether the listener there is
    // still the one it added.
    uint32_t listenerGeneration(uint16_t id) const { return id < generations_.size() ? generations_[id] : 0; }
    // A listener that receives the decoded message.
    template <class T>
    void addMessageListener(uint16_t id, std::function<void(const T&)> fn) {
        addEventListener(id, [fn = std::move(fn)](const NetPacket& p) { fn(p.decode<T>()); });
    }

    // Frames and writes msg; a message with an unset required field throws eng::Error and
    // nothing is sent. While the connection is down the frame is lost.
    void sendMsg(uint16_t id, const google::protobuf::Message& msg);
    // The same, with the id of the one command that carries the message's type.
    void send(const google::protobuf::Message& msg);

    // Offline only: every frame sent so far, oldest first.
    const std::vector<SentFrame>& sentFrames() const { return sent_; }
    void clearSentFrames() { sent_.clear(); }

    void setConnectedListener(std::function<void()> fn) { config_.connectedlistener = std::move(fn); }
    void setRepeatConnectListener(std::function<void()> fn) { config_.repeatConnectlistener = std::move(fn); }
    void setRepeatConnectedListener(std::function<void()> fn) { config_.repeatConnectedlistener = std::move(fn); }
    void setErrorCallBack(std::function<void()> fn) { errorCallBack_ = std::move(fn); }

    // Ends the connection for good: no retry follows. Called by a packet handler, it takes effect
    // once the chunk in hand has been cut and handled.
    void disconnect();
    bool isNetConnecting() const { return qm_->socket().isConnected(); }
    bool isConnecting() const { return isNetConnecting(); }
    const std::string& getName() const { return config_.name; }

    // The receiving path of every chunk the socket reads (also used to feed bytes directly).
    void receive(const char* data, size_t n);
    SocketTCP& socket() { return qm_->socket(); }
    QmSocket& framing() { return *qm_; }

private:
    explicit NetManager(NetConfig config);
    void install();
    // Scalars, not a Packet: a 16-byte reload of a just-written struct stalls store forwarding.
    void dispatch(uint16_t id, std::string_view body);
    void setListener(uint16_t id, PacketListener fn);
    void applyPending();

    NetConfig config_;
    std::function<void()> errorCallBack_;
    std::shared_ptr<QmSocket> qm_;
    std::vector<PacketListener> listeners_;  // indexed by command id
    std::vector<uint32_t> generations_;      // indexed by command id
    std::vector<std::pair<uint16_t, PacketListener>> pending_;  // changes made while dispatching
    std::string place_;
    int dispatching_ = 0;
    int receiving_ = 0;
    bool disconnectPending_ = false;
    bool offline_ = false;
    std::vector<SentFrame> sent_;
};

template <class T>
T SentFrame::decode(std::source_location loc) const {
    if (type != T::descriptor()->name())
        throw eng::Error("frame " + std::to_string(id) + " carries " + type + ", not " + std::string(T::descriptor()->name()),
                         loc);
    T msg;
    if (!msg.ParseFromString(body))
        throw eng::Error("cannot parse " + type + " from the body of sent frame " + std::to_string(id), loc);
    return msg;
}

template <class T>
T NetPacket::decode(std::source_location loc) const {
    T msg;
    if (!msg.ParseFromArray(body.data(), static_cast<int>(body.size())))
        throw eng::DataError("cannot parse " + std::string(T::descriptor()->name()) + " from a body of command " +
                             std::to_string(id) + " (" + std::to_string(body.size()) + " bytes)",
                         loc);
    logMessage(connection ? "NetManager:recv " + *connection + " " + name() : "NetManager:recv " + name(), msg);
    return msg;
}

}  // namespace felt
