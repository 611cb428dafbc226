/*
 * Builds the run's registry on the first call of shared(), and drops or lists entries by name;
 * removing an unknown name does nothing.
 */
#include "app/common/Registry.h"

namespace felt {

Registry& Registry::shared() {
    static Registry r;
    return r;
}

void Registry::remove(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) entries_.erase(it);
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

}  // namespace felt
