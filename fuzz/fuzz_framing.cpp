// The same bytes cut at any points give the same packets, the same protocol error and the same
// bytes left over. The first 8 input bytes choose the cuts; the rest is the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/Frame.h"

namespace {

struct Outcome {
    std::vector<std::pair<uint16_t, std::string>> packets;
    bool error = false;
    uint32_t badLength = 0;
    size_t left = 0;
    bool operator==(const Outcome&) const = default;
};

template <class Cuts>
Outcome decode(const uint8_t* data, size_t n, Cuts nextCut) {
    felt::FrameDecoder d;
    Outcome o;
    size_t pos = 0;
    while (pos < n && !o.error) {
        const size_t k = std::min(n - pos, nextCut());
        auto r = d.feed(data + pos, k, [&](const felt::Packet& p) { o.packets.emplace_back(p.id, std::string(p.body)); });
        if (r.error) {
            o.error = true;
            o.badLength = r.badLength;
        }
        pos += k;
    }
    o.left = o.error ? 0 : d.buffered();
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint64_t seed;
    std::memcpy(&seed, data, 8);
    data += 8;
    size -= 8;

    const Outcome whole = decode(data, size, [&] { return size; });
    const Outcome bytewise = decode(data, size, [] { return size_t(1); });
    uint64_t x = seed | 1;
    const Outcome random = decode(data, size, [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return size_t(x % 64) + 1;
    });
    if (!(whole == bytewise) || !(whole == random)) std::abort();

    // Every packet found is the frame the encoder writes for it (the two bytes after the length
    // are ignored when read, so only they may differ), and the packets tile the stream's start.
    size_t off = 0;
    for (const auto& [id, body] : whole.packets) {
        const std::string frame = felt::encodeFrame(id, body);
        if (std::memcmp(frame.data(), data + off, 4) != 0 ||
            std::memcmp(frame.data() + 6, data + off + 6, frame.size() - 6) != 0)
            std::abort();
        off += frame.size();
    }
    if (!whole.error && off + whole.left != size) std::abort();
    return 0;
}
