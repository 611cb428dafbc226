/*
 * Takes the director's visible size at construction and anchors at (0, 0).
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

Scene::Scene() {
    setContentSize(Director::getInstance().getVisibleSize());
    setAnchorPoint({0, 0});
}

}  // namespace eng
