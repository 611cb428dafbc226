/*
 * Runs the client inside the test process against a local test peer, with a hand-driven clock, a
 * headless renderer and silent audio. The constructor prepares the global state the client reads,
 * boots it and runs the first frame; the destructor takes all of it down again. Input helpers post
 * an event and then advance one frame so that the client handles it. Because the director,
 * registries, texture cache and user record are shared by the whole process, only one harness may
 * exist at a time.
 */
#include "app/harness/ClientHarness.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "QMConfig.h"
#include "app/Boot.h"
#include "app/common/ClientFiles.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/harness/Input.h"
#include "engine/Audio.h"
#include "net/NetManager.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewRegistry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/Texture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/TextField.h"
#include "platform/FakeYVTool.h"

namespace felt::test {

namespace {

// Children in the order they are drawn: negative z-order under the parent, the rest over it.
std::vector<eng::Node*> drawOrder(const eng::Node& n) {
    std::vector<eng::Node*> kids;
    for (const auto& c : n.getChildren()) kids.push_back(c.get());
    // Stable, so that siblings with equal z-order stay in the order of the child list.
    std::stable_sort(kids.begin(), kids.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    return kids;
}

// Keeps the last visible match in drawing order, which is the topmost one.
void collect(eng::Node& n, std::string_view name, eng::Node*& found) {
    // A hidden node hides its whole subtree, so nothing below it can match.
    if (!n.isVisible()) return;
    const auto kids = drawOrder(n);
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->getLocalZOrder() < 0; ++it) collect(**it, name, found);
    // With matches at z -1, in the parent itself and at z 2, each overwrites the one before and
    // the child at z 2 is kept.
    if (n.getName() == name) found = &n;
    for (; it != kids.end(); ++it) collect(**it, name, found);
}

}  // namespace

// configDir_ is built from dir_, so dir_ has to be initialised first.
ClientHarness::ClientHarness(HarnessOptions options) : configDir_(dir_ / "config") {
    eng::Director::reset();
    clock_ = std::make_shared<eng::ManualClock>();
    auto& director = eng::Director::getInstance();
    director.setClock(clock_);
    Registry::shared().clear();
    G_User = {};

    // Port 0 lets the system pick a free one, so the actual login port is read back only after
    // start() and handed to LoginLogic before the client boots.
    peer_ = std::make_unique<testserver::TestServer>(std::move(options.scenario), testserver::Ports{0, 0});
    peer_->start();
    peer_->attach(director.getScheduler());
    LoginLogic::setLoginPort(peer_->loginPort());

    std::filesystem::create_directories(configDir_);
    {
        // The inner scope ends this object before boot() is given the same directory, so the
        // client starts from the seeded values.
        eng::Settings seed(configDir_ / "settings.json");
        for (const auto& [key, value] : options.settings) seed.setString(key, value);
    }

    configureDisplay(options.width, options.height);
    renderer_ = eng::Renderer::createHeadless(options.width, options.height);
    director.setFrameSize(options.width, options.height);
    renderer_->setViewport(director.getViewport());
    auto& textures = eng::TextureCache::getInstance();
    textures.clearSearchPaths();
    textures.addSearchPath(FELT_RES_DIR);
#ifdef FELT_PREBUILT_RASTER_DIR
    // As the client starts: the art the build rasterised comes from disk.
    textures.addPrebuiltRasterDir(FELT_PREBUILT_RASTER_DIR);
#endif
    textures.setRenderer(renderer_->sdl(), renderer_->pixelScale());
    eng::LayoutLoader::getInstance().clearSearchPaths();
    platform::setYVTool(std::make_shared<platform::FakeYVTool>());

    booted_ = boot({configDir_, dir_ / "data", std::make_shared<eng::SilentAudio>()});
    // The boot's own hook still logs and reports; this one also keeps what it saw.
    auto hook = eng::setErrorReporter(nullptr);
    eng::setErrorReporter([this, hook](const eng::ErrorReport& r) {
        errors_.push_back(r);
        if (hook) hook(r);
    });
    director.update();  // anchors the clock
    advance(FRAME);     // the first scene goes on stage
}

ClientHarness::~ClientHarness() {
    // The client stops first, while everything it uses still exists. The peer leaves the scheduler
    // before the director is reset, and the texture cache lets go of the renderer before that is
    // destroyed.
    shutdown();
    peer_->detach();
    eng::Director::reset();
    Registry::shared().clear();
    ViewRegistry::shared().clear();  // the next boot registers its views and popups again
    PopupRegistry::shared().clear();
    eng::TextureCache::getInstance().setRenderer(nullptr, 1);
    eng::TextureCache::getInstance().clearPrebuiltRasterDirs();
    renderer_.reset();
    platform::setYVTool(nullptr);
    LoginLogic::setLoginPort(0);
    G_User = {};
    user_device.clear();
}

void ClientHarness::advance(double seconds) {
    auto& d = eng::Director::getInstance();
    // Steps of at most one frame let timers and actions run as in play: 2.5 frames become two full
    // steps and a half one. The small threshold keeps rounding residue from adding another step;
    // zero or less does nothing.
    while (seconds > 1e-9) {
        const double s = std::min(FRAME, seconds);
        clock_->advance(s);
        d.update();
        seconds -= s;
    }
}

eng::Scene* ClientHarness::scene() const { return eng::Director::getInstance().getRunningScene(); }

eng::Node* ClientHarness::find(std::string_view name) const {
    eng::Node* found = nullptr;
    if (auto* s = scene()) collect(*s, name, found);
    return found;
}

eng::Node* ClientHarness::waitFor(std::string_view name, double maxSeconds) {
    eng::Node* n = nullptr;
    // The condition stores each lookup in n, so n is the node on success and null after a timeout.
    runUntil([&] { return (n = find(name)) != nullptr; }, maxSeconds);
    return n;
}

void ClientHarness::tapAt(eng::Vec2 p) {
    Input::tapAt(p);
    advance(FRAME);
}

bool ClientHarness::tap(std::string_view name) {
    auto* n = find(name);
    if (!n) return false;
    Input::tapCentre(*n);
    advance(FRAME);
    return true;
}

bool ClientHarness::type(std::string_view fieldName, std::string_view text) {
    if (!tap(fieldName)) return false;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL hands text over in pieces of at most 31 bytes, cut between characters.
    while (!text.empty()) {
        // Example: 12 three-byte characters are 36 bytes. The cut at 31 falls inside the eleventh,
        // so n backs up to 30 and ten characters go first, then the other two.
        size_t n = std::min(text.size(), sizeof(e.text.text) - 1);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // Clears what the previous piece left, which also supplies the terminating zero.
        std::memset(e.text.text, 0, sizeof(e.text.text));
        std::memcpy(e.text.text, text.data(), n);
        if (!eng::ui::TextField::routeSdlEvent(e)) return false;
        text.remove_prefix(n);
    }
    advance(FRAME);
    return true;
}

bool ClientHarness::tapGuestLogin(double maxSeconds) {
    if (!waitFor("Button_login", maxSeconds)) return false;
    // The button can be on screen before the login connection is ready, so the tap waits for both;
    // the logic object may not be registered yet either.
    const bool connecting = runUntil([&] {
        auto login = registered<LoginLogic>("LoginLogic");
        return login && login->net()->isNetConnecting();
    });
    return connecting && tap("Button_login");
}

void ClientHarness::pressBack() {
    Input::pressBack();
    advance(FRAME);
}

bool ClientHarness::screenshot(const std::filesystem::path& file) {
    // advance() only updates, so the current state has to be drawn before it can be saved.
    draw();
    return renderer_->savePNG(file.string());
}

void ClientHarness::draw() {
    eng::Director::getInstance().draw(*renderer_);
    renderer_->present();
}

eng::Settings& ClientHarness::settings() { return userSettings(); }

}  // namespace felt::test
