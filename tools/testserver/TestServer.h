#pragma once
// felt-testserver: our own peer for both conversations on 127.0.0.1, driven by a scenario (what to
// answer, what to push and when, which faults to inject). It records every frame it receives.
// Single-threaded: update(dt) accepts, reads, answers and runs its timers; tests attach it to the
// engine's scheduler so the manual clock drives client and peer together.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DealerRecords.h"
#include "net/Frame.h"
#include "proto/Commands.h"

namespace google::protobuf {
class Message;
}
namespace eng {
class Scheduler;
}

namespace felt::testserver {

class DealerTables;

enum class Fault {
    None,
    CloseMidFrame,  // half of the frame, then the connection closes
    BadLength,      // the length field says `length` (102400 unless given)
    GarbageBody,    // a body that parses as no message
    Trickle,        // one byte per update
};

// One frame to send: a command and its body in protobuf's JSON form. "${gamePort}",
// "${loginPort}" and "${now}" (wall seconds) in the JSON are replaced when it is sent.
struct Reply {
    uint16_t id = 0;
    std::string bodyJson = "{}";
    double delay = 0;
    Fault fault = Fault::None;
    uint32_t length = FRAME_LENGTH_LIMIT;
    // Unset: sent on every request. Set: one of the command's alternatives, sent when it is the
    // first whose fields all equal the request's (protobuf JSON form; {} matches any request).
    std::optional<std::string> whenJson = std::nullopt;
};

struct Push {
    Reply frame;
    double after = 0;  // seconds after the connection was accepted
    double every = 0;  // 0: once
};

struct Script {
    std::vector<std::pair<uint16_t, std::vector<Reply>>> replies;  // command received -> frames sent
    std::vector<Reply> onConnect;
    std::vector<Push> pushes;
    bool silent = false;  // reads and records, never answers or pushes
    bool refuse = false;  // no listener: connects are refused
};

struct Scenario {
    std::string name;
    Script login, game;
    // The local dealer runs the cash tables on the game conversation (key "dealer").
    std::optional<DealerOptions> dealer;

    // Throws std::runtime_error naming the problem (unknown command, bad JSON, unknown field).
    static Scenario fromJson(const std::string& text);
    static Scenario fromFile(const std::string& path);
    // The scenario the peer runs when none is given: the login road and the game login.
    static std::string defaultPath();
};

struct FrameRecord {
    Conversation conversation;
    int connection = 0;  // accept order within the conversation, from 1
    double time = 0;     // peer time at arrival
    uint16_t id = 0;
    std::string raw;     // the whole frame, header included
    std::string body() const { return raw.substr(FRAME_HEADER_SIZE); }
};

struct Ports {
    uint16_t login = 0;  // 0: an ephemeral port
    uint16_t game = 0;
};

class TestServer {
public:
    explicit TestServer(Scenario scenario = {}, Ports ports = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds both listeners on 127.0.0.1; throws std::runtime_error when a port is taken.
    void start();
    uint16_t loginPort() const;
    uint16_t gamePort() const;

    // One step of the peer: accept, read, answer, timers, trickled output.
    void update(double dt);
    // Runs update() every frame of that scheduler, until detach() or destruction.
    void attach(eng::Scheduler& scheduler);
    void detach();
    double now() const { return now_; }

    // Every frame received, in order of arrival, and the raw bytes of one conversation.
    const std::vector<FrameRecord>& frames() const { return frames_; }
    std::vector<FrameRecord> frames(Conversation c) const;
    std::vector<uint16_t> ids(Conversation c) const;
    std::string received(Conversation c) const;
    void clearRecord();

    // Sends to every open connection of a conversation now.
    void send(Conversation c, uint16_t id, const google::protobuf::Message& msg, Fault fault = Fault::None);
    void send(Conversation c, const Reply& frame);
    void sendRaw(Conversation c, std::string bytes, bool trickle = false);

    // Faults switched by hand.
    void dropClients(Conversation c);                  // closes every open connection
    void setRefuse(Conversation c, bool on);           // closes or reopens the listener
    void setBlackhole(Conversation c, bool on);        // connects never complete
    void setSilent(Conversation c, bool on);
    Script& script(Conversation c);

    int openConnections(Conversation c) const;
    int acceptedConnections(Conversation c) const;

    // Serialises a reply's JSON body as the message its command carries.
    std::string encodeReply(const Reply& r) const;

    // The local dealer answers the table requests of the game conversation from now on; the
    // scenario keeps every other command.
    void enableDealer(const DealerOptions& options);
    DealerTables* dealer() { return dealer_.get(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Scenario scenario_;
    std::unique_ptr<DealerTables> dealer_;
    std::vector<FrameRecord> frames_;
    double now_ = 0;
    eng::Scheduler* attached_ = nullptr;
};

}  // namespace felt::testserver
