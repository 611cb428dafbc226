#pragma once
// The base of every full-screen scene: the root view of its scene, with the layout it was
// registered with, the application that entered it, and the back-key stack of that scene.
//
// Back-key stack: scenes and popups push an entry ("table_listenerBackAdd") when they enter the
// stage and pop ("table_listenerBackRemove", always the newest entry) when they leave. The back
// key, on release, runs the newest entry whose opener is still there. Entries hold their opener
// weakly; popups closed out of their opening order leave the entry of one that has gone on top,
// and such an entry is dropped when the back key reaches it, never called.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/Require.h"

namespace felt {

class MyApp;

// The payload of "table_listenerBackAdd".
struct BackKeyEntry {
    std::string name;  // the opener's name, logged when the back key runs the entry
    std::weak_ptr<eng::Node> node;
    std::function<void()> func;

    BackKeyEntry() = default;
    BackKeyEntry(std::string openerName, eng::Node* opener, std::function<void()> action);

    // The opener was destroyed or has left the stage. An entry made without an opener never is.
    bool isGone() const;
    // Whether `opener` made this entry (compared by address only, so also once it is gone).
    bool isFrom(const eng::Node* opener) const { return opener && opener == opener_; }

private:
    bool hasNode_ = false;
    const eng::Node* opener_ = nullptr;
};

inline constexpr Event<BackKeyEntry> EVENT_BACK_ADD{"table_listenerBackAdd"};
// The opener whose entry goes; null: the top entry.
struct BackKeyRemoval {
    const eng::Node* opener = nullptr;
};
inline constexpr Event<BackKeyRemoval> EVENT_BACK_REMOVE{"table_listenerBackRemove"};

// Raise the two events (any code may; only views on stage listen).
void addBackKeyEntry(BackKeyEntry entry);
// Removes the entry `opener` added (the top one when null): a popup closing while a newer entry
// is on top must not take that one away.
void removeBackKeyEntry(const eng::Node* opener = nullptr);

// A scene's view: require<T>(name), find<T>(name) and onClick(name, fn) look in its layout.
class ViewBase : public eng::Node, public LayoutParts {
public:
    ViewBase();
    ~ViewBase() override;

    // Creation as enterScene does it: keeps the application and the scene name (also the node's
    // name), loads `resourceFilename` as the resource node unless it is empty, calls onCreate, then
    // adds the back-key listeners. Throws eng::Error when the layout cannot be loaded.
    void create(MyApp* app, const std::string& name, const std::string& resourceFilename);

    MyApp* getApp() const { return app_; }
    // The scene name is the node's name (getName()).
    eng::Node* getResourceNode() const { return resource_.root.get(); }
    // The loaded layout with its timelines (empty without a resource node).
    const eng::LoadedLayout& getResourceLayout() const { return resource_; }

    // Loads the layout as the resource node, a child of the view, replacing an earlier one.
    void createResoueceNode(const std::string& resourceFilename);

    // Makes the view visible and puts it in a new scene named after it, which replaces the
    // running scene from the next frame. The engine switches at once; a transition is logged.
    eng::ScenePtr showWithScene(const std::string& transition = {}, float time = 0);

    // The back-key stack, oldest entry first.
    const std::vector<BackKeyEntry>& listener_table() const { return listener_table_; }

protected:
    // The subclass's set-up: once, after the layout is loaded.
    virtual void onCreate() {}
    // Enter and exit handlers of the scene (each runs under the error hook).
    virtual void onViewEnter() {}
    virtual void onViewExit() {}

    // Back-key listeners, virtual so that subclasses can take them over.
    virtual void onListenerBackAdd(const BackKeyEntry& entry);
    virtual void onListenerBackRemove(const BackKeyRemoval& removal);
    virtual void onBackKeyReleased();

private:
    MyApp* app_ = nullptr;
    eng::LoadedLayout resource_;
    std::vector<BackKeyEntry> listener_table_;
    eng::ListenerId keyListener_ = 0;
    bool created_ = false;

    void addKeyListener();
};

}  // namespace felt
