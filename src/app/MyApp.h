#pragma once
// The application object: the ordered view roots and the switch between scenes by name.
#include <memory>
#include <string>
#include <vector>

#include "packages/mvc/ViewRegistry.h"

namespace felt {

class ViewBase;

inline constexpr const char* VIEW_ROOT_HALL_LOGIN = "app.games.hall.login";

struct MyAppConfig {
    std::vector<std::string> viewsRoot{VIEW_ROOT_HALL_LOGIN};
    std::string defaultSceneName = "MainScene";
};

class MyApp {
public:
    // Seeds the random generator with the current time in whole seconds.
    explicit MyApp(MyAppConfig config = {}, ViewRegistry& views = ViewRegistry::shared());

    // What loading the application's module does (once at boot; again replaces): registers
    // "NetNotifyCenter", "UIHelper" and "QmCfg", and the scene classes and popups of the client's areas.
    static void loadModule();

    // Enters the default scene.
    std::shared_ptr<ViewBase> run();

    // Appends the root unless it is already there. The list only grows.
    void addViewRootPath(const std::string& root);
    const std::vector<std::string>& viewRoots() const { return config_.viewsRoot; }
    const std::string& defaultSceneName() const { return config_.defaultSceneName; }

    // Creates the scene `name` from the first root (oldest first) that has it and shows it in
    // place of the running scene (from the next frame); the caller may go on to call the new view.
    // Throws eng::Error naming the view and the roots when no root has it; the running scene stays.
    std::shared_ptr<ViewBase> enterScene(const std::string& name, const std::string& transition = {},
                                         float time = 0);

private:
    MyAppConfig config_;
    ViewRegistry& views_;
};

}  // namespace felt
