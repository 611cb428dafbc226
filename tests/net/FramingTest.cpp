// Frames on the wire between the client and the peer: exact bytes out, cutting on the way in.
#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "NetFixture.h"

namespace felt::test {
namespace {

// Starts each test with a game connection already open and raw listeners on three commands. Raw
// listeners take the body unparsed, so a test may use bodies that are not valid messages and still
// compare them byte for byte.
class FramingTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        net = connectTo(Conversation::Game);
        for (uint16_t id : {202, 204, 221})
            net->addEventListener(id, [this](const NetPacket& p) { got.emplace_back(p.id, std::string(p.body)); });
    }
    void TearDown() override {
        // The fixture lets go of its connection before the base class takes down the peer and the
        // director it runs on.
        net.reset();
        NetTest::TearDown();
    }
    std::shared_ptr<NetManager> net;
    std::vector<std::pair<uint16_t, std::string>> got;
};

TEST_F(FramingTest, GameLoginAndEmptyHeartbeatGoOutByteForByte) {
    LoginGameServerClientMsg login;
    login.set_strsession("abc");
    login.set_id(10001);
    net->sendMsg(201, login);
    net->sendMsg(200, HeartServerClientMsg());
    run(0.2);
    // The length counts the four id bytes plus the body but not itself: 4 + 8 = 12. In the body,
    // 10001 is the varint 0x91 0x4e, since 78 * 128 + 17 = 10001 and the low seven bits go first
    // with the top bit set.
    const std::string expected201 = bytes({0, 0, 0, 12, 0, 0, 0, 201, 0x0a, 3, 'a', 'b', 'c', 0x10, 0x91, 0x4e});
    const std::string expected200 = bytes({0, 0, 0, 4, 0, 0, 0, 200});
    EXPECT_EQ(server->received(Conversation::Game), expected201 + expected200);
    EXPECT_EQ(server->ids(Conversation::Game), (std::vector<uint16_t>{201, 200}));
}

TEST_F(FramingTest, AMessageMissingARequiredFieldIsNotSent) {
    LoginGameServerClientMsg login;
    login.set_strsession("abc");  // id unset
    EXPECT_THROW(net->sendMsg(201, login), eng::Error);
    // Time has to pass before the check, or bytes already on their way would be missed and the
    // test would pass for the wrong reason.
    run(0.2);
    EXPECT_TRUE(server->frames().empty());
}

// One frame cut at two points arrives in three reads and gives one packet, after the third.
struct Cut {
    size_t first, second;
};
class SplitFrame : public FramingTest, public ::testing::WithParamInterface<Cut> {};

// The frame is 16 bytes, 8 of header and 8 of body. Cut{5, 13} sends 5, 8 and 3 bytes, the first
// cut inside the id and the second inside the body. The run after each piece keeps TCP from
// merging it with the next one into a single read.
TEST_P(SplitFrame, GivesOnePacketAfterTheLastPiece) {
    const std::string body = "\x08\x01\x12\x04test";
    const std::string frame = encodeFrame(202, body);
    const auto [a, b] = GetParam();
    server->sendRaw(Conversation::Game, frame.substr(0, a));
    run(0.2);
    server->sendRaw(Conversation::Game, frame.substr(a, b - a));
    run(0.2);
    EXPECT_TRUE(got.empty());
    server->sendRaw(Conversation::Game, frame.substr(b));
    run(0.2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(uint16_t(202), body));
}

// The cuts fall inside the length, on its end, inside the id, on the end of the header and inside
// the body. Each needs first < second < 16, so that no piece is empty.
INSTANTIATE_TEST_SUITE_P(Cuts, SplitFrame,
                         ::testing::Values(Cut{1, 2}, Cut{3, 4}, Cut{4, 8}, Cut{2, 7}, Cut{8, 9}, Cut{5, 13}),
                         [](const auto& p) {
                             return "at_" + std::to_string(p.param.first) + "_" + std::to_string(p.param.second);
                         });

TEST_F(FramingTest, TwoFramesAndAByteGiveTwoPacketsAndKeepTheByte) {
    const std::string third = encodeFrame(221, "\x18\x05");
    server->sendRaw(Conversation::Game, encodeFrame(202, "") + encodeFrame(204, "\x0a\x00") + third.substr(0, 1));
    run(0.2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 202);
    EXPECT_EQ(got[0].second, "");
    EXPECT_EQ(got[1].first, 204);
    // The lone byte is a quarter of a length field, too little to cut on, so it waits in the
    // buffer until the other 9 bytes of the 10-byte frame arrive.
    EXPECT_EQ(net->framing().buffered(), 1u);
    server->sendRaw(Conversation::Game, third.substr(1));
    run(0.2);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], std::make_pair(uint16_t(221), std::string("\x18\x05")));
}

TEST_F(FramingTest, AFrameTrickledOneByteAtATimeGivesOnePacket) {
    UpdataRoomInfoServerMsg rooms;
    rooms.add_rooms()->set_roomname("新手场");
    server->send(Conversation::Game, 204, rooms, Fault::Trickle);
    ASSERT_TRUE(runUntil([&] { return !got.empty(); }, 10));
    EXPECT_EQ(got.size(), 1u);
    UpdataRoomInfoServerMsg back;
    ASSERT_TRUE(back.ParseFromString(got[0].second));
    EXPECT_EQ(back.rooms(0).roomname(), "新手场");
}

