/*
 * Runs the frame loop around one scene and fits the design area to the window. Each update steps
 * the scheduler, which also drives the actions, then applies a pending scene switch and lets go of
 * the nodes handed to keepAlive. Changes of frame size or design size go through computeViewport,
 * whose result drives the pixel conversions and the scene's size.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Font.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace eng {

namespace {
bool g_alive = false;
}

bool directorAlive() { return g_alive; }

// Frame sides below 1 count as 1, so an empty frame does not give a zero scale, which
// pixelToDesign divides by. The design sides are divisors too and must not be zero.
Viewport computeViewport(Size design, int frameWidth, int frameHeight, ResolutionPolicy policy) {
    Viewport v;
    v.frameWidth = std::max(1, frameWidth);
    v.frameHeight = std::max(1, frameHeight);
    const float fw = static_cast<float>(v.frameWidth), fh = static_cast<float>(v.frameHeight);
    switch (policy) {
        case ResolutionPolicy::FIXED_HEIGHT:
            v.scale = fh / design.height;
            v.visibleSize = {fw / v.scale, design.height};
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            v.scale = fw / design.width;
            v.visibleSize = {design.width, fh / v.scale};
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller ratio keeps both sides inside the frame and the rest becomes equal bars:
            // a 1136x640 design on 2272x1480 gives min(2, 2.31) = 2 and offsetY = (1480 - 1280) /
            // 2 = 100.
            v.scale = std::min(fw / design.width, fh / design.height);
            v.visibleSize = design;
            v.offsetX = (fw - design.width * v.scale) / 2;
            v.offsetY = (fh - design.height * v.scale) / 2;
            break;
    }
    return v;
}

ResolutionPolicy choosePolicy(int frameWidth, int frameHeight, bool showsVirtualKeys) {
    if (showsVirtualKeys) return ResolutionPolicy::SHOW_ALL;
    const double r = static_cast<double>(frameWidth) / std::max(1, frameHeight);
    // For example 1024x768 (1.33) takes FIXED_WIDTH, 960x640 (1.5) SHOW_ALL and 1136x640 (1.775)
    // FIXED_HEIGHT.
    if (r <= 1.34) return ResolutionPolicy::FIXED_WIDTH;
    if (r <= 1.7) return ResolutionPolicy::SHOW_ALL;
    return ResolutionPolicy::FIXED_HEIGHT;
}

Director*& Director::instanceSlot() {
    static Director* d = nullptr;
    return d;
}

Director& Director::getInstance() {
    Director*& d = instanceSlot();
    if (!d) {
        // Never destroyed: nodes held by statics may still unregister at exit.
        d = new Director();
    }
    return *d;
}

void Director::reset() {
    Director& d = getInstance();
    if (d.running_) {
        if (d.running_->isRunning()) d.running_->onExit();
        d.running_->cleanup();
    }
    d.running_.reset();
    d.next_.reset();
    // Destroys the kept nodes before the services are emptied, so what their destructors register
    // or leave behind is dropped as well.
    d.flushReleased();
    d.actions_->removeAll();
    d.scheduler_->unscheduleAll();
    d.events_->removeAll();
    d.scheduler_->setTimeScale(1);
    d.clock_ = std::make_shared<RealClock>();
    d.lastTime_ = -1;
    d.frames_ = 0;
    d.quit_ = false;
    d.design_ = {1136, 640};
    d.policy_ = ResolutionPolicy::FIXED_HEIGHT;
    d.viewport_ = computeViewport(d.design_, 1136, 640, d.policy_);
    // The action manager steps before every other per-frame update.
    d.scheduler_->scheduleUpdate([&d](float dt) { d.actions_->update(dt); }, d.actions_.get(), -1000000, false);
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      clock_(std::make_shared<RealClock>()) {
    g_alive = true;
    viewport_ = computeViewport(design_, 1136, 640, policy_);
    scheduler_->scheduleUpdate([this](float dt) { actions_->update(dt); }, actions_.get(), -1000000, false);
}

Director::~Director() { g_alive = false; }

void Director::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<RealClock>();
    // A new clock may count from another zero; -1 makes the next update() take dt 0 instead of
    // mixing two clocks.
    lastTime_ = -1;
}

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    design_ = design;
    policy_ = policy;
    viewport_ = computeViewport(design_, viewport_.frameWidth, viewport_.frameHeight, policy_);
}

void Director::setFrameSize(int width, int height) {
    viewport_ = computeViewport(design_, width, height, policy_);
    if (running_) running_->setContentSize(viewport_.visibleSize);
    requestRedraw();
}

Vec2 Director::pixelToDesign(Vec2 px) const {
    const auto& v = viewport_;
    // Pixels count down from the top and design units up from the bottom, hence the flip. With
    // scale 2, offsetY 100 and height 1480, pixel y 1380 gives (1480 - 1380 - 100) / 2 = 0.
    return {(px.x - v.offsetX) / v.scale, (static_cast<float>(v.frameHeight) - px.y - v.offsetY) / v.scale};
}

Vec2 Director::designToPixel(Vec2 p) const {
    const auto& v = viewport_;
    return {p.x * v.scale + v.offsetX, static_cast<float>(v.frameHeight) - (p.y * v.scale + v.offsetY)};
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    next_ = std::move(scene);
}

void Director::applySceneChange() {
    if (!next_) return;
    // Both pointers move before any callback runs: during the old scene's onExit() the new scene
    // is already the running one, and a replaceScene() made from onExit() or onEnter() stays
    // pending for the next call.
    auto old = std::move(running_);
    running_ = std::move(next_);
    next_.reset();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        keepAlive(std::move(old));
        sceneChanged_ = true;
    }
    running_->setContentSize(viewport_.visibleSize);
    running_->onEnter();
    requestRedraw();
}

void Director::keepAlive(std::shared_ptr<Node> node) {
    if (node) released_.push_back(std::move(node));
}

void Director::flushReleased() {
    if (released_.empty()) return;
    // Destroying nodes may release more nodes; loop until quiet.
    while (!released_.empty()) {
        auto batch = std::move(released_);
        released_.clear();
        batch.clear();
    }
    // What only the released nodes showed need not stay in memory.
    auto& textures = TextureCache::getInstance();
    textures.trim();
    FontCache::getInstance().trim();
    if (sceneChanged_) {
        sceneChanged_ = false;
        log::debug("Director: {} KiB of textures held after entering {} ({} KiB shown)", textures.bytesHeld() / 1024,
                   running_ ? running_->getName() : std::string("no scene"), textures.bytesInUse() / 1024);
    }
}

float Director::update() {
    const double now = clock_->now();
    // The first frame has no earlier time and takes 0. The subtraction is done in double, as a
    // large clock value held in a float would lose the small difference.
    float dt = lastTime_ < 0 ? 0.0f : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    dt = std::clamp(dt, 0.0f, maxDelta_);
    update(dt);
    return dt;
}

void Director::update(float dt) {
    // A counter, since a timer may call update() itself; only the outermost frame frees nodes, as
    // inner ones still have callers on the stack.
    ++inFrame_;
    scheduler_->update(dt);
    applySceneChange();
    --inFrame_;
    ++frames_;
    if (inFrame_ == 0) flushReleased();
}

bool Director::needsRedraw() const { return detail::needsRedraw; }

void Director::draw(Renderer& r) {
    // Cleared before the visit so that a change flagged while drawing asks for another frame.
    detail::needsRedraw = false;
    r.beginFrame(clear_);
    if (running_) {
        DrawState root;
        running_->visit(r, root);
    }
}

}  // namespace eng
