/*
 * Checks that the command table and the compiled protobuf schemas agree. The table is walked entry
 * by entry against the descriptor of each prototype, then the descriptors of both .proto files are
 * walked against the names the table carries, so a gap on either side shows up. The remaining
 * tests read descriptors alone and pin field numbers, labels and types, which decide how bytes on
 * the wire are read. No message is sent or parsed, and the tests share no state.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <set>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "proto/Commands.h"

namespace felt {
namespace {

TEST(CommandTable, EachIdHasOneMessageOfItsName) {
    std::set<uint16_t> ids;
    for (const auto& c : commandTable()) {
        EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
        EXPECT_EQ(c.prototype().GetDescriptor()->name(), c.messageName) << c.id;
        // Addresses are compared, so the lookup has to return the table's own entry, not an equal
        // copy.
        EXPECT_EQ(findCommand(c.id), &c);
        // One flag decides both the conversation and the schema file: id 111 must be Login and
        // come from ClientMessage.proto, while 201 must be Game and come from GameMessage.proto.
        const bool login = c.id >= 100 && c.id <= 111;
        EXPECT_EQ(c.conversation, login ? Conversation::Login : Conversation::Game) << c.id;
        const auto* file = c.prototype().GetDescriptor()->file();
        EXPECT_EQ(file->name(), login ? "ClientMessage.proto" : "GameMessage.proto") << c.id;
    }
    // Probes both ends of uint16_t, the neighbours of the login range (99 and 112), gaps inside it
    // (106 and 109) and gaps among the game ids.
    for (uint16_t unused : {0, 99, 106, 109, 112, 199, 214, 241, 246, 253, 278, 299, 302, 305, 307, 314, 318, 324,
                            329, 334, 339, 342, 65535})
        EXPECT_EQ(findCommand(unused), nullptr) << unused;
}

// Every command message of a schema (named ...ClientMsg / ...ServerMsg) is carried by some id,
// apart from the one the servers keep without a command and the element of the notice list.
TEST(CommandTable, EveryCommandMessageHasAnId) {
    std::set<std::string> carried;
    for (const auto& c : commandTable()) carried.insert(std::string(c.messageName));
    for (const char* fileName : {"ClientMessage.proto", "GameMessage.proto"}) {
        const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(fileName);
        ASSERT_NE(file, nullptr) << fileName;
        EXPECT_EQ(file->package(), "");
        for (int i = 0; i < file->message_type_count(); ++i) {
            const std::string& name = file->message_type(i)->name();
            // Messages without either suffix are parts of other messages or helpers, so they need
            // no id.
            const bool command = name.ends_with("ClientMsg") || name.ends_with("ServerMsg");
            if (command && name != "SetGuideStateClientMsg" && name != "NewBigboardNoticeServerMsg") {
                EXPECT_TRUE(carried.count(name)) << name;
            }
        }
    }
    const auto* game = google::protobuf::DescriptorPool::generated_pool()->FindFileByName("GameMessage.proto");
    // This name ends in neither suffix, so the loop above would pass over it; its absence needs a
    // check of its own.
    EXPECT_EQ(game->FindMessageTypeByName("GMAddMoneyMsg"), nullptr);
}

// The settled fields: numbers and labels the servers rely on.
TEST(Schemas, SettledFieldsKeepTheirNumbersAndLabels) {
    struct Row {
        const google::protobuf::Descriptor* msg;
        const char* field;
        int number;
        bool required;
    };
    const Row rows[] = {
        {QuickLoginClientMsg::descriptor(), "device", 1, true},
        {QuickLoginClientMsg::descriptor(), "OS", 2, false},
        {QuickLoginClientMsg::descriptor(), "Hardware", 3, false},
        {QuickLoginResultServerMsg::descriptor(), "result", 1, false},
        {HeartServerClientMsg::descriptor(), "utcTime", 1, false},
        {LoginGameServerClientMsg::descriptor(), "strSession", 1, true},
        {LoginGameServerClientMsg::descriptor(), "id", 2, true},
    };
    for (const auto& r : rows) {
        const auto* f = r.msg->FindFieldByName(r.field);
        ASSERT_NE(f, nullptr) << r.msg->name() << "." << r.field;
        EXPECT_EQ(f->number(), r.number) << r.field;
        // Compared for equality, so a row marked false also fails once its field becomes required.
        EXPECT_EQ(f->is_required(), r.required) << r.field;
    }
    EXPECT_EQ(HeartServerClientMsg::descriptor()->FindFieldByName("utcTime")->type(),
              google::protobuf::FieldDescriptor::TYPE_INT64);
    EXPECT_EQ(LoginGameServerClientMsg::descriptor()->FindFieldByName("id")->type(),
              google::protobuf::FieldDescriptor::TYPE_INT64);
}

// Outside the settled messages nothing is required, so a missing field never makes a packet
// unreadable; numbers run 1, 2, 3... in declaration order; integers are int64, winRate a double.
TEST(Schemas, OtherFieldsAreOptionalNumberedInOrder) {
    // The two names are excused from the "not required" check alone; numbering and types are still
    // checked for them.
    const std::set<std::string> settled = {"QuickLoginClientMsg", "LoginGameServerClientMsg"};
    for (const char* fileName : {"ClientMessage.proto", "GameMessage.proto"}) {
        const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(fileName);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->enum_type_count(), 0);
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* m = file->message_type(i);
            EXPECT_EQ(m->nested_type_count(), 0) << m->name();
            EXPECT_EQ(m->oneof_decl_count(), 0) << m->name();
            for (int j = 0; j < m->field_count(); ++j) {
                const auto* f = m->field(j);
                // Field numbers start at 1 and j at 0, so the third field (j = 2) must be number
                // 3. Dropping a field from the middle without renumbering fails here.
                EXPECT_EQ(f->number(), j + 1) << m->name() << "." << f->name();
                if (!settled.count(m->name())) {
                    EXPECT_FALSE(f->is_required()) << m->name() << "." << f->name();
                }
                using FD = google::protobuf::FieldDescriptor;
                if (f->name() == "winRate") {
                    EXPECT_EQ(f->type(), FD::TYPE_DOUBLE);
                } else {
                    EXPECT_TRUE(f->type() == FD::TYPE_INT64 || f->type() == FD::TYPE_STRING ||
                                f->type() == FD::TYPE_MESSAGE)
                        << m->name() << "." << f->name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace felt
