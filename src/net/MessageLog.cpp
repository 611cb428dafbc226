/*
 * Writes protobuf messages to the debug log with sensitive fields masked. logMessage asks for a
 * dump only when debug is on; redactedDump then copies the message, lets redact walk the copy by
 * reflection, and prints it. isRedactedField decides by field name alone.
 */
#include "net/MessageLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "engine/Log.h"

namespace felt {

namespace gp = google::protobuf;

bool isRedactedField(std::string_view name) {
    // "device" is the quick login's device id, the only credential off the phone.
    static constexpr std::array<std::string_view, 7> exact = {"strSession", "check",    "order_id", "QQ",
                                                              "email",      "phonenum", "device"};
    // Exact names match case-sensitively; the fragments below match anywhere in any case, so
    // "userPwd" is caught through "pwd".
    if (std::find(exact.begin(), exact.end(), name) != exact.end()) return true;
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("password") != std::string::npos || lower.find("passwd") != std::string::npos ||
           lower.find("pwd") != std::string::npos || lower.find("session") != std::string::npos ||
           lower.find("phone") != std::string::npos;
}

namespace {
void redact(gp::Message& m) {
    const gp::Reflection* r = m.GetReflection();
    std::vector<const gp::FieldDescriptor*> fields;
    // Lists only fields that are set, so the MutableMessage call below never creates an empty
    // submessage that would show up in the dump.
    r->ListFields(m, &fields);
    for (const auto* f : fields) {
        if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated())
                for (int i = 0; i < r->FieldSize(m, f); ++i) redact(*r->MutableRepeatedMessage(&m, f, i));
            else
                redact(*r->MutableMessage(&m, f));
        } else if (isRedactedField(f->name())) {
            // Bytes fields have this C++ type too, so they are masked like strings.
            if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_STRING) {
                if (f->is_repeated())
                    for (int i = 0; i < r->FieldSize(m, f); ++i) r->SetRepeatedString(&m, f, i, "***");
                else
                    r->SetString(&m, f, "***");
            } else {
                // Numbers cannot show "***": leave them out of the dump altogether.
                r->ClearField(&m, f);
            }
        }
    }
}
}  // namespace

std::string redactedDump(const gp::Message& msg) {
    // Redaction overwrites fields, so it works on a copy; the caller may still be about to send
    // msg.
    std::unique_ptr<gp::Message> copy(msg.New());
    copy->CopyFrom(msg);
    redact(*copy);
    gp::TextFormat::Printer printer;
    printer.SetSingleLineMode(true);
    printer.SetUseUtf8StringEscaping(true);
    std::string out;
    // Single-line mode leaves a space at the end, trimmed below; a message with no fields set
    // gives "{}".
    printer.PrintToString(*copy, &out);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return "{" + out + "}";
}

void logMessage(std::string_view classMethod, const gp::Message& msg) {
    if (!spdlog::should_log(spdlog::level::debug)) return;
    eng::log::debug("{} {} {}", classMethod, msg.GetDescriptor()->name(), redactedDump(msg));
}

}  // namespace felt
