/*
 * Keeps the running actions of each node and steps them node by node, in the order the nodes were
 * registered. Removal only empties an action's slot; compact then erases empty slots and nodes
 * with none left, and it waits while update is running, so callbacks may add or remove actions
 * mid-loop. Nodes are held as raw pointers without ownership, so a node's actions must be removed
 * before the node is destroyed.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Guard.h"

namespace eng {

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& e = targets_[target];
    if (!e) {
        e = std::make_shared<Entry>();
        // The paused argument counts only for a node's first action; later ones follow the state
        // the entry already has.
        e->paused = paused;
        order_.push_back(target);
    }
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [node, e] : targets_)
        for (auto& a : e->actions)
            if (a.get() == action) {
                // The search must end here, because compact may erase the very entry being looped
                // over.
                a.reset();
                compact();
                return;
            }
}

// Clears only the first action with this tag; others on the node that share it keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& a : it->second->actions)
        if (a && a->getTag() == tag) {
            a.reset();
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& a : it->second->actions) a.reset();
    compact();
}

void ActionManager::removeAll() {
    for (auto& [n, e] : targets_)
        for (auto& a : e->actions) a.reset();
    compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (auto& a : it->second->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActions(Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    // Emptied slots are left out, as they can linger until update ends.
    return static_cast<size_t>(std::count_if(it->second->actions.begin(), it->second->actions.end(),
                                             [](const ActionPtr& a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& [t, e] : targets_) n += getNumberOfRunningActions(t);
    return n;
}

// Has no effect on a node without actions, and the state is lost once the node's last action is
// gone.
void ActionManager::pauseTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second->paused = false;
}

void ActionManager::compact() {
    // Erasing now would shift the slots update is indexing; it calls compact itself when the loop
    // is over.
    if (updating_) return;
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& acts = it->second->actions;
        std::erase(acts, nullptr);
        if (acts.empty()) {
            std::erase(order_, it->first);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Snapshot: targets added during the loop start stepping on the next update.
    const std::vector<Node*> targets = order_;
    for (Node* target : targets) {
        auto it = targets_.find(target);
        if (it == targets_.end()) continue;
        std::shared_ptr<Entry> e = it->second;  // survives removal of the target mid-loop
        if (e->paused) continue;
        // The count is fixed before stepping: if the node has two actions and a callback adds a
        // third, that one first steps on the next update.
        const size_t count = e->actions.size();
        for (size_t i = 0; i < count && i < e->actions.size(); ++i) {
            ActionPtr a = e->actions[i];  // keeps the action alive if a callback stops it
            if (!a) continue;
            guard("ActionManager:update", [&] { a->step(dt); });
            // A callback in step may have emptied this slot, so it must still hold the same action
            // before stop is called; the test is repeated below because stop can run code too.
            if (a->isDone() && i < e->actions.size() && e->actions[i] == a) {
                guard("ActionManager:stop", [&] { a->stop(); });
                if (i < e->actions.size() && e->actions[i] == a) e->actions[i].reset();
            }
            // An action that pauses its own node also holds back the node's remaining actions in
            // this pass.
            if (e->paused) break;
        }
    }
    updating_ = false;
    compact();
}

}  // namespace eng
