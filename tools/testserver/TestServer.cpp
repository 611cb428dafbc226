/*
 * Runs a scripted login server and game server on loopback sockets, inside the caller's process
 * and on its clock. A scenario in JSON becomes scripts of replies, greetings and timed pushes, and
 * can also switch on a dealer that gets the first look at game frames. After start() opens the
 * ports, update() does the accepting, reading and writing; the send functions and the dealer only
 * queue segments on a connection, and the next write step sends them. Each received frame is
 * recorded before it is answered, so the record can be inspected later. Faults such as a cut or a
 * trickled frame are applied when a frame is turned into a segment.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "DealerTables.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace felt::testserver {

namespace {

const char* convName(Conversation c) { return c == Conversation::Login ? "login" : "game"; }

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Stepping over the inserted text keeps a replacement that contains the search text from being
    // replaced again without end.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
}

Fault parseFault(const std::string& s) {
    if (s.empty() || s == "none") return Fault::None;
    if (s == "closeMidFrame") return Fault::CloseMidFrame;
    if (s == "badLength") return Fault::BadLength;
    if (s == "garbageBody") return Fault::GarbageBody;
    if (s == "trickle") return Fault::Trickle;
    throw std::runtime_error("unknown fault \"" + s + "\"");
}

std::unique_ptr<google::protobuf::Message> messageFor(uint16_t id) {
    const CommandInfo* c = findCommand(id);
    if (!c) throw std::runtime_error("no command has id " + std::to_string(id));
    return std::unique_ptr<google::protobuf::Message>(c->prototype().New());
}

std::string serialiseJson(uint16_t id, const std::string& json) {
    auto msg = messageFor(id);
    auto status = google::protobuf::util::JsonStringToMessage(json, msg.get());
    if (!status.ok())
        throw std::runtime_error("body of " + std::to_string(id) + " (" + msg->GetDescriptor()->name() +
                                 "): " + std::string(status.message()));
    // The partial form skips the check for required fields, so a scenario body may leave some out.
    return msg->SerializePartialAsString();
}

// Shared by replies, greetings and pushes, but not every field counts in each: "when" is looked at
// only for replies to a request, and a push goes by its own "after" and "every" instead of
// "delay".
Reply parseReply(const nlohmann::json& j) {
    Reply r;
    r.id = j.at("cmd").get<uint16_t>();
    r.bodyJson = j.contains("body") ? j.at("body").dump() : "{}";
    r.delay = j.value("delay", 0.0);
    r.fault = parseFault(j.value("fault", std::string()));
    r.length = j.value("length", FRAME_LENGTH_LIMIT);
    if (j.contains("when")) r.whenJson = j.at("when").dump();
    // Checked now, so a scenario with a typo fails when it is loaded, not in the middle of a run.
    std::string probe = r.bodyJson;
    // The placeholders get their real values only in encodeReply, when the ports are known. A "0"
    // stands in here because protobuf's JSON parser takes a quoted number for an integer field, so
    // "${gamePort}" passes the check as "0".
    for (const char* p : {"${gamePort}", "${loginPort}", "${now}"}) replaceAll(probe, p, "0");
    serialiseJson(r.id, probe);
    return r;
}

// Gives a string without its JSON quotes, so 42 and "42" both become 42 and compare equal.
std::string asText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Whether the request carries every field of `when` with that value (numbers and their JSON
// strings compare equal, as int64 fields are written as strings).
bool requestMatches(uint16_t id, const std::string& body, const std::string& when) {
    const CommandInfo* c = findCommand(id);
    if (!c) return false;
    std::unique_ptr<google::protobuf::Message> msg(c->prototype().New());
    if (!msg->ParsePartialFromString(body)) return false;
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    // Without this, fields holding their default value would be left out of the JSON, and a
    // condition such as a field equal to 0 could not match. Names are printed in protobuf's
    // lowerCamelCase form, so the keys of the condition have to be written that way too.
    options.always_print_primitive_fields = true;
    if (!google::protobuf::util::MessageToJsonString(*msg, &json, options).ok()) return false;
    const auto got = nlohmann::json::parse(json);
    const auto wanted = nlohmann::json::parse(when);
    for (const auto& [key, value] : wanted.items())
        if (!got.contains(key) || asText(got.at(key)) != asText(value)) return false;
    return true;
}

Script parseScript(const nlohmann::json& j) {
    Script s;
    // A scenario without this conversation passes null and gets a script with nothing to say,
    // which still accepts and records.
    if (j.is_null()) return s;
    if (j.contains("replies"))
        for (const auto& [key, list] : j.at("replies").items()) {
            std::vector<Reply> replies;
            for (const auto& r : list) replies.push_back(parseReply(r));
            s.replies.emplace_back(static_cast<uint16_t>(std::stoi(key)), std::move(replies));
        }
    if (j.contains("onConnect"))
        for (const auto& r : j.at("onConnect")) s.onConnect.push_back(parseReply(r));
    if (j.contains("pushes"))
        for (const auto& p : j.at("pushes")) {
            Push push;
            push.frame = parseReply(p);
            push.after = p.value("after", 0.0);
            push.every = p.value("every", 0.0);
            s.pushes.push_back(std::move(push));
        }
    s.silent = j.value("silent", false);
    s.refuse = j.value("refuse", false);
    return s;
}

// One queued piece of output. pos counts the bytes already sent, so a segment that the socket
// takes only in part goes on from there in a later update.
struct Segment {
    std::string bytes;
    size_t pos = 0;
    bool trickle = false;
    bool closeAfter = false;
};

// Declared ahead because enableDealer uses it before its definition; the later unnamed namespace
// is the same one within this source file.
Segment segmentFor(std::string frame, Fault fault);

// Port 0 lets the system choose a free port, so the number actually in use is read back from the
// socket and returned through bound. Throws if the socket cannot be made, bound or listened on.
int openListener(uint16_t port, int backlog, uint16_t& bound) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
        // The text is taken before close, which may overwrite errno.
        std::string err = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + err);
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    bound = ntohs(a.sin_port);
    return fd;
}

}  // namespace

static DealerOptions parseDealer(const nlohmann::json& j) {
    // A key that is not in this list is rejected, so a misspelt option fails at loading instead of
    // silently leaving the default. A new option needs an entry here as well as its line below.
    static const char* const KEYS[] = {"seed",       "bots",       "turnTime",  "botThink",
                                       "streetPause", "handPause",  "botArrival", "startChips",
                                       "blinds",     "tournaments", "levelTime", "sngWait",
                                       "mttStart",   "mttSize"};
    for (const auto& [key, value] : j.items())
        if (std::find_if(std::begin(KEYS), std::end(KEYS), [&](const char* k) { return key == k; }) == std::end(KEYS))
            throw std::runtime_error("unknown dealer option \"" + key + "\"");
    // Each value falls back to the one the options struct starts with, so the defaults are kept in
    // one place.
    DealerOptions o;
    o.seed = j.value("seed", o.seed);
    o.bots = j.value("bots", o.bots);
    o.turnTime = j.value("turnTime", o.turnTime);
    o.botThink = j.value("botThink", o.botThink);
    o.streetPause = j.value("streetPause", o.streetPause);
    o.handPause = j.value("handPause", o.handPause);
    o.botArrival = j.value("botArrival", o.botArrival);
    o.startChips = j.value("startChips", o.startChips);
    o.tournaments = j.value("tournaments", o.tournaments);
    o.levelTime = j.value("levelTime", o.levelTime);
    o.sngWait = j.value("sngWait", o.sngWait);
    o.mttStart = j.value("mttStart", o.mttStart);
    o.mttSize = j.value("mttSize", o.mttSize);
    if (o.levelTime <= 0) throw std::runtime_error("dealer levelTime must be above 0");
    if (j.contains("blinds")) {
        const auto& b = j.at("blinds");
        o.blinds = {b.at(0).get<int64_t>(), b.at(1).get<int64_t>()};
        if (o.blinds.small <= 0 || o.blinds.big < o.blinds.small) throw std::runtime_error("dealer blinds must be 0 < small <= big");
    }
    return o;
}

Scenario Scenario::fromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text);
    Scenario s;
    s.name = j.value("name", std::string());
    s.login = parseScript(j.contains("login") ? j.at("login") : nlohmann::json());
    s.game = parseScript(j.contains("game") ? j.at("game") : nlohmann::json());
    if (j.contains("dealer")) s.dealer = parseDealer(j.at("dealer"));
    return s;
}

Scenario Scenario::fromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read scenario " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return fromJson(ss.str());
}

std::string Scenario::defaultPath() { return std::string(FELT_TESTSERVER_SCENARIOS) + "/default.json"; }

struct TestServer::Impl {
    struct Conn {
        int fd = -1;
        int index = 0;
        double acceptedAt = 0;
        FrameDecoder decoder;
        std::deque<Segment> out;
        // Filled at accept time from the pushes the script has then, index for index.
        std::vector<double> nextPush;  // per scenario push; < 0 when done
    };
    // Names the connection by its number and not by pointer, because the connection may be closed
    // and erased before the reply falls due; the reply then finds no taker and is dropped.
    struct Delayed {
        double due;
        int conn;
        Reply reply;
    };
    // One of the two conversations with its listener and clients. wantPort is what the caller
    // asked for, port what was really bound; port is kept when the listener closes, so that the
    // same number can be opened again.
    struct Side {
        explicit Side(Conversation c) : conv(c) {}
        Conversation conv;
        uint16_t wantPort = 0;
        uint16_t port = 0;
        int listenFd = -1;
        int dummyFd = -1;  // fills the accept queue while blackholed
        bool blackhole = false;
        int accepted = 0;
        std::vector<std::unique_ptr<Conn>> conns;
        std::vector<Delayed> delayed;
    };
    Side login{Conversation::Login}, game{Conversation::Game};
    Side& side(Conversation c) { return c == Conversation::Login ? login : game; }
    const Side& side(Conversation c) const { return c == Conversation::Login ? login : game; }

    // Only marks the connection as closed and leaves it in the list. update() can therefore close
    // one in the middle of a loop, and still knows its number when it tells the dealer at the end.
    static void closeConn(Conn& c) {
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
    }
    static void closeListener(Side& s) {
        if (s.listenFd >= 0) ::close(s.listenFd);
        if (s.dummyFd >= 0) ::close(s.dummyFd);
        s.listenFd = s.dummyFd = -1;
    }
    void listen(Side& s, int backlog) {
        closeListener(s);
        uint16_t bound = 0;
        // The first time, port is 0 and the wanted port is used; afterwards the bound one is. With
        // a wanted port of 0 the system might pick 40001, and each later reopening asks for 40001
        // again, so clients can reconnect to the address they know.
        s.listenFd = openListener(s.port ? s.port : s.wantPort, backlog, bound);
        s.port = bound;
    }
};

TestServer::TestServer(Scenario scenario, Ports ports) : impl_(std::make_unique<Impl>()), scenario_(std::move(scenario)) {
    impl_->login.wantPort = ports.login;
    impl_->game.wantPort = ports.game;
    if (scenario_.dealer) enableDealer(*scenario_.dealer);
}

// The callback looks the connection up by number for every message, so one meant for a player who
// has gone is dropped. It only queues: what the dealer says from its update leaves in the same
// update, while what it says on a close waits for the next. Calling this again replaces the dealer
// and its state.
void TestServer::enableDealer(const DealerOptions& options) {
    dealer_ = std::make_unique<DealerTables>(options, [this](int conn, uint16_t id, const google::protobuf::Message& msg) {
        for (auto& c : impl_->game.conns)
            if (c->index == conn && c->fd >= 0) c->out.push_back(segmentFor(encodeFrame(id, msg.SerializePartialAsString()), Fault::None));
    });
}

TestServer::~TestServer() {
    // Comes first so that the scheduler no longer holds a callback into this object when its
    // sockets go.
    detach();
    for (auto* s : {&impl_->login, &impl_->game}) {
        for (auto& c : s->conns) Impl::closeConn(*c);
        Impl::closeListener(*s);
    }
}

void TestServer::start() {
    impl_->listen(impl_->login, 64);
    impl_->listen(impl_->game, 64);
    // The ports stay reserved; a refusing side only closes its listener afterwards.
    if (scenario_.login.refuse) Impl::closeListener(impl_->login);
    if (scenario_.game.refuse) Impl::closeListener(impl_->game);
    eng::log::info("felt-testserver: login on 127.0.0.1:{}, game on 127.0.0.1:{}", impl_->login.port,
                   impl_->game.port);
}

uint16_t TestServer::loginPort() const { return impl_->login.port; }
uint16_t TestServer::gamePort() const { return impl_->game.port; }

Script& TestServer::script(Conversation c) { return c == Conversation::Login ? scenario_.login : scenario_.game; }

// Registers under this object as the key, which detach() uses to remove it again. An earlier
// attachment is dropped first, so time is not counted twice.
void TestServer::attach(eng::Scheduler& scheduler) {
    detach();
    attached_ = &scheduler;
    // Before the client's timers in every frame, so both sides see the same manual clock.
    scheduler.scheduleUpdate([this](float dt) { update(dt); }, this, -1000, false);
}

void TestServer::detach() {
    // The scheduler is touched only while the director lives; after that the pointer is just
    // forgotten.
    if (attached_ && eng::directorAlive()) attached_->unscheduleUpdate(this);
    attached_ = nullptr;
}

// Fills the placeholders as the frame is queued, not when the scenario is loaded, so ${now} in a
// delayed reply is the time it falls due. The body is serialised even for a garbage fault and
// throws if it does not fit the message.
std::string TestServer::encodeReply(const Reply& r) const {
    std::string json = r.bodyJson;
    replaceAll(json, "${gamePort}", std::to_string(impl_->game.port));
    replaceAll(json, "${loginPort}", std::to_string(impl_->login.port));
    replaceAll(json, "${now}", std::to_string(std::time(nullptr)));
    const std::string body = serialiseJson(r.id, json);
    switch (r.fault) {
        case Fault::GarbageBody:
            // A length-delimited field that claims more bytes than follow: parses as nothing.
            return encodeFrame(r.id, std::string_view("\x0a\x7fgarbage", 9));
        case Fault::BadLength: {
            std::string f = encodeFrame(r.id, body);
            // The length is the first field of the frame, so only those four bytes are
            // overwritten; the id and the body stay as encoded.
            ByteBuffer::storeU32(reinterpret_cast<uint8_t*>(f.data()), r.length);
            return f;
        }
        default:
            return encodeFrame(r.id, body);
    }
}

namespace {
Segment segmentFor(std::string frame, Fault fault) {
    Segment s;
    s.trickle = fault == Fault::Trickle;
    if (fault == Fault::CloseMidFrame) {
        // Half of the frame is sent and then the connection is closed: of a 30-byte frame the
        // client gets 15 bytes and the end of the stream.
        frame.resize(frame.size() / 2);
        s.closeAfter = true;
    }
    s.bytes = std::move(frame);
    return s;
}
}  // namespace

// Goes to each connection open now and is queued at once; the delay and the condition of the reply
// are not looked at.
void TestServer::send(Conversation c, const Reply& frame) {
    for (auto& conn : impl_->side(c).conns) conn->out.push_back(segmentFor(encodeReply(frame), frame.fault));
}

void TestServer::send(Conversation c, uint16_t id, const google::protobuf::Message& msg, Fault fault) {
    std::string frame = encodeFrame(id, msg.SerializePartialAsString());
    if (fault == Fault::GarbageBody) frame = encodeFrame(id, std::string_view("\x0a\x7fgarbage", 9));
    if (fault == Fault::BadLength) ByteBuffer::storeU32(reinterpret_cast<uint8_t*>(frame.data()), FRAME_LENGTH_LIMIT);
    for (auto& conn : impl_->side(c).conns) conn->out.push_back(segmentFor(frame, fault));
}

void TestServer::sendRaw(Conversation c, std::string bytes, bool trickle) {
    for (auto& conn : impl_->side(c).conns) {
        Segment s;
        s.bytes = bytes;
        s.trickle = trickle;
        conn->out.push_back(std::move(s));
    }
}

// Takes effect at once, so output still queued is lost. The dealer has to be told here, because
// the connections are gone from the list before update() could report them.
void TestServer::dropClients(Conversation c) {
    auto& s = impl_->side(c);
    for (auto& conn : s.conns) {
        Impl::closeConn(*conn);
        if (c == Conversation::Game && dealer_) dealer_->onClose(conn->index);
    }
    s.conns.clear();
}

// Affects new connects only; clients already connected stay. With no listener the system refuses a
// connect, and turning this off opens the same port again. It also ends a blackhole.
void TestServer::setRefuse(Conversation c, bool on) {
    auto& s = impl_->side(c);
    script(c).refuse = on;
    s.blackhole = false;
    if (on) Impl::closeListener(s);
    else impl_->listen(s, 64);
}

void TestServer::setBlackhole(Conversation c, bool on) {
    auto& s = impl_->side(c);
    s.blackhole = on;
    if (!on) {
        // Opening anew first closes the stuffed listener and the dummy connection that filled its
        // queue.
        impl_->listen(s, 64);
        return;
    }
    // A listener whose accept queue is full drops every SYN, so a connect neither completes nor
    // fails: what a server that has stopped answering looks like to the client.
    impl_->listen(s, 0);
    // This connection takes the one place that a backlog of 0 leaves on Linux. update() must not
    // accept while the blackhole is on, or it would free that place.
    s.dummyFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(s.port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s.dummyFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error(std::string("blackhole: ") + std::strerror(errno));
}

// While silent, frames are still read and recorded, but get no answer from the script or the
// dealer, and pushes and the dealer's clock stand still. Replies already waiting in the delayed
// list still go out when due.
void TestServer::setSilent(Conversation c, bool on) { script(c).silent = on; }

int TestServer::openConnections(Conversation c) const { return int(impl_->side(c).conns.size()); }
int TestServer::acceptedConnections(Conversation c) const { return impl_->side(c).accepted; }

std::vector<FrameRecord> TestServer::frames(Conversation c) const {
    std::vector<FrameRecord> out;
    for (const auto& f : frames_)
        if (f.conversation == c) out.push_back(f);
    return out;
}

std::vector<uint16_t> TestServer::ids(Conversation c) const {
    std::vector<uint16_t> out;
    for (const auto& f : frames_)
        if (f.conversation == c) out.push_back(f.id);
    return out;
}

std::string TestServer::received(Conversation c) const {
    std::string out;
    for (const auto& f : frames_)
        if (f.conversation == c) out += f.raw;
    return out;
}

void TestServer::clearRecord() { frames_.clear(); }

// The order of the steps matters: a reply without delay is queued while reading, falls due in the
// timer step and is written in the same call. Closed connections stay in the list until the end,
// so the dealer hears of each before it is erased.
void TestServer::update(double dt) {
    now_ += dt;
    for (auto* sp : {&impl_->login, &impl_->game}) {
        auto& s = *sp;
        Script& sc = script(s.conv);
        // Accept.
        while (s.listenFd >= 0 && !s.blackhole) {
            int fd = ::accept4(s.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Impl::Conn>();
            c->fd = fd;
            // Numbers start at 1 on each side and are not used again, so a late reply cannot reach
            // a newer client.
            c->index = ++s.accepted;
            c->acceptedAt = now_;
            for (const auto& p : sc.pushes) c->nextPush.push_back(now_ + p.after);
            if (!sc.silent)
                for (const auto& r : sc.onConnect) s.delayed.push_back({now_ + r.delay, c->index, r});
            eng::log::debug("felt-testserver: {} connection {} accepted", convName(s.conv), c->index);
            s.conns.push_back(std::move(c));
        }
        // Read and answer.
        for (auto& cp : s.conns) {
            auto& c = *cp;
            char buf[65536];
            for (;;) {
                const ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                // Zero means the client has closed. The excepted error codes mean only that there
                // is nothing to read now, and the next update tries again.
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    Impl::closeConn(c);
                    break;
                }
                if (n < 0) break;
                // One read may hold several frames or just part of one; the decoder is kept per
                // connection and calls back for each complete frame.
                auto r = c.decoder.feed(reinterpret_cast<const uint8_t*>(buf), size_t(n), [&](const Packet& p) {
                    // Steps back from the body to the header in front of it, so the record holds
                    // the whole frame as it came. This relies on the decoder handing out a body
                    // that lies directly behind its header in memory.
                    FrameRecord rec{s.conv, c.index, now_, p.id,
                                    std::string(p.body.data() - FRAME_HEADER_SIZE, p.body.size() + FRAME_HEADER_SIZE)};
                    eng::log::debug("felt-testserver: {} received {} ({} bytes of body)", convName(s.conv), p.id,
                                    p.body.size());
                    frames_.push_back(std::move(rec));
                    if (sc.silent) return;
                    // The dealer is asked first; only a frame it does not take falls through to
                    // the scripted replies.
                    if (s.conv == Conversation::Game && dealer_ &&
                        dealer_->onFrame(c.index, p.id, std::string(p.body.begin(), p.body.end())))
                        return;
                    const std::string body(p.body);
                    for (const auto& [on, replies] : sc.replies) {
                        if (on != p.id) continue;
                        // Among the conditional replies to one request only the first match is
                        // sent, while those without a condition are always sent. With the list A
                        // if x=1, B if x=1, C without condition, a request with x=1 gets A and C.
                        // C is thus an addition, not a fallback.
                        bool answered = false;
                        for (const auto& reply : replies) {
                            if (reply.whenJson) {
                                if (answered || !requestMatches(p.id, body, *reply.whenJson)) continue;
                                answered = true;
                            }
                            s.delayed.push_back({now_ + reply.delay, c.index, reply});
                        }
                    }
                });
                if (r.error) {
                    eng::log::warn("felt-testserver: {} bad frame length {}; closing", convName(s.conv), r.badLength);
                    Impl::closeConn(c);
                    break;
                }
            }
        }
        // Timers: pushes and delayed answers.
        for (auto& cp : s.conns) {
            if (cp->fd < 0 || sc.silent) continue;
            // Both sizes are checked because the script can be changed after a client was
            // accepted; a push added later has no due time on the older connections.
            for (size_t i = 0; i < cp->nextPush.size() && i < sc.pushes.size(); ++i) {
                // The small margin absorbs rounding in the summed clock: ten steps of 0.1 add up
                // to just under 1, and a push due at 1 should still go out on the tenth.
                if (cp->nextPush[i] < 0 || now_ + 1e-9 < cp->nextPush[i]) continue;
                const auto& p = sc.pushes[i];
                cp->out.push_back(segmentFor(encodeReply(p.frame), p.frame.fault));
                // Counted from the due time and not from now, so late updates cause no drift:
                // after 1 and every 2 gives 1, 3, 5. After a long step each update sends one
                // overdue push until it has caught up. A push without a period is marked done with
                // -1.
                cp->nextPush[i] = p.every > 0 ? cp->nextPush[i] + p.every : -1;
            }
        }
        std::vector<Impl::Delayed> later;
        for (auto& d : s.delayed) {
            if (now_ + 1e-9 < d.due) {
                later.push_back(std::move(d));
                continue;
            }
            for (auto& cp : s.conns)
                if (cp->index == d.conn && cp->fd >= 0) cp->out.push_back(segmentFor(encodeReply(d.reply), d.reply.fault));
        }
        s.delayed = std::move(later);
        // Runs before the write step, so that what the dealer queues now leaves in this update.
        if (s.conv == Conversation::Game && dealer_ && !sc.silent) dealer_->update(now_);
        // Write.
        for (auto& cp : s.conns) {
            auto& c = *cp;
            while (c.fd >= 0 && !c.out.empty()) {
                auto& seg = c.out.front();
                // A trickled segment gives one byte per update, so a 20-byte frame needs at least
                // 20 updates to arrive.
                const size_t want = seg.trickle ? 1 : seg.bytes.size() - seg.pos;
                // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE,
                // which ends the process by default. An empty segment skips the call and counts as
                // sent.
                const ssize_t n = want ? ::send(c.fd, seg.bytes.data() + seg.pos, want, MSG_NOSIGNAL | MSG_DONTWAIT) : 0;
                if (n < 0) {
                    // A full socket buffer is no failure: the segment stays at the front and goes
                    // on in the next update.
                    if (errno != EAGAIN && errno != EWOULDBLOCK) Impl::closeConn(c);
                    break;
                }
                seg.pos += size_t(n);
                if (seg.pos < seg.bytes.size()) break;
                // Copied before the pop, which destroys the segment that seg refers to.
                const bool close = seg.closeAfter, trickled = seg.trickle;
                c.out.pop_front();
                if (close) Impl::closeConn(c);
                // Stops here so that the next segment does not start in the same update as the
                // last trickled byte.
                if (trickled) break;
            }
        }
        if (s.conv == Conversation::Game && dealer_)
            for (auto& cp : s.conns)
                if (cp->fd < 0) dealer_->onClose(cp->index);
        std::erase_if(s.conns, [](const auto& c) { return c->fd < 0; });
    }
}

}  // namespace felt::testserver
