/*
 * Checks the text that redactedDump makes of a protobuf message for the log. One test runs a table
 * of filled messages, each with strings that must be gone and strings that must remain, so
 * blanking too much fails as well as blanking too little. The other checks that nested and
 * non-ASCII text stays readable.
 */
#include <gtest/gtest.h>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "net/MessageLog.h"

namespace felt {
namespace {

TEST(MessageLog, SecretsAndContactDetailsNeverReachTheDump) {
    LoginGameServerClientMsg login;
    login.set_strsession("tok-123");
    login.set_id(42);
    VarloSDKLoginClientMsg sdk;
    sdk.set_check("chk-999");
    sdk.set_uid(7);
    PlayerAdditionalInfoClientMsg contact;
    contact.set_qq("11223344");
    contact.set_email("a@b.c");
    contact.set_phonenum("13800000000");
    VarloSDKPayResultServerMsg pay;
    pay.set_order_id("ord-555");
    pay.set_result(1);
    QuickLoginClientMsg quick;
    quick.set_device("1234567_abc");
    quick.set_os("Linux");
    SendConnectInfoServerMsg connect;
    connect.set_serverip("10.0.0.1");
    connect.set_strsession("tok-456");

    struct Case {
        // Points at the message locals above, which outlive the table.
        const google::protobuf::Message* msg;
        std::vector<std::string> hidden, shown;
    };
    const Case cases[] = {
        {&login, {"tok-123"}, {"id: 42"}},
        {&sdk, {"chk-999"}, {"uid: 7"}},
        {&contact, {"11223344", "a@b.c", "13800000000"}, {}},
        {&pay, {"ord-555"}, {"result: 1"}},
        {&connect, {"tok-456"}, {"10.0.0.1"}},
        {&quick, {"1234567_abc"}, {"Linux"}},
    };
    for (const auto& c : cases) {
        const std::string dump = redactedDump(*c.msg);
        // The search is for the values, not for field names or layout, so the dump's format may
        // change without breaking the test.
        for (const auto& h : c.hidden) EXPECT_EQ(dump.find(h), std::string::npos) << dump;
        for (const auto& s : c.shown) EXPECT_NE(dump.find(s), std::string::npos) << dump;
        // Holds for every row because each one hides at least one value; a row without any would
        // fail here.
        EXPECT_NE(dump.find("***"), std::string::npos) << dump;
    }
    // The original is untouched.
    EXPECT_EQ(login.strsession(), "tok-123");
}

TEST(MessageLog, NestedMessagesAndChineseTextAreDumpedReadably) {
    UpdataRoomInfoServerMsg rooms;
    rooms.add_rooms()->set_roomname("新手场");
    // Protobuf's default text output writes non-ASCII bytes as octal escapes, which would make the
    // name unfindable here.
    const std::string dump = redactedDump(rooms);
    EXPECT_NE(dump.find("新手场"), std::string::npos) << dump;
}

}  // namespace
}  // namespace felt
