/*
 * Keeps listeners for custom events, touches and keys in one list and calls them in a set order.
 * The add methods fill a Listener and pass it to add(); custom events, keys and new touches go to
 * a sorted copy from ordered(), where each listener is checked again just before its callback.
 * Removal only marks a listener dead, and sweep() erases it once no dispatch is running. For
 * touches, claims_ remembers who accepted the Began, and later phases go to those listeners alone.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

namespace {
enum Kind { CUSTOM = 0, TOUCH = 1, KEY = 2 };

void forTree(Node* node, bool recursive, const std::function<void(Node*)>& fn) {
    fn(node);
    if (!recursive) return;
    for (auto& c : node->getChildren()) forTree(c.get(), true, fn);
}

// Draw order of every node on stage: later means drawn on top.
void collectOrder(Node* n, std::unordered_map<const Node*, int>& out, int& counter) {
    // The split below needs the children in ascending z. With children at -1 and 2, the first gets
    // number 0, the node 1 and the other child 2.
    n->sortChildren();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectOrder(kids[i].get(), out, counter);
    out[n] = counter++;
    for (; i < kids.size(); ++i) collectOrder(kids[i].get(), out, counter);
}
}  // namespace

struct EventDispatcher::Listener {
    ListenerId id = 0;
    int kind = CUSTOM;
    std::string name;
    std::function<void(EventCustom&)> custom;
    TouchListener touch;
    KeyListener key;
    Node* node = nullptr;  // null for fixed-priority listeners
    int priority = 0;
    bool paused = false;
    bool dead = false;
    bool active() const { return !dead && !paused; }
};

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::add(std::shared_ptr<Listener> l) {
    l->id = nextId_++;
    // A listener on a node that is not running starts paused until resumeListenersForNode() clears
    // the flag.
    if (l->node) l->paused = !l->node->isRunning();
    listeners_.push_back(l);
    return l->id;
}

// The node is held as a plain pointer and not kept alive. A null node makes this a fixed listener
// of priority 0, called after the bound ones and before priority 1.
ListenerId EventDispatcher::addCustomListener(const std::string& name, std::function<void(EventCustom&)> fn,
                                              Node* node) {
    auto l = std::make_shared<Listener>();
    l->kind = CUSTOM;
    l->name = name;
    l->custom = std::move(fn);
    l->node = node;
    return add(std::move(l));
}

ListenerId EventDispatcher::addCustomListenerFixed(const std::string& name, std::function<void(EventCustom&)> fn,
                                                   int priority) {
    auto l = std::make_shared<Listener>();
    l->kind = CUSTOM;
    l->name = name;
    l->custom = std::move(fn);
    l->priority = priority == 0 ? 1 : priority;
    return add(std::move(l));
}

ListenerId EventDispatcher::addTouchListener(TouchListener t, Node* node) {
    auto l = std::make_shared<Listener>();
    l->kind = TOUCH;
    l->touch = std::move(t);
    l->node = node;
    return add(std::move(l));
}

ListenerId EventDispatcher::addTouchListenerFixed(TouchListener t, int priority) {
    auto l = std::make_shared<Listener>();
    l->kind = TOUCH;
    l->touch = std::move(t);
    // Negative priorities see a touch before any node does, so one that claims it with swallow set
    // keeps it from the nodes.
    l->priority = priority == 0 ? 1 : priority;
    return add(std::move(l));
}

ListenerId EventDispatcher::addKeyListener(KeyListener k, Node* node) {
    auto l = std::make_shared<Listener>();
    l->kind = KEY;
    l->key = std::move(k);
    l->node = node;
    return add(std::move(l));
}

ListenerId EventDispatcher::addKeyListenerFixed(KeyListener k, int priority) {
    auto l = std::make_shared<Listener>();
    l->kind = KEY;
    l->key = std::move(k);
    l->priority = priority == 0 ? 1 : priority;
    return add(std::move(l));
}

void EventDispatcher::removeListener(ListenerId id) {
    // The mark also stops a dispatch already under way, whose copied list may still hold the
    // listener.
    for (auto& l : listeners_)
        if (l->id == id) l->dead = true;
    sweep();
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
    for (auto& l : listeners_)
        if (l->kind == CUSTOM && l->name == name) l->dead = true;
    sweep();
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (listeners_.empty() || !node) return;
    forTree(node, recursive, [&](Node* n) {
        for (auto& l : listeners_)
            if (l->node == n) l->dead = true;
    });
    sweep();
}

// Paused is a flag and not a count, so one resume undoes several pauses.
void EventDispatcher::pauseListenersForNode(Node* node, bool recursive) {
    if (listeners_.empty() || !node) return;
    forTree(node, recursive, [&](Node* n) {
        for (auto& l : listeners_)
            if (l->node == n) l->paused = true;
    });
}

void EventDispatcher::resumeListenersForNode(Node* node, bool recursive) {
    if (listeners_.empty() || !node) return;
    forTree(node, recursive, [&](Node* n) {
        for (auto& l : listeners_)
            if (l->node == n) l->paused = false;
    });
}

// A finger already down loses its claim here, so its later phases return false until a new Began.
void EventDispatcher::removeAll() {
    for (auto& l : listeners_) l->dead = true;
    claims_.clear();
    touches_.clear();
    sweep();
}

bool EventDispatcher::hasListener(ListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](auto& l) { return l->id == id && !l->dead; });
}

void EventDispatcher::sweep() {
    // Callbacks may remove listeners in the middle of a dispatch; each dispatch calls sweep()
    // again after lowering the counter, so the outermost one erases them.
    if (dispatching_ > 0) return;
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return l->dead; });
    for (auto& [id, list] : claims_) std::erase_if(list, [](const auto& l) { return l->dead; });
}

// The order is negative priorities, then node listeners, then the rest, for example -5, -1, nodes,
// 1, 10; the stable sorts keep equal ones in order of adding. Paused listeners are included, as a
// callback may resume one before its turn. The shared pointers keep a listener alive through its
// own callback even if it removes itself.
std::vector<std::shared_ptr<EventDispatcher::Listener>> EventDispatcher::ordered(int kind,
                                                                                 const std::string* name) const {
    std::vector<std::shared_ptr<Listener>> fixedLow, bound, fixedHigh;
    for (auto& l : listeners_) {
        if (l->kind != kind || l->dead || (name && l->name != *name)) continue;
        if (l->node) bound.push_back(l);
        else if (l->priority < 0) fixedLow.push_back(l);
        else fixedHigh.push_back(l);
    }
    auto byPriority = [](const auto& a, const auto& b) { return a->priority < b->priority; };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byPriority);
    // The tree walk is skipped when there is nothing to sort; custom events reach node listeners
    // in order of adding.
    if (kind != CUSTOM && bound.size() > 1) {
        // Touches and keys reach the topmost node first; nodes off stage come last.
        std::unordered_map<const Node*, int> order;
        int counter = 0;
        if (Scene* s = Director::getInstance().getRunningScene()) collectOrder(s, order, counter);
        auto rank = [&](const Node* n) {
            auto it = order.find(n);
            // Ranks on stage start at 0, so -1 sorts behind them all in this descending order.
            return it == order.end() ? -1 : it->second;
        };
        std::stable_sort(bound.begin(), bound.end(),
                         [&](const auto& a, const auto& b) { return rank(a->node) > rank(b->node); });
    }
    std::vector<std::shared_ptr<Listener>> out;
    out.reserve(fixedLow.size() + bound.size() + fixedHigh.size());
    out.insert(out.end(), fixedLow.begin(), fixedLow.end());
    out.insert(out.end(), bound.begin(), bound.end());
    out.insert(out.end(), fixedHigh.begin(), fixedHigh.end());
    return out;
}

void EventDispatcher::dispatchCustom(const std::string& name, std::any data) {
    if (!enabled_) return;
    auto list = ordered(CUSTOM, &name);
    if (list.empty()) return;
    // One event object goes to all the listeners, so a later one sees what an earlier one changed
    // in it.
    EventCustom ev{name, std::move(data)};
    ++dispatching_;
    for (auto& l : list) {
        if (!l->active()) continue;
        guard(name, [&] { l->custom(ev); });
        if (ev.stopped) break;
    }
    --dispatching_;
    sweep();
}

// Returns true when a listener claims the Began, or when a later phase finds a live claimer, even
// one with no callback for that phase.
bool EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 point) {
    if (!enabled_) return false;
    auto claimIt = std::find_if(claims_.begin(), claims_.end(), [&](auto& c) { return c.first == id; });
    Touch& t = touches_[id];
    if (phase == TouchPhase::Began) {
        t = Touch{id, point, point, point};
    } else {
        t.previous = t.location;
        t.location = point;
    }
    bool handled = false;
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        if (claimIt != claims_.end()) claimIt->second.clear();
        std::vector<std::shared_ptr<Listener>> claimers;
        for (auto& l : ordered(TOUCH, nullptr)) {
            // Without onBegan a listener cannot claim, and so gets no later phase either.
            if (!l->active() || !l->touch.onBegan) continue;
            bool claimed = false;
            guard("touch:began", [&] { claimed = l->touch.onBegan(t); });
            if (!claimed) continue;
            claimers.push_back(l);
            handled = true;
            // Only a claim with swallow ends the search; otherwise listeners further down may
            // claim the same touch.
            if (l->touch.swallow) break;
        }
        if (claimIt != claims_.end()) claimIt->second = std::move(claimers);
        else if (!claimers.empty()) claims_.emplace_back(id, std::move(claimers));
    } else if (claimIt != claims_.end()) {
        auto claimers = claimIt->second;
        for (auto& l : claimers) {
            if (l->dead) continue;
            handled = true;
            auto& tl = l->touch;
            switch (phase) {
                case TouchPhase::Moved:
                    // A paused claimer misses moves but still gets Ended and Cancelled below, or
                    // it would not learn that the touch is over.
                    if (tl.onMoved && !l->paused) guard("touch:moved", [&] { tl.onMoved(t); });
                    break;
                case TouchPhase::Ended:
                    if (tl.onEnded) guard("touch:ended", [&] { tl.onEnded(t); });
                    break;
                case TouchPhase::Cancelled:
                    if (tl.onCancelled) guard("touch:cancelled", [&] { tl.onCancelled(t); });
                    break;
                case TouchPhase::Began:
                    break;
            }
        }
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            std::erase_if(claims_, [&](auto& c) { return c.first == id; });
            touches_.erase(id);
        }
    }
    --dispatching_;
    sweep();
    return handled;
}

void EventDispatcher::dispatchKey(Key key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    // Keys have no claims: each listener still active at its turn gets the key, topmost node
    // first, and no return value stops it.
    for (auto& l : ordered(KEY, nullptr)) {
        if (!l->active()) continue;
        auto& fn = pressed ? l->key.onPressed : l->key.onReleased;
        if (fn) guard(pressed ? "key:pressed" : "key:released", [&] { fn(key); });
    }
    --dispatching_;
    sweep();
}

}  // namespace eng
