#include <gtest/gtest.h>

#include <stdexcept>

#include "net/ByteBuffer.h"

namespace felt {
namespace {

TEST(ByteBuffer, BigEndianIntegersPeekAndTake) {
    ByteBuffer b;
    b.writeU32(0x0102A0B0);
    b.writeU16(0xC8D9);
    b.writeU8(0xFE);
    b.append("xyz");
    EXPECT_EQ(b.view(), std::string_view("\x01\x02\xA0\xB0\xC8\xD9\xFExyz", 10));
    EXPECT_EQ(b.peekU32(), 0x0102A0B0u);
    EXPECT_EQ(b.size(), 10u);  // peeking leaves the bytes where they are
    EXPECT_EQ(b.readU32(), 0x0102A0B0u);
    EXPECT_EQ(b.readU16(), 0xC8D9);
    EXPECT_EQ(b.readU8(), 0xFE);
    EXPECT_EQ(b.take(2), "xy");
    EXPECT_THROW(b.readU16(), std::out_of_range);
    EXPECT_EQ(b.size(), 1u);  // a failed read consumes nothing
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_THROW(b.readU8(), std::out_of_range);
}

}  // namespace
}  // namespace felt
