/*
 * Runs a scene's view from creation to its back key. create loads the layout, calls the subclass's
 * set-up and then subscribes to the two back-key events, through which openers add and remove
 * entries on the view's stack. A key listener tied to the layout's root hands a released back key
 * to the newest entry whose opener is still running. Loading another layout later moves that
 * listener to the new root.
 */
#include "packages/mvc/ViewBase.h"

#include <fmt/format.h>

#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace felt {

BackKeyEntry::BackKeyEntry(std::string openerName, eng::Node* opener, std::function<void()> action)
    : name(std::move(openerName)), func(std::move(action)), hasNode_(opener != nullptr), opener_(opener) {
    // An opener not yet owned by a shared_ptr gives an empty pointer here, so its entry counts as
    // gone.
    if (opener) node = opener->weak_from_this();
}

bool BackKeyEntry::isGone() const {
    // The weak pointer is empty both without an opener and after its destruction; the flag tells
    // the two apart.
    if (!hasNode_) return false;
    auto n = node.lock();
    return !n || !n->isRunning();
}

void addBackKeyEntry(BackKeyEntry entry) {
    raise(EVENT_BACK_ADD, std::move(entry));
}

void removeBackKeyEntry(const eng::Node* opener) { raise(EVENT_BACK_REMOVE, BackKeyRemoval{opener}); }

ViewBase::ViewBase() {
    // Guarded here with the view's own name, so a failing scene set-up names its scene.
    setOnEnterCallback([this] { eng::guard(getName() + ":onEnter", [this] { onViewEnter(); }); });
    setOnExitCallback([this] { eng::guard(getName() + ":onExit", [this] { onViewExit(); }); });
}

ViewBase::~ViewBase() = default;

void ViewBase::create(MyApp* app, const std::string& name, const std::string& resourceFilename) {
    app_ = app;
    setName(name);
    listener_table_.clear();
    if (!resourceFilename.empty()) createResoueceNode(resourceFilename);
    onCreate();

    listen(EVENT_BACK_ADD, this, &ViewBase::onListenerBackAdd);
    listen(EVENT_BACK_REMOVE, this, &ViewBase::onListenerBackRemove);
    // On a first create, createResoueceNode skips the key listener until this is set, so a layout
    // loaded above or in onCreate gets it once, from the next line.
    created_ = true;
    addKeyListener();
}

void ViewBase::createResoueceNode(const std::string& resourceFilename) {
    eng::LoadedLayout layout;
    try {
        layout = eng::LayoutLoader::getInstance().load(resourceFilename);
    } catch (const std::exception& e) {
        eng::log::error("ViewBase:createResoueceNode() {}", e.what());
        layout.root.reset();
    }
    // Checked before the current layout is touched, so a failed load leaves that one in place.
    if (!layout.root)
        throw eng::Error(
            fmt::format("ViewBase:createResoueceNode() - load resouce node from file \"{}\" failed", resourceFilename));
    if (resource_.root) resource_.root->removeFromParent();
    resource_ = std::move(layout);
    addChild(resource_.root);
    bindParts(resource_.root.get(), resourceFilename);
    // A layout replaced after creation takes the back key over from the old one.
    if (created_) addKeyListener();
}

void ViewBase::addKeyListener() {
    auto* root = getResourceNode();
    if (!root) return;
    auto& events = eng::Director::getInstance().getEventDispatcher();
    // The old listener goes first, or one press could run two entries; 0 means none was added yet.
    if (keyListener_) events.removeListener(keyListener_);
    eng::KeyListener l;
    // Bound to the resource node, which may outlive the view if someone keeps it.
    l.onReleased = [view = weak_from_this()](eng::Key key) {
        if (key != eng::Key::Back) return;
        if (auto self = view.lock()) static_cast<ViewBase*>(self.get())->onBackKeyReleased();
    };
    keyListener_ = events.addKeyListener(std::move(l), root);
}

eng::ScenePtr ViewBase::showWithScene(const std::string& transition, float time) {
    if (!transition.empty())
        eng::log::info("ViewBase:showWithScene() - transition {} ({} s) shown as a cut", transition, time);
    setVisible(true);
    auto scene = eng::Scene::create();
    scene->setName(getName());
    // The view must already be owned by a shared_ptr, or shared_from_this throws.
    scene->addChild(shared_from_this());
    eng::Director::getInstance().replaceScene(scene);
    return scene;
}

void ViewBase::onListenerBackAdd(const BackKeyEntry& entry) { listener_table_.push_back(entry); }

void ViewBase::onListenerBackRemove(const BackKeyRemoval& removal) {
    if (!removal.opener) {
        if (!listener_table_.empty()) listener_table_.pop_back();
        return;
    }
    for (auto it = listener_table_.rbegin(); it != listener_table_.rend(); ++it)
        if (it->isFrom(removal.opener)) {
            // base() points one past the reverse iterator's element, hence the step first: with
            // entries A, B, C and B matched, base() alone would erase C.
            listener_table_.erase(std::next(it).base());
            return;
        }
}

void ViewBase::onBackKeyReleased() {
    // Entries of openers that have gone (closed out of order) are dropped, never called.
    while (!listener_table_.empty() && listener_table_.back().isGone()) {
        eng::log::info("{}:onKeyReleased drops the entry of {}, which has gone", getName(),
                       listener_table_.back().name);
        listener_table_.pop_back();
    }
    if (listener_table_.empty()) return;
    // A copy: the handler may push or pop entries.
    BackKeyEntry entry = listener_table_.back();
    eng::log::info("{}:onKeyReleased {}", getName(), entry.name);
    // Running an entry does not pop it; a popup's entry goes when its onExit raises the removal.
    if (entry.func) entry.func();
}

}  // namespace felt
