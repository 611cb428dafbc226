/*
 * Stores a view's fields as weak references under text keys. get goes through lock, but its plain
 * pointer does not keep the node alive, while the result of lock does.
 */
#include "app/fw/common/BoundNodes.h"

#include "engine/Node.h"

namespace felt {

eng::Node* BoundNodes::get(std::string_view key) const { return lock(key).get(); }

std::shared_ptr<eng::Node> BoundNodes::lock(std::string_view key) const {
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : it->second.lock();
}

std::vector<std::string> BoundNodes::keys() const {
    std::vector<std::string> out;
    out.reserve(fields_.size());
    for (const auto& [k, v] : fields_) out.push_back(k);
    return out;
}

void BoundNodes::set(std::string key, eng::Node* node) {
    // A null node still sets the key: has() is then true while get() gives nullptr.
    fields_[std::move(key)] = node ? node->weak_from_this() : std::weak_ptr<eng::Node>();
}

void BoundNodes::clear(std::string_view key) {
    auto it = fields_.find(key);
    if (it != fields_.end()) fields_.erase(it);
}

}  // namespace felt
