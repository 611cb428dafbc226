#pragma once
// Look-ups in a loaded layout tree and the binding of its named nodes to a view's fields. The
// registry entry "UIHelper" holds one; the global functions of the same names call it.
#include <array>
#include <string_view>

#include "app/fw/common/BoundNodes.h"

namespace eng {
class Node;
}

namespace felt {

class UIHelper {
public:
    // Node names holding one of these followed by "_" are bound (case-sensitive, anywhere in the
    // name).
    static constexpr std::array<std::string_view, 19> CSD_PREFIXES = {
        "image", "button", "sprite", "text", "atlas", "listView", "slider", "panel", "bmfont", "node",
        "fileNode", "checkBox", "loadingBar", "textField", "pageView", "scrollView", "particle", "audio",
        "map"};

    // Depth first, root first; the first node of that name or tag, root included.
    static eng::Node* seekNodeByName(eng::Node* root, std::string_view name);
    static eng::Node* seekNodeByTag(eng::Node* root, int tag);
    // The same walk, matching widgets only.
    static eng::Node* seekWidgetByName(eng::Node* root, std::string_view name);
    static eng::Node* seekWidgetByTag(eng::Node* root, int tag);

    // The field a node name binds to, or empty when it binds to none.
    static std::string_view bindingKey(std::string_view nodeName);
    // An embedded layout: bound as one node, its inner nodes left alone.
    static bool isFileNode(std::string_view nodeName);

    // Binds the named nodes under root (root included) into target; a new parse table each call.
    static void parseCSDNode(BoundNodes& target, eng::Node* root);
    // Clears the fields the last parse set and drops its table; nothing when there is none.
    static void freeCSDParse(BoundNodes& target);

private:
    static void parseInto(BoundNodes& target, BoundNodes::Map& table, eng::Node* node);
};

// Global forms used by the screens.
void parseCSDNode(BoundNodes& target, eng::Node* root);
void freeCSDParse(BoundNodes& target);

}  // namespace felt
