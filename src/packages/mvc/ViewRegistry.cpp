/*
 * Keeps scene classes in a map keyed by root and name together.
 */
#include "packages/mvc/ViewRegistry.h"

namespace felt {

ViewRegistry& ViewRegistry::shared() {
    static ViewRegistry r;
    return r;
}

void ViewRegistry::add(std::string root, std::string name, ViewClass cls) {
    classes_[{std::move(root), std::move(name)}] = std::move(cls);
}

const ViewClass* ViewRegistry::find(std::string_view root, std::string_view name) const {
    // The key type holds strings, so both views are copied into a temporary pair.
    auto it = classes_.find({std::string(root), std::string(name)});
    return it == classes_.end() ? nullptr : &it->second;
}


}  // namespace felt
