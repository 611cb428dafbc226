#pragma once
// What the action panel shows and sends: the action buttons' operations, the pre-actions of the
// check boxes, the quick raises and the slider's range, with the panel's events and the
// overflow-safe amount arithmetic its pieces share.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/common/GlobalFunctions.h"
#include "engine/Guard.h"
#include "engine/Node.h"

namespace felt {

// Operation ids of an action button; 2-6 are also the operation codes sent with 226.
struct OperateId {
    static constexpr int64_t none = 1;
    static constexpr int64_t check = 2;
    static constexpr int64_t call = 3;
    static constexpr int64_t raise = 4;
    static constexpr int64_t fold = 5;
    static constexpr int64_t allin = 6;
    static constexpr int64_t confirm = 7;  // never sent: confirming sends raise with the slider's amount
};

struct OperateData {
    int64_t id = OperateId::none;
    std::optional<int64_t> value;  // the amount of a call
    bool operator==(const OperateData&) const = default;
};

struct PreOperateId {
    static constexpr int64_t checkOrFold = 1;
    static constexpr int64_t callAny = 2;
    static constexpr int64_t autoCheck = 3;
    static constexpr int64_t allin = 4;
    static constexpr int64_t callAmount = 5;
};

struct PreOperateData {
    int64_t id = 0;
    std::optional<int64_t> value;  // the amount of callAmount
    bool operator==(const PreOperateData&) const = default;
};

struct QuickAddData {
    std::string txt;
    int64_t money = 0;
    bool operator==(const QuickAddData&) const = default;
};

struct AddData {
    int64_t minBet = 0;
    int64_t maxBet = 0;
};

// Payload of "PrePlay_Check".
struct PrePlayCheckData {
    int index = 0;  // check-box position 1-3
    bool selected = false;
};

// Amounts never wrap: a sum past the int64 range stops at its largest value.
inline int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<int64_t>::max()
                                                         : std::numeric_limits<int64_t>::min();
    return out;
}

// The node of that name and type under root, shared; throws eng::Error naming `owner` when the
// layout lacks it.
template <class T>
std::shared_ptr<T> requireTableNode(eng::Node* root, const std::string& name, const char* owner) {
    auto* typed = dynamic_cast<T*>(getNode(root, name));
    if (!typed) throw eng::Error(std::string(owner) + ": layout has no " + name);
    return std::static_pointer_cast<T>(typed->shared_from_this());
}

}  // namespace felt
