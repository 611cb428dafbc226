#pragma once
// The popups a tournament screen test looks for on the running scene.
#include <functional>

#include "app/games/dz/popup/DZPopupLayer.h"
#include "engine/Node.h"

namespace felt::test {

// The first open popup of that type among the scene's children, or nullptr.
template <class P>
P* openPopup(eng::Node* scene) {
    for (const auto& c : scene->getChildren())
        if (auto* p = dynamic_cast<P*>(c.get()); p && !p->isClosing()) return p;
    return nullptr;
}

// The last open dialog anywhere on the scene (the tables add theirs to themselves), or nullptr.
inline DZPopupLayer* lastDialog(eng::Node* scene) {
    DZPopupLayer* top = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (auto* d = dynamic_cast<DZPopupLayer*>(c.get()); d && !d->isClosing()) top = d;
            walk(c.get());
        }
    };
    walk(scene);
    return top;
}

}  // namespace felt::test
