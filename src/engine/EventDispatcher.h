#pragma once
// Custom events by name, touches and keys. A listener bound to a node works only while the node's
// listeners are resumed (on stage, or resumed by hand) and goes with the node; fixed-priority
// listeners outlive scenes. Every callback runs under guard().
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Types.h"

namespace eng {

class Node;

struct EventCustom {
    std::string name;
    std::any data;
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};

struct Touch {
    int id = 0;
    Vec2 location;       // design space
    Vec2 previous;
    Vec2 start;
    Vec2 delta() const { return location - previous; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchListener {
    std::function<bool(Touch&)> onBegan;  // true claims the touch
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;
    bool swallow = false;  // a claimed touch goes to no listener below
};

enum class Key { Unknown, Back, Enter, Space, Left, Right, Up, Down, Tab, Backspace, Menu };

struct KeyListener {
    std::function<void(Key)> onPressed;
    std::function<void(Key)> onReleased;
};

using ListenerId = uint64_t;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Node-bound listener: ordered by scene graph (topmost first) among node-bound listeners.
    ListenerId addCustomListener(const std::string& name, std::function<void(EventCustom&)> fn, Node* node);
    // Fixed priority (not 0): below 0 runs before node-bound listeners, above 0 after them.
    ListenerId addCustomListenerFixed(const std::string& name, std::function<void(EventCustom&)> fn,
                                      int priority);
    ListenerId addTouchListener(TouchListener l, Node* node);
    ListenerId addTouchListenerFixed(TouchListener l, int priority);
    ListenerId addKeyListener(KeyListener l, Node* node);
    ListenerId addKeyListenerFixed(KeyListener l, int priority);

    void removeListener(ListenerId id);
    void removeCustomListeners(const std::string& name);
    void removeListenersForNode(Node* node, bool recursive = false);
    void pauseListenersForNode(Node* node, bool recursive = false);
    void resumeListenersForNode(Node* node, bool recursive = false);
    void removeAll();
    bool hasListener(ListenerId id) const;

    void dispatchCustom(const std::string& name, std::any data = {});
    // Returns true when some listener claimed the touch (for Began) or received it.
    bool dispatchTouch(TouchPhase phase, int id, Vec2 designPoint);
    void dispatchKey(Key key, bool pressed);

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    struct Listener;
    std::vector<std::shared_ptr<Listener>> listeners_;
    std::vector<std::pair<int, std::vector<std::shared_ptr<Listener>>>> claims_;  // touch id -> claimers
    std::unordered_map<int, Touch> touches_;
    ListenerId nextId_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;

    ListenerId add(std::shared_ptr<Listener> l);
    std::vector<std::shared_ptr<Listener>> ordered(int kind, const std::string* name) const;
    void sweep();
};

}  // namespace eng
