#pragma once
#include "engine/Node.h"

namespace eng {

// The root of what is on screen; its size is the visible design area.
class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
};
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace eng
