#pragma once
// The real client, booted headless on a manual clock against the test peer on loopback: time is
// advanced by hand, nodes are tapped by name through the touch dispatch, text is typed into the
// focused field, the back key is pressed, and the screen can be saved as a PNG.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestServer.h"
#include "app/common/Registry.h"
#include "engine/Guard.h"
#include "engine/Types.h"
#include "engine/TempDir.h"

namespace eng {
class ManualClock;
class Node;
class Renderer;
class Scene;
class Settings;
}  // namespace eng

namespace felt::test {

struct HarnessOptions {
    testserver::Scenario scenario = testserver::Scenario::fromFile(testserver::Scenario::defaultPath());
    int width = 1136, height = 640;                            // surface pixels
    std::vector<std::pair<std::string, std::string>> settings;  // written before the boot
};

class ClientHarness {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit ClientHarness(HarnessOptions options = {});
    ~ClientHarness();
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    bool booted() const { return booted_; }

    // Runs frames of FRAME seconds (scheduler, actions, sockets, the peer) for this long.
    void advance(double seconds);
    // Runs frames until pred() holds or maxSeconds of game time have passed.
    template <class Pred>
    bool runUntil(Pred pred, double maxSeconds = 10) {
        for (double t = 0; t < maxSeconds; t += FRAME) {
            if (pred()) return true;
            advance(FRAME);
        }
        return pred();
    }

    eng::Scene* scene() const;
    // The first visible node of that name in the running scene, topmost drawn first; nullptr
    // when there is none.
    eng::Node* find(std::string_view name) const;
    // Waits up to maxSeconds for a visible node of that name.
    eng::Node* waitFor(std::string_view name, double maxSeconds = 5);

    // A press and release at the centre of the named node, through the same touch dispatch as a
    // mouse click, then one frame. False when no visible node has that name.
    bool tap(std::string_view name);
    void tapAt(eng::Vec2 designPoint);
    // Taps the field, then types the text into it as the IME would deliver it.
    bool type(std::string_view fieldName, std::string_view text);
    void pressBack();
    // The guest login on the login scene, once its connection is being made: true when tapped.
    bool tapGuestLogin(double maxSeconds = 10);

    // Draws one frame and saves it as PNG.
    bool screenshot(const std::filesystem::path& file);
    // Draws one frame and presents it.
    void draw();

    testserver::TestServer& peer() { return *peer_; }
    eng::Settings& settings();
    const std::filesystem::path& configDir() const { return configDir_; }

    template <class T>
    std::shared_ptr<T> registered(std::string_view name) const {
        return Registry::shared().getShared<T>(name);
    }

    // Errors caught by the script-error hook since the boot.
    const std::vector<eng::ErrorReport>& errors() const { return errors_; }

private:
    eng::test::TempDir dir_;
    std::filesystem::path configDir_;
    std::unique_ptr<testserver::TestServer> peer_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::vector<eng::ErrorReport> errors_;
    bool booted_ = false;
};

}  // namespace felt::test
