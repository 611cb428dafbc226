// Every command id of both schemas, with arbitrary bodies, through the real receiving path:
// framing, dispatch under the error hook, parsing with the command's message, the redacted dump.
// A body that does not parse must come out as a reported error, never as a crash.
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Guard.h"
#include "net/Frame.h"
#include "net/MessageLog.h"
#include "net/NetManager.h"
#include "proto/Commands.h"

namespace {

struct Harness {
    std::shared_ptr<felt::NetManager> net;
    size_t handled = 0, reported = 0, refused = 0, inputs = 0;
    bool throwNext = false;

    Harness() {
        spdlog::set_level(spdlog::level::off);
        google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
        eng::setErrorReporter([this](const eng::ErrorReport&) { ++reported; });
        felt::NetConfig cfg;
        cfg.name = "fuzz";
        net = felt::NetManager::createOffline(cfg);
        for (const auto& c : felt::commandTable()) {
            const felt::CommandInfo* info = &c;
            net->addEventListener(c.id, [this, info](const felt::NetPacket& p) {
                std::unique_ptr<google::protobuf::Message> m(info->prototype().New());
                if (!m->ParseFromArray(p.body.data(), int(p.body.size()))) {
                    // Every report symbolises a backtrace, which would make this target a
                    // hundred times slower: one input in 64 sends its first refusal through
                    // the error hook, the others only count theirs.
                    if (!throwNext) {
                        ++refused;
                        return;
                    }
                    throwNext = false;
                    throw eng::Error("cannot parse " + std::string(info->messageName));
                }
                ++handled;
                if (felt::redactedDump(*m).empty()) std::abort();
            });
        }
    }
};

}  // namespace

// Input: records of [command index, body length, body...]; the frames are then fed in two pieces
// cut where the last byte says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    const auto table = felt::commandTable();
    std::string stream;
    size_t frames = 0, pos = 0;
    while (pos + 2 <= size) {
        const auto& cmd = table[data[pos] % table.size()];
        const size_t len = std::min<size_t>(data[pos + 1], size - pos - 2);
        stream += felt::encodeFrame(cmd.id, std::string_view(reinterpret_cast<const char*>(data + pos + 2), len));
        pos += 2 + len;
        ++frames;
    }
    const size_t before = h.handled + h.reported + h.refused;
    h.throwNext = ++h.inputs % 64 == 0;
    const size_t cut = size ? data[size - 1] % (stream.size() + 1) : 0;
    h.net->receive(stream.data(), cut);
    h.net->receive(stream.data() + cut, stream.size() - cut);
    // Each frame was either handled or reported: none lost, none stopping the rest.
    if (h.handled + h.reported + h.refused - before != frames) std::abort();
    if (h.net->framing().buffered() != 0) std::abort();
    return 0;
}
