#pragma once
// One TCP connection: non-blocking, polled from scheduler timers (no thread), with a timed connect
// and a delayed reconnect after every drop or failed attempt. Knows nothing of packets.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace felt {

class SocketTCP : public std::enable_shared_from_this<SocketTCP> {
public:
    static constexpr std::string_view EVENT_DATA = "SOCKET_TCP_DATA";
    static constexpr std::string_view EVENT_CLOSE = "SOCKET_TCP_CLOSE";
    static constexpr std::string_view EVENT_CLOSED = "SOCKET_TCP_CLOSED";
    static constexpr std::string_view EVENT_CONNECTED = "SOCKET_TCP_CONNECTED";
    static constexpr std::string_view EVENT_RECONNECT = "SOCKET_TCP_RECONNECT";
    static constexpr std::string_view EVENT_RECONNECTED = "SOCKET_TCP_RECONNECTED";
    static constexpr std::string_view EVENT_CONNECT_FAILURE = "SOCKET_TCP_CONNECT_FAILURE";

    enum class State { NotStarted, Connecting, Connected, WaitingRetry, Down };

    struct Event {
        std::string_view name;
        std::string_view data;  // the bytes of a DATA event
    };
    using Listener = std::function<void(const Event&)>;

    // The timing is one for all sockets: setting it through any socket changes it for every one.
    struct Timing {
        float tick = 0.1f;         // data poll and connect check
        float reconnect = 5.0f;    // delay before the next attempt
        float connectTimeout = 3.0f;
        // One poll stops reading after this much wall time; the rest waits in the kernel for the
        // next poll, so a flood of bytes cannot hold the frame loop.
        float readBudget = 0.008f;
    };
    static Timing& timing();

    static std::shared_ptr<SocketTCP> create() { return std::shared_ptr<SocketTCP>(new SocketTCP()); }
    ~SocketTCP();
    SocketTCP(const SocketTCP&) = delete;
    SocketTCP& operator=(const SocketTCP&) = delete;

    SocketTCP& setName(std::string name);
    SocketTCP& setTickTime(float seconds);
    SocketTCP& setReconnTime(float seconds);
    SocketTCP& setConnFailTime(float seconds);

    // Starts an attempt; an absent argument keeps the earlier value.
    void connect(std::optional<std::string> host = {}, std::optional<int> port = {},
                 std::optional<bool> retry = {});
    // Queues bytes for writing. While not connected they are dropped (logged, no error).
    void send(std::string_view bytes);
    // Closes the socket and stops the poll and the connect check; raises CLOSE if it was open.
    void close();
    // The end the owner asks for: no longer connected, shut down, CLOSED, retrying off.
    void disconnect();
    // A protocol error seen by the layer above: handled exactly like a drop by the peer.
    void abort();

    bool isConnected() const { return connected_; }
    bool isReconnect() const { return isReconnect_; }
    State state() const { return state_; }
    const std::string& getName() const { return name_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // Bytes written by the caller that the kernel has not taken yet.
    size_t pendingOutput() const { return out_.size() - outPos_; }

    void addEventListener(std::string_view event, Listener fn);
    void removeAllEventListeners() { listeners_.clear(); }

private:
    SocketTCP() = default;

    std::string name_ = "SocketTCP";
    std::string host_;
    int port_ = 0;
    bool retry_ = false;
    bool connected_ = false;
    bool isReconnect_ = false;
    bool attemptFailed_ = false;  // the kernel gave up; the attempt still runs to its time-out
    State state_ = State::NotStarted;
    int fd_ = -1;
    float waitTime_ = 0;
    uint64_t generation_ = 0;  // bumped whenever the socket is closed or shut down
    std::string out_;
    size_t outPos_ = 0;
    std::vector<std::pair<std::string_view, Listener>> listeners_;

    void raise(std::string_view event, std::string_view data = {});
    void checkConnect();
    void onConnected();
    void poll();
    void gone(bool peerClosed);
    void drop();
    void connectFailure();
    void scheduleRetry();
    void flushOutput();
    void closeFd();
    std::weak_ptr<SocketTCP> weak() { return weak_from_this(); }
};

}  // namespace felt
