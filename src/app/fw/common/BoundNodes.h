#pragma once
// The nodes of a loaded layout that a view bound by name (parseCSDNode): its fields, keyed by the
// part of the node name after the first "_". Fields hold their nodes weakly, so a node that went
// with its layout reads as absent rather than dangling.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Node;
}

namespace felt {

class BoundNodes {
public:
    using Map = std::map<std::string, std::weak_ptr<eng::Node>, std::less<>>;

    // The field's node; nullptr when the field is not set or its node is gone.
    eng::Node* get(std::string_view key) const;
    template <class T>
    T* get(std::string_view key) const {
        return dynamic_cast<T*>(get(key));
    }
    std::shared_ptr<eng::Node> lock(std::string_view key) const;
    // Whether the field is set (its node may have gone since).
    bool has(std::string_view key) const { return fields_.find(key) != fields_.end(); }
    size_t size() const { return fields_.size(); }
    std::vector<std::string> keys() const;

    void set(std::string key, eng::Node* node);
    void clear(std::string_view key);

    // The bound-node table of the last parseCSDNode (t_parseNode): which fields freeCSDParse clears.
    const std::optional<Map>& parseTable() const { return t_parseNode_; }

private:
    friend class UIHelper;
    Map fields_;
    std::optional<Map> t_parseNode_;
};

}  // namespace felt
