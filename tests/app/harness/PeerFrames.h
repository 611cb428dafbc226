#pragma once
// What the client sent, as the test peer recorded it, decoded: the one way screen tests read
// the client's requests back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace felt::test {

template <class T>
T bodyOf(const testserver::FrameRecord& f) {
    T m;
    EXPECT_TRUE(m.ParseFromString(f.body()));
    return m;
}

// The messages of command id the peer received on a conversation, oldest first.
template <class M>
std::vector<M> sentOf(const testserver::TestServer& peer, uint16_t id, Conversation c = Conversation::Game) {
    std::vector<M> out;
    for (const auto& f : peer.frames(c))
        if (f.id == id) out.push_back(bodyOf<M>(f));
    return out;
}

}  // namespace felt::test
