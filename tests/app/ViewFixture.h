#pragma once
// A clean director with an application of its own: test scene classes under test roots, layouts
// from tests/data, a helper to switch scenes, and the taps and back key of Input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MyApp.h"
#include "app/harness/Input.h"
#include "engine/Director.h"
#include "engine/EngineFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/ViewBase.h"

namespace felt::test {

inline constexpr const char* ROOT_A = "test.a";
inline constexpr const char* ROOT_B = "test.b";
inline constexpr const char* TEST_LAYOUT = "layout/view";

class ViewTest : public eng::test::EngineTest, public Input {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& loader = eng::LayoutLoader::getInstance();
        loader.clearSearchPaths();
        loader.addSearchPath(FELT_TEST_DATA);
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::LayoutLoader::getInstance().clearSearchPaths();
    }

    // Enters the scene and lets the switch happen.
    std::shared_ptr<ViewBase> enter(const std::string& name) {
        auto view = app.enterScene(name);
        frame(0);
        return view;
    }
    eng::Scene* running() const { return eng::Director::getInstance().getRunningScene(); }

    ViewRegistry views;
    MyApp app{MyAppConfig{{ROOT_A}, "First"}, views};
};

}  // namespace felt::test
