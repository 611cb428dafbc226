#pragma once
// The command table of both connections: which message a command id carries, and which way.
#include <cstdint>
#include <span>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace felt {

enum class Conversation { Login, Game };
enum class Direction { ToServer, FromServer, Both };

struct CommandInfo {
    uint16_t id;
    Conversation conversation;
    Direction direction;
    std::string_view messageName;
    // The generated default instance; New() on it makes a message to parse into.
    const google::protobuf::Message& (*prototype)();
};

// Every command of both connections, by ascending id.
std::span<const CommandInfo> commandTable();

// The row of an id, or nullptr for an id no command uses.
const CommandInfo* findCommand(uint16_t id);

}  // namespace felt
