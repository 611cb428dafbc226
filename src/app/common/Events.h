#pragma once
// Raising a custom event of the client on the running director.
#include <any>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace felt {

inline void raiseEvent(const std::string& name, std::any payload = {}) {
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(name, std::move(payload));
}

}  // namespace felt
