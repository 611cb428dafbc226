#pragma once
// The one checked look-up of a layout's nodes, and click binding with a plain callable.
#include <functional>
#include <string_view>

#include "engine/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace felt {

// Throws eng::Error naming the layout and the node.
[[noreturn]] void throwMissingNode(std::string_view layout, std::string_view name, bool wrongType);

// The first node of that name under root (root included, depth first) as T; a view that cannot
// work without it fails here, with the layout and node named.
template <class T = eng::Node>
T& require(eng::Node* root, std::string_view name, std::string_view layout) {
    eng::Node* n = eng::findNode(root, name);
    if (!n) throwMissingNode(layout, name, false);
    auto* typed = dynamic_cast<T*>(n);
    if (!typed) throwMissingNode(layout, name, true);
    return *typed;
}

// An optional node: nullptr when absent or of another type.
template <class T = eng::Node>
T* find(eng::Node* root, std::string_view name) {
    return dynamic_cast<T*>(eng::findNode(root, name));
}

inline void onClick(eng::ui::Widget& widget, std::function<void()> fn) {
    widget.addClickEventListener([fn = std::move(fn)](eng::ui::Widget*) { fn(); });
}

// The part of a view that knows its layout: look-ups and clicks relative to the layout's root.
class LayoutParts {
public:
    template <class T = eng::Node>
    T& require(std::string_view name) const {
        return felt::require<T>(partsRoot_, name, partsLayout_);
    }
    // The same look-up under one part of the layout, for a name the layout has more than once.
    template <class T = eng::Node>
    T& require(eng::Node& under, std::string_view name) const {
        return felt::require<T>(&under, name, partsLayout_);
    }
    template <class T = eng::Node>
    T* find(std::string_view name) const {
        return felt::find<T>(partsRoot_, name);
    }
    // The widget of that name calls fn on a click (eng::Error when there is none).
    void onClick(std::string_view name, std::function<void()> fn) const {
        felt::onClick(require<eng::ui::Widget>(name), std::move(fn));
    }
    std::string_view layoutName() const { return partsLayout_; }

protected:
    void bindParts(eng::Node* root, std::string layout) {
        partsRoot_ = root;
        partsLayout_ = std::move(layout);
    }

private:
    eng::Node* partsRoot_ = nullptr;
    std::string partsLayout_;
};

}  // namespace felt
