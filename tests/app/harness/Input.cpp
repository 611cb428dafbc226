/*
 * Turns a point, a node or a node's name into a Began and Ended touch pair on the director's
 * dispatcher, each form resolving to the simpler one before it; the back key goes out the same
 * way, as a down and an up.
 */
#include "app/harness/Input.h"

#include <gtest/gtest.h>

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace felt::test {

void Input::tapAt(eng::Vec2 p) {
    auto& events = eng::Director::getInstance().getEventDispatcher();
    events.dispatchTouch(eng::TouchPhase::Began, 0, p);
    events.dispatchTouch(eng::TouchPhase::Ended, 0, p);
}

void Input::tapCentre(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    tapAt(node.convertToWorldSpace({s.width / 2, s.height / 2}));
}

void Input::tap(eng::Node* root, const std::string& name) {
    eng::Node* n = getNode(root, name);
    // ASSERT_NE returns from this function alone, so the calling test runs on after a missing
    // node.
    ASSERT_NE(n, nullptr) << name;
    tapCentre(*n);
}

void Input::pressBack() {
    auto& events = eng::Director::getInstance().getEventDispatcher();
    events.dispatchKey(eng::Key::Back, true);
    events.dispatchKey(eng::Key::Back, false);
}

}  // namespace felt::test
