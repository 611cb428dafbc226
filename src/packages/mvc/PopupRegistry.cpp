/*
 * Stores popup factories in a name-keyed map behind one instance built on first use.
 */
#include "packages/mvc/PopupRegistry.h"

#include <utility>

namespace felt {

PopupRegistry& PopupRegistry::shared() {
    static PopupRegistry r;
    return r;
}

void PopupRegistry::add(std::string name, Factory make) { popups_[std::move(name)] = std::move(make); }

const PopupRegistry::Factory* PopupRegistry::find(std::string_view name) const {
    auto it = popups_.find(name);
    // Points into the map: adding other names leaves it valid, clear() does not.
    return it == popups_.end() ? nullptr : &it->second;
}

}  // namespace felt
