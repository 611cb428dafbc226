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

// The row of the command that carries this message type (each type rides exactly one command),
// or nullptr for a type no command carries.
const CommandInfo* findCommandOf(std::string_view messageName);

// The command id of message type T. A type no command carries throws std::logic_error at its
// first use: a programming fault, never a server's.
uint16_t commandIdOf(std::string_view messageName);
template <class T>
uint16_t commandId() {
    static const uint16_t id = commandIdOf(T::descriptor()->name());
    return id;
}

}  // namespace felt
