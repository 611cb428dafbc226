#pragma once
// The director owns the running scene, the scheduler, the action manager and the event
// dispatcher, maps the design area onto the window, and runs one frame at a time.
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Types.h"

namespace eng {

class Node;
class Scene;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;

enum class ResolutionPolicy { FIXED_HEIGHT, FIXED_WIDTH, SHOW_ALL };

// How the design area lands on a frame of pixels.
struct Viewport {
    int frameWidth = 0, frameHeight = 0;  // pixels
    float scale = 1;                      // pixels per design unit
    float offsetX = 0, offsetY = 0;       // pixels of letterbox left and bottom
    Size visibleSize;                     // design units on screen
};

Viewport computeViewport(Size design, int frameWidth, int frameHeight, ResolutionPolicy policy);

// The start-up rule: SHOW_ALL when on-screen navigation keys show; otherwise by aspect ratio
// w / h: up to 1.34 FIXED_WIDTH, up to 1.7 SHOW_ALL, wider FIXED_HEIGHT.
ResolutionPolicy choosePolicy(int frameWidth, int frameHeight, bool showsVirtualKeys = false);

class Director {
public:
    static Director& getInstance();
    // Ends the running scene and drops every timer, action and listener (tests start clean).
    static void reset();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }
    Clock& getClock() { return *clock_; }
    void setClock(std::shared_ptr<Clock> clock);

    // --- design area
    void setDesignResolution(Size design, ResolutionPolicy policy);
    void setFrameSize(int width, int height);
    const Viewport& getViewport() const { return viewport_; }
    Size getDesignSize() const { return design_; }
    ResolutionPolicy getPolicy() const { return policy_; }
    // The design-space size that is on screen (the scene's size).
    Size getVisibleSize() const { return viewport_.visibleSize; }
    Size getWinSize() const { return viewport_.visibleSize; }
    // Window pixel (origin top-left) to design point, and back.
    Vec2 pixelToDesign(Vec2 px) const;
    Vec2 designToPixel(Vec2 p) const;

    // --- scenes. The switch happens within the next frame, after the timers ran.
    void runWithScene(std::shared_ptr<Scene> scene) { replaceScene(std::move(scene)); }
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningSceneShared() const { return running_; }
    Scene* getNextScene() const { return next_.get(); }
    // Applies a pending scene switch now (also done by every frame).
    void applySceneChange();

    // --- the frame
    // One frame of logic: timers and actions with dt from the clock, the scene switch, then the
    // release of nodes removed during the frame. Returns the dt used.
    float update();
    // Advances by an explicit dt (manual stepping in tests and the harness).
    void update(float dt);
    // Clears and draws the running scene; the caller presents.
    void draw(Renderer& r);
    // Whether anything drawn changed since the last draw.
    bool needsRedraw() const;
    bool isInFrame() const { return inFrame_ > 0; }
    uint64_t getFrameCount() const { return frames_; }
    // Keeps a removed node alive until the frame ends.
    void keepAlive(std::shared_ptr<Node> node);
    // The longest dt a frame takes, so a stall does not jump animations.
    void setMaxDelta(float s) { maxDelta_ = s; }

    void end() { quit_ = true; }
    bool isEnded() const { return quit_; }

    Color4B getClearColor() const { return clear_; }
    void setClearColor(Color4B c) { clear_ = c; }

private:
    Director();
    // Order matters: the scene and released nodes go before the services they unregister from.
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Scene> running_, next_;
    std::vector<std::shared_ptr<Node>> released_;
    bool sceneChanged_ = false;

    Size design_{1136, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    Viewport viewport_;
    double lastTime_ = -1;
    float maxDelta_ = 0.25f;
    int inFrame_ = 0;
    uint64_t frames_ = 0;
    bool quit_ = false;
    Color4B clear_{0, 0, 0, 255};

    void flushReleased();
    static Director*& instanceSlot();
    friend class DirectorAccess;
};

// True while the director singleton exists (nodes destroyed at exit check it).
bool directorAlive();

}  // namespace eng
