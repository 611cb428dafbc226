/*
 * Builds outgoing frames in one allocation, header first and body behind it, from raw bytes or a
 * protobuf message.
 */
#include "net/Frame.h"

#include <google/protobuf/message_lite.h>

#include <stdexcept>

namespace felt {

namespace {
void writeHeader(uint8_t* p, uint16_t id, size_t bodySize) {
    // The length also covers the zero bytes and the id: a 10-byte body gives 14, in an 18-byte
    // frame.
    ByteBuffer::storeU32(p, static_cast<uint32_t>(bodySize + 4));
    p[4] = 0;
    p[5] = 0;
    ByteBuffer::storeU16(p + 6, id);
}
}  // namespace

std::string encodeFrame(uint16_t id, std::string_view body) {
    std::string frame(FRAME_HEADER_SIZE + body.size(), '\0');
    auto* p = reinterpret_cast<uint8_t*>(frame.data());
    writeHeader(p, id, body.size());
    body.copy(frame.data() + FRAME_HEADER_SIZE, body.size());
    return frame;
}

std::string encodeFrame(uint16_t id, const google::protobuf::MessageLite& msg) {
    const size_t size = msg.ByteSizeLong();
    // The largest body that passes is 102395 bytes.
    if (size + 4 >= FRAME_LENGTH_LIMIT) throw std::length_error("message too large for one frame");
    std::string frame(FRAME_HEADER_SIZE + size, '\0');
    auto* p = reinterpret_cast<uint8_t*>(frame.data());
    writeHeader(p, id, size);
    // Uses the sizes cached by ByteSizeLong() above, so msg must not change in between.
    msg.SerializeWithCachedSizesToArray(p + FRAME_HEADER_SIZE);
    return frame;
}

}  // namespace felt
