#pragma once
// Taps and the back key through the same dispatch as a mouse click or a key press: the one set
// the fixtures of tests/app and the client harness share.
#include <string>

#include "engine/Types.h"

namespace eng {
class Node;
}

namespace felt::test {

class Input {
public:
    // A press and release at a design point.
    static void tapAt(eng::Vec2 designPoint);
    // A press and release at the centre of the node.
    static void tapCentre(const eng::Node& node);
    // A tap on the centre of the named node under root; a missing node fails the test.
    static void tap(eng::Node* root, const std::string& name);
    // A press and release of the back key.
    static void pressBack();
};

}  // namespace felt::test
