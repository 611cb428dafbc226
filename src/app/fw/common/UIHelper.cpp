/*
 * Searches a layout tree and binds its named nodes to a view's fields. parseCSDNode walks the
 * tree, derives each field key with bindingKey, and writes each hit both to the target and to a
 * table kept inside it. freeCSDParse later uses that table to know which fields to clear.
 */
#include "app/fw/common/UIHelper.h"

#include <string>

#include "engine/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {

template <class Match>
eng::Node* depthFirst(eng::Node* node, const Match& match) {
    if (!node) return nullptr;
    if (match(*node)) return node;
    for (const auto& child : node->getChildren())
        if (eng::Node* hit = depthFirst(child.get(), match)) return hit;
    return nullptr;
}

}  // namespace

eng::Node* UIHelper::seekNodeByName(eng::Node* root, std::string_view name) {
    return eng::findNode(root, name);
}

eng::Node* UIHelper::seekNodeByTag(eng::Node* root, int tag) {
    return depthFirst(root, [tag](const eng::Node& n) { return n.getTag() == tag; });
}

// Only widgets match, but the walk goes through every node: a layout may hold widgets under plain
// nodes and sprites.
eng::Node* UIHelper::seekWidgetByName(eng::Node* root, std::string_view name) {
    return depthFirst(root, [name](const eng::Node& n) {
        return n.getName() == name && dynamic_cast<const eng::ui::Widget*>(&n) != nullptr;
    });
}

eng::Node* UIHelper::seekWidgetByTag(eng::Node* root, int tag) {
    return depthFirst(root, [tag](const eng::Node& n) {
        return n.getTag() == tag && dynamic_cast<const eng::ui::Widget*>(&n) != nullptr;
    });
}

// The prefix only decides whether the name binds; the key is cut at the first "_" of the whole
// name. "image_head" gives "head", but "my_image_1" gives "image_1".
std::string_view UIHelper::bindingKey(std::string_view nodeName) {
    bool prefixed = false;
    for (std::string_view p : CSD_PREFIXES) {
        // Later occurrences count too: in "nodenode_x" the first "node" is followed by "n", the
        // second by "_".
        for (size_t at = nodeName.find(p); at != std::string_view::npos; at = nodeName.find(p, at + 1)) {
            if (at + p.size() < nodeName.size() && nodeName[at + p.size()] == '_') {
                prefixed = true;
                break;
            }
        }
        if (prefixed) break;
    }
    if (!prefixed) return {};
    // Nothing after the first "_" cannot name a field.
    return nodeName.substr(nodeName.find('_') + 1);
}

bool UIHelper::isFileNode(std::string_view nodeName) {
    return nodeName.find("FileNode") != std::string_view::npos || nodeName.find("fileNode") != std::string_view::npos;
}

void UIHelper::parseCSDNode(BoundNodes& target, eng::Node* root) {
    BoundNodes::Map table;
    parseInto(target, table, root);
    // This replaces an earlier table. Fields that only the earlier parse set stay bound, and
    // freeCSDParse no longer clears them, so free first if they should go.
    target.t_parseNode_ = std::move(table);
}

void UIHelper::parseInto(BoundNodes& target, BoundNodes::Map& table, eng::Node* node) {
    if (!node) return;
    const std::string& name = node->getName();
    std::string_view key = bindingKey(name);
    if (!key.empty()) {
        // When two nodes give the same key, the one met later in the walk wins, in both the table
        // and the fields.
        table[std::string(key)] = node->weak_from_this();
        target.set(std::string(key), node);
    }
    // The check comes after the binding, so an embedded layout can be bound itself while its
    // children are skipped.
    if (isFileNode(name)) return;
    for (const auto& child : node->getChildren()) parseInto(target, table, child.get());
}

void UIHelper::freeCSDParse(BoundNodes& target) {
    if (!target.t_parseNode_) return;
    // Fields set by hand under other keys are left as they are.
    for (const auto& [key, node] : *target.t_parseNode_) target.clear(key);
    target.t_parseNode_.reset();
}

void parseCSDNode(BoundNodes& target, eng::Node* root) { UIHelper::parseCSDNode(target, root); }

void freeCSDParse(BoundNodes& target) { UIHelper::freeCSDParse(target); }

}  // namespace felt
