#pragma once
// A big-endian byte buffer that only grows at the back and is consumed from the front.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace felt {

class ByteBuffer {
public:
    void append(const void* data, size_t n) { bytes_.append(static_cast<const char*>(data), n); }
    void append(std::string_view s) { bytes_.append(s); }
    void writeU8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void writeU16(uint16_t v) {
        writeU8(static_cast<uint8_t>(v >> 8));
        writeU8(static_cast<uint8_t>(v));
    }
    void writeU32(uint32_t v) {
        writeU16(static_cast<uint16_t>(v >> 16));
        writeU16(static_cast<uint16_t>(v));
    }

    // Unread bytes.
    size_t size() const { return bytes_.size() - pos_; }
    bool empty() const { return size() == 0; }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()) + pos_; }
    std::string_view view() const { return std::string_view(bytes_).substr(pos_); }

    // Reads at the front without consuming; the caller checks size() first.
    uint32_t peekU32() const { return loadU32(data()); }

    // Consuming reads; a read past the end throws std::out_of_range.
    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    std::string take(size_t n);
    void skip(size_t n);

    void clear() {
        bytes_.clear();
        pos_ = 0;
    }
    // Drops consumed bytes so the buffer does not grow without bound.
    void compact() {
        if (pos_ == 0) return;
        bytes_.erase(0, pos_);
        pos_ = 0;
    }

    static uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
    static uint32_t loadU32(const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    static void storeU16(uint8_t* p, uint16_t v) {
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    }
    static void storeU32(uint8_t* p, uint32_t v) {
        storeU16(p, static_cast<uint16_t>(v >> 16));
        storeU16(p + 2, static_cast<uint16_t>(v));
    }

private:
    std::string bytes_;
    size_t pos_ = 0;
    void need(size_t n) const;
};

}  // namespace felt
