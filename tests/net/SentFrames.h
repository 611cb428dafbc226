#pragma once
// What the client sent on an offline connection, read back by command and decoded.
#include <cstdint>
#include <vector>

#include "net/NetManager.h"

namespace felt::test {

// The messages of command id sent so far, oldest first, decoded as M.
template <class M>
std::vector<M> sentOf(const NetManager& net, uint16_t id) {
    std::vector<M> out;
    for (const auto& f : net.sentFrames())
        if (f.id == id) out.push_back(f.decode<M>());
    return out;
}

// The command ids sent so far, in order.
inline std::vector<uint16_t> sentIds(const NetManager& net) {
    std::vector<uint16_t> out;
    for (const auto& f : net.sentFrames()) out.push_back(f.id);
    return out;
}

}  // namespace felt::test
