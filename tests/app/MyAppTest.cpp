/*
 * Checks how MyApp turns a view name into a running scene. It looks the name up in the registry
 * under its view roots, in their order, builds the first class that loads and puts the view in a
 * scene of that name. The scene starts running only with the next frame, so the tests call
 * frame(0) before they ask what is running. A name that no root can supply raises eng::Error and
 * leaves the old scene in place.
 */
#include "app/MyApp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "engine/Guard.h"

namespace felt {
namespace {

using test::ROOT_A;
using test::ROOT_B;

// Two empty classes, told apart by dynamic_cast to see which root supplied the view.
class FromA : public ViewBase {};
class FromB : public ViewBase {};

class ViewRootsTest : public test::ViewTest {};

TEST_F(ViewRootsTest, ARootIsAddedOnceAndNewRootsGoLast) {
    app.addViewRootPath(ROOT_B);
    app.addViewRootPath(ROOT_A);
    app.addViewRootPath(ROOT_B);
    // ROOT_A comes first though it was added after ROOT_B: the fixture's app had it from the
    // start, and adding it again does not move it.
    EXPECT_EQ(app.viewRoots(), (std::vector<std::string>{ROOT_A, ROOT_B}));
}

TEST_F(ViewRootsTest, EnteringCreatesTheViewInASceneNamedAfterIt) {
    views.add<FromA>(ROOT_A, "First");
    auto view = app.enterScene("First");
    ASSERT_TRUE(dynamic_cast<FromA*>(view.get()));
    EXPECT_EQ(view->getApp(), &app);
    EXPECT_EQ(view->getName(), "First");
    EXPECT_NE(running(), view->getParent()) << "the switch happens within the next frame";
    frame(0);
    EXPECT_EQ(running(), view->getParent());
    EXPECT_EQ(running()->getName(), "First");
}

TEST_F(ViewRootsTest, ANameUnderTwoRootsIsFoundUnderTheOlder) {
    views.add<FromA>(ROOT_A, "Twice");
    views.add<FromB>(ROOT_B, "Twice");
    views.add<FromB>(ROOT_B, "OnlyB");
    app.addViewRootPath(ROOT_B);
    EXPECT_TRUE(dynamic_cast<FromA*>(app.enterScene("Twice").get()));
    EXPECT_TRUE(dynamic_cast<FromB*>(app.enterScene("OnlyB").get()));

    // The same two registrations with the roots in the other order give the other class, so the
    // roots decide and not the order of registering.
    MyApp bFirst(MyAppConfig{{ROOT_B}, "Twice"}, views);
    bFirst.addViewRootPath(ROOT_A);
    EXPECT_TRUE(dynamic_cast<FromB*>(bFirst.enterScene("Twice").get()));
}

TEST_F(ViewRootsTest, AnUnknownNameRaisesAScriptErrorAndLeavesTheRunningScene) {
    views.add<FromA>(ROOT_A, "First");
    views.add<FromB>(ROOT_B, "Later");  // a root the application does not have yet
    auto first = enter("First");
    for (const char* name : {"Nowhere", "Later"}) {
        try {
            app.enterScene(name);
            FAIL() << name;
        } catch (const eng::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(std::string("\"") + name + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(ROOT_A), std::string::npos) << text;
        }
        // A switch that was prepared in spite of the error would show after this frame.
        frame(0);
        EXPECT_EQ(running(), first->getParent());
    }
}

TEST_F(ViewRootsTest, AClassThatFailsToLoadFallsThroughToTheNextRoot) {
    // The exception from the first root's factory is taken as a failed load, so the search goes on
    // to ROOT_B.
    views.add(ROOT_A, "Shaky", ViewClass{{}, []() -> std::shared_ptr<ViewBase> { throw std::runtime_error("bad"); }});
    views.add<FromB>(ROOT_B, "Shaky");
    app.addViewRootPath(ROOT_B);
    EXPECT_TRUE(dynamic_cast<FromB*>(app.enterScene("Shaky").get()));
}

}  // namespace
}  // namespace felt
