#pragma once
// What every feature of the game session builds on: the connection registry and the name of the
// game server's connection in it.
#include <memory>
#include <string_view>

#include "app/common/Registry.h"
#include "engine/Log.h"
#include "net/NetNotifyCenter.h"

namespace felt {

inline constexpr const char* GAME = "game";

// The registry's "NetNotifyCenter" for a feature's factory; nullptr, logged, when there is none
// and the feature is not built.
inline std::shared_ptr<NetNotifyCenter> featureConnections(const Registry& registry, std::string_view feature) {
    auto nets = registry.getShared<NetNotifyCenter>("NetNotifyCenter");
    if (!nets) eng::log::error("{}: needs \"NetNotifyCenter\" in the registry; not built", feature);
    return nets;
}

}  // namespace felt
