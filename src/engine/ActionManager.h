#pragma once
// Runs the actions of every node, one step per scheduler update. Safe against callbacks that stop
// actions or remove nodes (including their own) while a step is running.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"

namespace eng {

class ActionManager {
public:
    void addAction(ActionPtr action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    Action* getActionByTag(int tag, Node* target) const;
    size_t getNumberOfRunningActions(Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        std::vector<ActionPtr> actions;
        bool paused = false;
    };
    std::unordered_map<Node*, std::shared_ptr<Entry>> targets_;
    std::vector<Node*> order_;  // targets in order of first action, so steps are deterministic
    bool updating_ = false;

    void compact();
};

}  // namespace eng
