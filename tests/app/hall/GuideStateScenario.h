#pragma once
// The default scenario with the tutorial state its game login (201) reports set to `state`.
#include <nlohmann/json.hpp>

#include "TestServer.h"

namespace felt::test {

inline testserver::Scenario scenarioWithGuideState(int state) {
    auto s = testserver::Scenario::fromFile(testserver::Scenario::defaultPath());
    for (auto& [cmd, frames] : s.game.replies)
        if (cmd == 201)
            for (auto& f : frames) {
                auto body = nlohmann::json::parse(f.bodyJson);
                if (body.contains("guidestate")) body["guidestate"] = state;
                f.bodyJson = body.dump();
            }
    return s;
}

}  // namespace felt::test
