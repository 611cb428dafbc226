/*
 * Ties SDL to the engine: it starts SDL and a renderer, then turns SDL events into touches and
 * keys and drives the director one frame at a time. init() must succeed before step(), run() or
 * handleEvent() is called, since these use renderer_ without a check. Each step() drains the event
 * queue, updates, draws if needed and then waits out the rest of the frame. Window, mouse and
 * finger positions all end up in design coordinates before they reach the event dispatcher. The
 * quit_ flag set by an event is what makes the loop stop from the outside.
 */
#include "engine/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GlProbe.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

namespace {
// Several physical keys fold into one engine key: Escape and the Android back button are both
// Back, Return and keypad Enter are both Enter. Keys not listed are still dispatched, as Unknown.
Key mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_MENU: return Key::Menu;
        default: return Key::Unknown;
    }
}
}  // namespace

Application::Application() = default;

// The renderer has to go before the window it draws into, and both before SDL_Quit; left to member
// destruction it would outlive them. The checks let this run after an init() that failed halfway.
Application::~Application() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool Application::init(const AppConfig& config) {
    config_ = config;
    // Asked while we start up; a player's own choice of SDL render driver stands.
    GlProbe probe;
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    // The && order matters: probe.start() runs last, so no program is launched when headless,
    // unconfigured or overridden by the environment.
    const bool probing = !config.headless && !config.glProbeProgram.empty() && !driver && probe.start(config.glProbeProgram);
    Uint32 sub = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    // Without the video subsystem a headless run needs no display.
    if (!config.headless) sub |= SDL_INIT_VIDEO;
    if (SDL_Init(sub) != 0) {
        log::error("Application: SDL_Init failed: {}", SDL_GetError());
        return false;
    }
    // Set before the later steps that can fail, so the destructor shuts SDL down even when init()
    // returns false.
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (config.headless) {
        // Offscreen frames run faster than real time; each one stands for one frame of game time,
        // so N frames show the same moment on any machine.
        headlessClock_ = std::make_shared<ManualClock>();
        Director::getInstance().setClock(headlessClock_);
        renderer_ = Renderer::createHeadless(config.width, config.height);
    } else {
        // SDL reads this hint when a texture is created, so it is set before there is a renderer.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log::error("Application: cannot open a window: {}", SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 180);
        const std::string gl = probing ? probe.wait(3000) : std::string();
        // A driver named in the environment decides alone: "Software" in any letter case gives
        // true, "opengl" gives false. Otherwise the probe's answer decides.
        const bool software = driver ? SDL_strcasecmp(driver, "software") == 0 : GlProbe::isSoftwareRasteriser(gl);
        if (probing) log::info("Application: OpenGL here is '{}'{}", gl, software ? "; drawing in software" : "");
        renderer_ = Renderer::createForWindow(window_, config.vsync, software);
    }
    if (!renderer_) return false;
    syncFrameSize();
    return true;
}

// Needs a live renderer_. The director gets the new pixel size first, so the viewport read from it
// next belongs to that size and not the previous one.
void Application::syncFrameSize() {
    auto& d = Director::getInstance();
    d.setFrameSize(renderer_->pixelWidth(), renderer_->pixelHeight());
    renderer_->setViewport(d.getViewport());
    // Images are rasterised for the new scale on their next draw.
    TextureCache::getInstance().setRenderer(renderer_->sdl(), renderer_->pixelScale());
}

void Application::handleEvent(const SDL_Event& e) {
    // A consumed event skips everything below, including quit and resize handling.
    if (hook_ && hook_(e)) return;
    auto& d = Director::getInstance();
    auto& ev = d.getEventDispatcher();
    // Mouse coordinates are in window points; the renderer works in pixels (they differ on HiDPI).
    auto toDesign = [&](int x, int y) {
        float sx = 1, sy = 1;
        if (window_) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            // A zero window size would divide by zero, so the factors then stay 1, as they do
            // without a window. Example: a window 1136 points wide with 2272 pixels gives sx = 2,
            // so a click at x = 100 lands on pixel 200.
            if (ww > 0 && wh > 0) {
                sx = static_cast<float>(renderer_->pixelWidth()) / static_cast<float>(ww);
                sy = static_cast<float>(renderer_->pixelHeight()) / static_cast<float>(wh);
            }
        }
        return d.pixelToDesign({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The sizes are brought up to date before the hook runs, so the hook already sees
                // the new scale.
                syncFrameSize();
                if (resizeHook_) resizeHook_();
            }
            // Any window event, such as being uncovered, may have lost the picture, and step()
            // would not redraw an unchanged scene by itself.
            requestRedraw();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. Dropping those
            // here and below keeps one finger from arriving twice. The real mouse is always touch
            // id 0.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                ev.dispatchTouch(TouchPhase::Began, 0, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                ev.dispatchTouch(TouchPhase::Moved, 0, toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // Ended is sent only if a Began was seen, so a release whose press went elsewhere is
            // ignored.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                ev.dispatchTouch(TouchPhase::Ended, 0, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they scale straight to pixels and
            // skip toDesign.
            Vec2 p = d.pixelToDesign({e.tfinger.x * static_cast<float>(renderer_->pixelWidth()),
                                      e.tfinger.y * static_cast<float>(renderer_->pixelHeight())});
            TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                            : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
            // The added 1 keeps fingers off the mouse's id 0; finger 1003 becomes touch 4.
            ev.dispatchTouch(ph, 1 + static_cast<int>(e.tfinger.fingerId % 1000), p);
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key gives one press and one release.
            if (!e.key.repeat) ev.dispatchKey(mapKey(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP: ev.dispatchKey(mapKey(e.key.keysym.sym), false); break;
        default: break;
    }
}

// With no path set there is nothing to do, which counts as success.
bool Application::saveScreenshot() {
    if (config_.screenshotPath.empty()) return true;
    bool ok = renderer_->savePNG(config_.screenshotPath);
    if (ok) log::info("Application: saved screenshot {}", config_.screenshotPath);
    return ok;
}

bool Application::step() {
    auto& d = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_ || d.isEnded()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    // The first frame shows time zero, so frame N shows (N - 1) / fps: at 60 fps the 61st frame
    // stands at 1.0 s. The max() guards the division against an fps of zero or less.
    if (headlessClock_ && frames_ > 0) headlessClock_->advance(1.0 / std::max(1, config_.fps));
    d.update();
    ++frames_;
    // A negative maxFrames never ends the loop; 0 and 1 both end it after one frame.
    const bool last = config_.maxFrames >= 0 && static_cast<int64_t>(frames_) >= config_.maxFrames;
    // A window redraws only frames in which something changed: an idle table costs little.
    if (config_.headless || last || d.needsRedraw()) {
        d.draw(*renderer_);
        // Saved before present(), because the back buffer's content is not guaranteed afterwards.
        if (last) saveScreenshot();
        renderer_->present();
    }
    if (last) return false;
    // Frame cap: wait for input or the next frame, whichever comes first (vsync may be absent).
    if ((!config_.headless || config_.maxFrames < 0) && config_.fps > 0) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        // At 60 fps a frame that took 5 ms leaves 11.67 ms, cut to 11. A frame that overran gives
        // zero or less and does not wait.
        const int waitMs = static_cast<int>((1.0 / config_.fps - spent) * 1000.0);
        // The wait takes the event off the queue, so it must be handled here or it would be lost;
        // the others are polled by the next step().
        if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handleEvent(e);
    }
    return !quit_;
}

int Application::run() {
    while (step()) {
    }
    return 0;
}

}  // namespace eng
