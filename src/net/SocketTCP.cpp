/*
 * Runs a TCP connection as a state machine driven by scheduler timers. connect() opens the socket
 * and starts checkConnect(), which ends in onConnected() or a time-out; onConnected() starts
 * poll(), which flushes queued output and raises received bytes as DATA events. A lost connection
 * goes through gone() and drop(), a timed-out attempt through connectFailure(), and both reach
 * scheduleRetry(), which connects again later if retrying is on. Listeners run inside these steps
 * and may close or reconnect the socket; a changed generation_ reveals that.
 */
#include "net/SocketTCP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace felt {

namespace {
constexpr const char* KEY_POLL = "SocketTCP:poll";
constexpr const char* KEY_CHECK = "SocketTCP:connectCheck";
constexpr const char* KEY_RETRY = "SocketTCP:retry";
// One poll reads at most this much, so a flood cannot hold the frame loop.
constexpr size_t MAX_READ_PER_POLL = 16u << 20;

eng::Scheduler& scheduler() { return eng::Director::getInstance().getScheduler(); }

// Starts connecting to the first resolved address. With neither flag set the attempt is still in
// progress, and checkConnect() finds out how it ends. A descriptor returned here belongs to the
// caller, even when failed is set.
int openAndConnect(const std::string& host, int port, bool& done, bool& failed) {
    done = failed = false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res); rc != 0 || !res) {
        eng::log::warn("SocketTCP: cannot resolve {}: {}", host, ::gai_strerror(rc));
        failed = true;
        return -1;
    }
    int fd = ::socket(res->ai_family, res->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, res->ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(res);
        failed = true;
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int rc = ::connect(fd, res->ai_addr, res->ai_addrlen);
    ::freeaddrinfo(res);
    if (rc == 0 || errno == EISCONN) done = true;
    else if (errno != EINPROGRESS && errno != EINTR) failed = true;
    return fd;
}
}  // namespace

SocketTCP::Timing& SocketTCP::timing() {
    static Timing t;
    return t;
}

SocketTCP::~SocketTCP() {
    // At shutdown the director may be gone before the socket, and its scheduler with it.
    if (eng::directorAlive()) scheduler().unscheduleAllForTarget(this);
    closeFd();
}

SocketTCP& SocketTCP::setName(std::string name) {
    name_ = std::move(name);
    return *this;
}
SocketTCP& SocketTCP::setTickTime(float seconds) {
    timing().tick = seconds;
    return *this;
}
SocketTCP& SocketTCP::setReconnTime(float seconds) {
    timing().reconnect = seconds;
    return *this;
}
SocketTCP& SocketTCP::setConnFailTime(float seconds) {
    timing().connectTimeout = seconds;
    return *this;
}

void SocketTCP::addEventListener(std::string_view event, Listener fn) {
    // Only a view of the event name is stored, so its text must outlive the socket; the EVENT_
    // constants do.
    listeners_.emplace_back(event, std::move(fn));
}

void SocketTCP::raise(std::string_view event, std::string_view data) {
    const Event e{event, data};
    // Index loop: a listener may add listeners.
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].first == event) {
            // Called through a copy, because a listener that adds or removes listeners could
            // otherwise move or destroy the function while it runs.
            auto fn = listeners_[i].second;
            fn(e);
        }
}

void SocketTCP::closeFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Unsent bytes belong to the old stream and must not open the next one.
    out_.clear();
    outPos_ = 0;
}

void SocketTCP::connect(std::optional<std::string> host, std::optional<int> port, std::optional<bool> retry) {
    if (host) host_ = std::move(*host);
    if (port) port_ = *port;
    if (retry) retry_ = *retry;
    auto& s = scheduler();
    s.unschedule(KEY_RETRY, this);
    s.unschedule(KEY_POLL, this);
    s.unschedule(KEY_CHECK, this);
    closeFd();
    ++generation_;
    connected_ = false;
    waitTime_ = 0;
    state_ = State::Connecting;
    bool done = false;
    fd_ = openAndConnect(host_, port_, done, attemptFailed_);
    if (done) {
        onConnected();
        return;
    }
    // A refused or failed attempt still waits out its time-out, so the rhythm stays the same.
    auto w = weak();
    s.schedule([w](float) { if (auto self = w.lock()) self->checkConnect(); }, this, timing().tick, false, KEY_CHECK);
}

void SocketTCP::checkConnect() {
    waitTime_ += timing().tick;
    // Time is counted in nominal ticks: at 0.1 and 3.0 the 30th check times out, and the small
    // margin keeps float rounding from delaying it to the 31st. This precedes the attemptFailed_
    // test so that failed attempts get here too.
    if (waitTime_ + 1e-4f >= timing().connectTimeout) {
        waitTime_ = 0;
        eng::log::info("SocketTCP: {} connect to {}:{} timed out", name_, host_, port_);
        close();
        connectFailure();
        return;
    }
    if (attemptFailed_ || fd_ < 0) return;
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) onConnected();
    else attemptFailed_ = true;
}

