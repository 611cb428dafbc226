#pragma once
// A clean director on a manual clock for every test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace eng::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        clock = std::make_shared<ManualClock>();
        Director::getInstance().setClock(clock);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Director::getInstance().applySceneChange();
    }
    void TearDown() override { Director::reset(); }

    // Advances the clock and runs frames of at most `step` seconds until `seconds` have passed.
    void advance(double seconds, double step = 1.0 / 60) {
        auto& d = Director::getInstance();
        d.update();  // anchors the clock
        while (seconds > 1e-9) {
            double s = std::min(step, seconds);
            clock->advance(s);
            d.update();
            seconds -= s;
        }
    }
    void frame(float dt) { Director::getInstance().update(dt); }

    std::shared_ptr<ManualClock> clock;
    ScenePtr scene;
};

}  // namespace eng::test
