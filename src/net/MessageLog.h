#pragma once
// Debug dumps of decoded messages, with secrets and personal data blanked.
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace felt {

// True for a field that must never reach a log (session token, account check value, passwords,
// order ids, contact details).
bool isRedactedField(std::string_view fieldName);

// One line of text format with every redacted field, at any depth, shown as "***".
std::string redactedDump(const google::protobuf::Message& msg);

// Logs "<classMethod> <MessageName> {dump}" at debug level; costs nothing when debug is off.
void logMessage(std::string_view classMethod, const google::protobuf::Message& msg);

}  // namespace felt