void SocketTCP::onConnected() {
    connected_ = true;
    state_ = State::Connected;
    auto& s = scheduler();
    s.unschedule(KEY_CHECK, this);
    const uint64_t gen = generation_;
    eng::log::info("SocketTCP: {} connected to {}:{}", name_, host_, port_);
    // The retry timer sets isReconnect_, so a connection reached by a retry is announced as
    // RECONNECTED even if no earlier attempt succeeded. Polling starts after the listeners have
    // run, so no DATA from this connection precedes the event.
    raise(isReconnect_ ? EVENT_RECONNECTED : EVENT_CONNECTED);
    if (gen != generation_ || fd_ < 0) return;  // a listener closed it again
    auto w = weak();
    s.schedule([w](float) { if (auto self = w.lock()) self->poll(); }, this, timing().tick, false, KEY_POLL);
}

void SocketTCP::poll() {
    auto keep = shared_from_this();  // a listener may drop the last owner
    if (fd_ < 0) return;
    flushOutput();
    const uint64_t gen = generation_;
    char buf[65536];
    size_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<float>(timing().readBudget);
    while (total < MAX_READ_PER_POLL) {
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            total += size_t(n);
            raise(EVENT_DATA, std::string_view(buf, size_t(n)));
            if (gen != generation_ || fd_ < 0) return;  // closed or shut down by a listener
            if (std::chrono::steady_clock::now() - start >= budget) return;
            continue;
        }
        if (n == 0) {
            gone(true);
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        eng::log::info("SocketTCP: {} read failed: {}", name_, std::strerror(errno));
        gone(false);
        return;
    }
}

void SocketTCP::gone(bool peerClosed) {
    const bool wasConnected = connected_;
    if (peerClosed) eng::log::info("SocketTCP: {} Server Socket Close", name_);
    close();
    // After disconnect() connected_ is already false, so the end of stream that follows settles in
    // Down without a second CLOSED or a retry.
    if (wasConnected) drop();
    else if (!peerClosed) connectFailure();
    else state_ = State::Down;
}

void SocketTCP::drop() {
    // Cleared first so that CLOSED listeners see the socket as down. The retry comes after them,
    // so a disconnect() made by one still prevents it.
    connected_ = false;
    raise(EVENT_CLOSED);
    scheduleRetry();
}

void SocketTCP::connectFailure() {
    raise(EVENT_CONNECT_FAILURE);
    scheduleRetry();
}

void SocketTCP::scheduleRetry() {
    if (!retry_) {
        state_ = State::Down;
        return;
    }
    // With the default timing a refused attempt runs to its 3 s time-out and then waits 5 s here,
    // so attempts start about 8 s apart.
    auto& s = scheduler();
    s.unschedule(KEY_RETRY, this);
    state_ = State::WaitingRetry;
    auto w = weak();
    s.scheduleOnce(
        [w](float) {
            if (auto self = w.lock()) {
                self->isReconnect_ = true;
                self->connect();
            }
        },
        this, timing().reconnect, false, KEY_RETRY);
    // Raised once the timer exists, so a listener that calls disconnect() cancels it.
    raise(EVENT_RECONNECT);
}

void SocketTCP::send(std::string_view bytes) {
    if (!connected_ || fd_ < 0) {
        eng::log::info("SocketTCP: {} is not connected; {} bytes dropped", name_, bytes.size());
        return;
    }
    if (outPos_ == out_.size()) {
        out_.clear();
        outPos_ = 0;
    }
    out_.append(bytes);
    flushOutput();
}

// Writes from outPos_ until the kernel takes no more: if it takes 60 of 100 bytes, outPos_ is 60
// and the next poll() or send() goes on with the other 40. MSG_NOSIGNAL makes a write to a broken
// connection return an error instead of raising SIGPIPE.
void SocketTCP::flushOutput() {
    while (fd_ >= 0 && outPos_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + outPos_, out_.size() - outPos_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outPos_ += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // A broken connection: the bytes are lost; the next read sees the end.
        eng::log::info("SocketTCP: {} write failed: {}", name_, std::strerror(errno));
        out_.clear();
        outPos_ = 0;
        return;
    }
    if (outPos_ == out_.size()) {
        out_.clear();
        outPos_ = 0;
    }
}

void SocketTCP::close() {
    auto& s = scheduler();
    s.unschedule(KEY_CHECK, this);
    s.unschedule(KEY_POLL, this);
    ++generation_;
    const bool wasOpen = fd_ >= 0;
    closeFd();
    // WaitingRetry is kept, because the retry timer is not cancelled here and still fires.
    if (state_ == State::Connecting || state_ == State::Connected) state_ = State::Down;
    if (wasOpen) raise(EVENT_CLOSE);
}

void SocketTCP::disconnect() {
    retry_ = false;
    scheduler().unschedule(KEY_RETRY, this);
    const bool was = connected_;
    connected_ = false;
    state_ = State::Down;
    ++generation_;
    // Shut down, not closed: a running poll timer reads the end of the stream, and gone() then
    // closes the descriptor.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (was) eng::log::info("SocketTCP: {} Client Net Disconnect", name_);
    raise(EVENT_CLOSED);
}

void SocketTCP::abort() {
    if (fd_ < 0 && !connected_) return;
    gone(false);
}

}  // namespace felt
