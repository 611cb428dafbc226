#pragma once
// The frame of both connections: 32-bit big-endian length L (bytes after it), two zero bytes,
// 16-bit big-endian command id, L - 4 bytes of body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/ByteBuffer.h"

namespace google::protobuf {
class MessageLite;
}

namespace felt {

constexpr size_t FRAME_HEADER_SIZE = 8;
constexpr uint32_t FRAME_MIN_LENGTH = 4;
// A length of this or more is a protocol error.
constexpr uint32_t FRAME_LENGTH_LIMIT = 102400;

struct Packet {
    uint16_t id = 0;
    std::string_view body;
};

inline bool frameLengthValid(uint32_t length) {
    return length >= FRAME_MIN_LENGTH && length < FRAME_LENGTH_LIMIT;
}

std::string encodeFrame(uint16_t id, std::string_view body);
// Serialises msg straight into the frame (no intermediate body string).
std::string encodeFrame(uint16_t id, const google::protobuf::MessageLite& msg);

// Cuts a byte stream into packets. Bytes of an unfinished frame wait for the next feed. A length
// field out of range stops the decoder for good until clear(): what follows it cannot be trusted.
class FrameDecoder {
public:
    struct Result {
        size_t packets = 0;
        bool error = false;
        uint32_t badLength = 0;
    };

    // Calls onPacket(const Packet&) for each whole frame in arrival order. The body view is valid
    // only during the call. onPacket may call clear(); feeding then stops.
    template <class F>
    Result feed(const uint8_t* data, size_t n, F&& onPacket);

    void clear() {
        buf_.clear();
        failed_ = false;
        ++generation_;
    }
    size_t buffered() const { return buf_.size(); }
    bool failed() const { return failed_; }

private:
    ByteBuffer buf_;
    uint64_t generation_ = 0;
    bool failed_ = false;

    // Cuts whole frames from [p, p+n); returns the bytes used, or SIZE_MAX when stopped.
    template <class F>
    size_t cut(const uint8_t* p, size_t n, Result& r, F& onPacket);
};

template <class F>
size_t FrameDecoder::cut(const uint8_t* p, size_t n, Result& r, F& onPacket) {
    size_t used = 0, packets = 0;  // a local count stays in a register across the calls
    const uint64_t gen = generation_;
    while (n - used >= 4) {
        const uint32_t length = ByteBuffer::loadU32(p + used);
        if (!frameLengthValid(length)) {
            failed_ = true;
            r.error = true;
            r.badLength = length;
            r.packets += packets;
            return SIZE_MAX;
        }
        if (n - used < size_t(length) + 4) break;
        Packet pk;
        pk.id = ByteBuffer::loadU16(p + used + 6);
        pk.body = std::string_view(reinterpret_cast<const char*>(p + used + FRAME_HEADER_SIZE), length - 4);
        used += size_t(length) + 4;
        ++packets;
        onPacket(static_cast<const Packet&>(pk));
        if (generation_ != gen) {
            r.packets += packets;
            return SIZE_MAX;
        }
    }
    r.packets += packets;
    return used;
}

template <class F>
FrameDecoder::Result FrameDecoder::feed(const uint8_t* data, size_t n, F&& onPacket) {
    Result r;
    if (failed_) {
        r.error = true;
        return r;
    }
    if (!buf_.empty()) {
        // Complete the frame already begun, copying no more than it needs.
        size_t off = 0;
        if (buf_.size() < 4) {
            off = std::min(4 - buf_.size(), n);
            buf_.append(data, off);
            if (buf_.size() < 4) return r;
        }
        const uint32_t length = buf_.peekU32();
        if (!frameLengthValid(length)) {
            failed_ = true;
            r.error = true;
            r.badLength = length;
            return r;
        }
        const size_t total = size_t(length) + 4;
        const size_t k = std::min(total - buf_.size(), n - off);
        buf_.append(data + off, k);
        off += k;
        if (buf_.size() < total) return r;
        if (cut(buf_.data(), buf_.size(), r, onPacket) == SIZE_MAX) return r;
        buf_.clear();
        data += off;
        n -= off;
    }
    // Common case: frames are cut straight from the bytes received; only a tail is kept.
    const size_t used = cut(data, n, r, onPacket);
    if (used != SIZE_MAX && used < n) buf_.append(data + used, n - used);
    return r;
}

}  // namespace felt
