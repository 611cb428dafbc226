#pragma once
// The window (or headless surface) and the frame loop: input, timers and actions, draw, present.
// Between frames it sleeps until the next frame is due or input arrives, so an idle client does
// not spin a core.
#include <functional>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Renderer.h"

union SDL_Event;

namespace eng {

struct AppConfig {
    std::string title = "Felt";
    bool headless = false;
    int width = 1136, height = 640;  // window or surface pixels
    int maxFrames = -1;              // stop after this many frames (-1: run until quit)
    std::string screenshotPath;      // save the last frame as PNG
    int fps = 60;
    bool vsync = true;
    // A program answering GlProbe::FLAG, asked which OpenGL the window gets ("" = don't ask).
    std::string glProbeProgram;
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts SDL, opens the window or the offscreen surface, and sets the director's frame size.
    bool init(const AppConfig& config);
    // Runs frames until the director ends, the window closes or maxFrames is reached.
    int run();
    // One frame: input, update, draw, present. Returns false once the loop should stop.
    bool step();

    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    const AppConfig& config() const { return config_; }
    uint64_t frames() const { return frames_; }

    // Sees every SDL event before the engine does (text input widgets use it); true consumes it.
    void setEventHook(std::function<bool(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    // Called when the output size in pixels changes (textures re-rasterise at the new scale).
    void setResizeHook(std::function<void()> hook) { resizeHook_ = std::move(hook); }

    // Feeds one SDL event through the engine's input handling (also used by tests).
    void handleEvent(const SDL_Event& e);

private:
    AppConfig config_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<ManualClock> headlessClock_;
    std::function<bool(const SDL_Event&)> hook_;
    std::function<void()> resizeHook_;
    uint64_t frames_ = 0;
    bool quit_ = false;
    bool sdlStarted_ = false;
    bool mouseDown_ = false;

    void syncFrameSize();
    bool saveScreenshot();
};

}  // namespace eng
