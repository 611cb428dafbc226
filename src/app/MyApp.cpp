/*
 * Starts the application and switches scenes by name. loadModule fills the shared registries with
 * services, scene classes and popups; it has to run before run, because enterScene finds scenes
 * only among the registered classes. enterScene then walks the view roots in order, builds the
 * first class that works, and shows it.
 */
#include "app/MyApp.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

#include "app/AppPopups.h"
#include "app/common/QmGlobalConfig.h"
#include "app/common/Registry.h"
#include "app/fw/common/UIHelper.h"
#include "app/games/dz/room/DZRoomViews.h"
#include "app/games/dz/hall/DZHallViews.h"
#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/sng/DZSNGMainScene.h"
#include "app/games/dz/table/TableView.h"
#include "app/games/hall/login/HallLoginViews.h"
#include "config.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "net/NetNotifyCenter.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

std::string joined(const std::vector<std::string>& roots) { return fmt::format("{}", fmt::join(roots, ", ")); }

}  // namespace

MyApp::MyApp(MyAppConfig config, ViewRegistry& views) : config_(std::move(config)), views_(views) {
    // This seeds the process-wide C generator, so building a second MyApp restarts the sequence,
    // and two built within the same second start it alike.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (DEBUG > 1)
        eng::log::info("MyApp: default scene {}, view roots {}", config_.defaultSceneName, joined(config_.viewsRoot));
}

void MyApp::loadModule() {
    auto& registry = Registry::shared();
    registry.set("NetNotifyCenter", std::make_shared<NetNotifyCenter>());
    registry.set("UIHelper", std::make_shared<UIHelper>());
    // The registry shares the one configuration that getQmConfig reads.
    registry.set("QmCfg", std::shared_ptr<QmGlobalConfig>(std::shared_ptr<void>(), &QmGlobalConfig::shared()));
    // The scene classes go to the shared ViewRegistry; an app constructed with a different one
    // does not see them.
    registerHallLoginViews(ViewRegistry::shared());
    registerAppPopups(PopupRegistry::shared());
    registerDZRoomViews(ViewRegistry::shared());
    registerDZHallViews(ViewRegistry::shared());
    registerDZTableViews(ViewRegistry::shared());
    registerDZMTTViews(ViewRegistry::shared());
    registerDZSNGViews(ViewRegistry::shared());
}

std::shared_ptr<ViewBase> MyApp::run() { return enterScene(config_.defaultSceneName); }

void MyApp::addViewRootPath(const std::string& root) {
    eng::log::info("MyApp:addViewRootPath {}", root);
    for (const auto& r : config_.viewsRoot) {
        eng::log::info("MyApp:addViewRootPath compare {} with {}", root, r);
        if (r == root) return;
    }
    // New roots go to the end, so on a name clash a scene under an older root wins.
    config_.viewsRoot.push_back(root);
}

// A root is passed over when it lacks the name, when its factory throws a std::exception, or when
// the factory gives nothing. With roots A and B, a scene that fails to build in A is therefore
// taken from B if B has it.
std::shared_ptr<ViewBase> MyApp::enterScene(const std::string& name, const std::string& transition, float time) {
    for (const auto& root : config_.viewsRoot) {
        const ViewClass* cls = views_.find(root, name);
        if (!cls) continue;
        std::shared_ptr<ViewBase> view;
        try {
            view = cls->make();
        } catch (const std::exception& e) {
            // As a module that fails to load: the next root may have the scene.
            eng::log::error("MyApp:enterScene() - {}.{} failed to load: {}", root, name, e.what());
            continue;
        }
        if (!view) continue;
        // The view must get its app, name and resource file before it is shown. These two calls
        // are outside the try block, so an exception from them leaves enterScene and no later root
        // is tried.
        view->create(this, name, cls->resourceFilename);
        view->showWithScene(transition, time);
        return view;
    }
    throw eng::Error(
        fmt::format("MyApp:enterScene() - view \"{}\" not found under the view roots \"{}\"", name, joined(config_.viewsRoot)));
}

}  // namespace felt
