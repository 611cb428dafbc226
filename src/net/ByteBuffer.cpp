/*
 * Implements the consuming reads: each checks the length first and then moves pos_, so a read that
 * throws consumes nothing.
 */
#include "net/ByteBuffer.h"

#include <stdexcept>

namespace felt {

void ByteBuffer::need(size_t n) const {
    // Counts unread bytes only: with 10 stored and 7 consumed, need(4) throws.
    if (size() < n) throw std::out_of_range("ByteBuffer: read past the end");
}

uint8_t ByteBuffer::readU8() {
    need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
}

uint16_t ByteBuffer::readU16() {
    need(2);
    uint16_t v = loadU16(data());
    pos_ += 2;
    return v;
}

uint32_t ByteBuffer::readU32() {
    need(4);
    uint32_t v = loadU32(data());
    pos_ += 4;
    return v;
}

std::string ByteBuffer::take(size_t n) {
    need(n);
    std::string out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
}

void ByteBuffer::skip(size_t n) {
    need(n);
    pos_ += n;
}

}  // namespace felt