// Length fields: the largest allowed one is dispatched; one out of range closes the connection and
// the normal reconnect follows 6 s later, with nothing of the old stream joined to the new.
struct LengthCase {
    // The value written into the length field, which covers id and body. It need not match the
    // bytes that follow it.
    uint32_t length;
    bool accepted;
};
class LengthField : public FramingTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LengthField, InRangeIsDispatchedOutOfRangeClosesAndReconnects) {
    const auto [length, accepted] = GetParam();
    std::string frame = bytes({0, 0, 0, 0, 0, 0, 0, 221});
    // Overwrites the four zero bytes in front of the id. The header is patched by hand so that it
    // can carry lengths that no real body would give.
    ByteBuffer::storeU32(reinterpret_cast<uint8_t*>(frame.data()), length);
    // The id takes 4 of the counted bytes, so length 102399 needs a body of 102395 and length 4
    // needs none.
    if (accepted) frame += std::string(length - 4, '\0');
    else frame += "\x18\x05";  // a few body bytes that must not survive into the next connection
    // The 202 frame behind it checks both outcomes: after an accepted length it must be cut at the
    // right place, after a refused one it must not be dispatched at all.
    server->sendRaw(Conversation::Game, frame + encodeFrame(202, ""));
    run(0.5);
    if (accepted) {
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].second.size(), length - 4);
        EXPECT_EQ(got[1].first, 202);
        EXPECT_TRUE(net->isNetConnecting());
        return;
    }
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(net->isNetConnecting());
    EXPECT_TRUE(logged("bad frame length " + std::to_string(length)));
    EXPECT_EQ(net->framing().buffered(), 0u);
    // The close comes some frames into the first 0.5 s, so at 6.0 s in total the retry is not yet
    // due and the peer has still accepted one connection. The next second covers it.
    run(5.5);
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 1);
    run(1);
    EXPECT_TRUE(net->isNetConnecting());
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 2);
    // Had any old bytes survived, they would be read as the start of this frame and the body would
    // not come out intact.
    server->sendRaw(Conversation::Game, encodeFrame(202, "\x08\x01"));
    run(0.2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, "\x08\x01");
}

// Both edges are tested from either side: 102399 passes and 102400 fails, 4 passes and 3 fails.
// The largest 32-bit value would look like -1 if it were handled as signed, and it must be logged
// as the unsigned number.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthField,
                         ::testing::Values(LengthCase{102399, true}, LengthCase{4, true}, LengthCase{102400, false},
                                           LengthCase{3, false}, LengthCase{0, false},
                                           LengthCase{0xFFFFFFFFu, false}),
                         [](const auto& p) { return "length_" + std::to_string(p.param.length); });

// A frame cut off by a drop is not joined to the first bytes of the next connection.
TEST_F(FramingTest, HalfAFrameBeforeADropIsForgotten) {
    UpdataRoomInfoServerMsg rooms;
    rooms.add_rooms()->set_roomid(7);
    server->send(Conversation::Game, 204, rooms, Fault::CloseMidFrame);
    run(0.3);
    EXPECT_FALSE(net->isNetConnecting());
    // With the 0.3 s before it this makes 6.5 s, enough for the retry wait to end and the
    // connection to come up.
    run(6.2);
    ASSERT_TRUE(net->isNetConnecting());
    server->sendRaw(Conversation::Game, encodeFrame(202, ""));
    run(0.2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 202);
}

// An offline connection keeps what would have gone out, as the frame carries it; a connected one
// keeps nothing.
TEST_F(FramingTest, AnOfflineConnectionKeepsTheFramesSentAndOnlyThose) {
    NetConfig config;
    config.name = "game";
    auto offline = NetManager::createOffline(config);
    LoginGameServerClientMsg login;
    login.set_strsession("abc");
    login.set_id(10001);
    offline->sendMsg(201, login);
    // No command id is given here; it follows from the message type and is recorded as 200 below.
    offline->send(HeartServerClientMsg());
    LoginGameServerClientMsg incomplete;
    EXPECT_THROW(offline->sendMsg(201, incomplete), eng::Error);

    const auto& frames = offline->sentFrames();
    ASSERT_EQ(frames.size(), 2u) << "a refused message is not kept";
    EXPECT_EQ(frames[0].id, 201);
    EXPECT_EQ(frames[0].body, bytes({0x0a, 3, 'a', 'b', 'c', 0x10, 0x91, 0x4e}));
    const auto back = frames[0].decode<LoginGameServerClientMsg>();
    EXPECT_EQ(back.strsession(), "abc") << "the frame holds the secret the log blanks";
    EXPECT_EQ(back.id(), 10001);
    // A kept frame remembers which message type it was built from, so decoding it as another type
    // throws instead of returning a wrongly filled message.
    EXPECT_THROW(frames[0].decode<HeartServerClientMsg>(), eng::Error) << "not the type it was built as";
    EXPECT_EQ(frames[1].id, 200);
    EXPECT_TRUE(frames[1].body.empty());
    offline->clearSentFrames();
    EXPECT_TRUE(offline->sentFrames().empty());

    net->sendMsg(201, login);
    EXPECT_TRUE(net->sentFrames().empty());
}

}  // namespace
}  // namespace felt::test
