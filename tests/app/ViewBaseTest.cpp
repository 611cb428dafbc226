/*
 * Checks the stack of back key entries that a view keeps, and how a view creates and replaces its
 * layout. Scenes and popups push an entry when they enter the stage and pop one when they leave; a
 * pop takes the newest entry, whoever pushed it. Releasing the back key runs the newest entry
 * whose owner is still on the stage and drops dead ones above it. Handlers record their names
 * through g_ran, so a test compares the order of runs with the entries left. The key listener
 * belongs to the resource node, so a view without a layout does not react to the key.
 */
#include "packages/mvc/ViewBase.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "engine/Guard.h"

namespace felt {
namespace {

using test::ROOT_A;
using test::TEST_LAYOUT;

// Every back handler that runs writes its opener's name here.
std::vector<std::string>* g_ran = nullptr;

// A scene that pushes its own back handler on entering the stage and pops it on leaving.
class HandlerScene : public ViewBase {
protected:
    void onViewEnter() override {
        // An entry carries a name, the node that owns it and the action to run. The owner is what
        // allows an entry to be recognised as dead later.
        addBackKeyEntry({getName(), this, [this] { g_ran->push_back(getName()); }});
    }
    void onViewExit() override { removeBackKeyEntry(); }
};

// A scene that pushes nothing (as the boot scene).
class QuietScene : public ViewBase {};

class BackKeyTest : public test::ViewTest {
protected:
    // g_ran must point at this fixture's list before a scene enters, because the handlers write
    // through it without a null check.
    void SetUp() override {
        ViewTest::SetUp();
        g_ran = &ran;
        views.add<HandlerScene>(ROOT_A, "Handler", TEST_LAYOUT);
        views.add<QuietScene>(ROOT_A, "Quiet", TEST_LAYOUT);
    }
    // Lets go of the popups before the stage is torn down, and clears g_ran last so that it stays
    // valid for handlers until then.
    void TearDown() override {
        popups.clear();
        ViewTest::TearDown();
        g_ran = nullptr;
    }

    // A popup as the client's popups behave: pushes its close when it enters the stage, pops
    // when it leaves; its close removes it.
    void open(const std::string& name) {
        auto popup = eng::Node::create();
        popup->setName(name);
        // The callbacks capture the raw pointer because a shared one, stored inside the popup
        // itself, would form a cycle. The popup would then never be destroyed, and the "~" steps
        // would fail.
        eng::Node* raw = popup.get();
        popup->setOnEnterCallback([raw] {
            addBackKeyEntry({raw->getName(), raw, [raw] {
                                 g_ran->push_back(raw->getName());
                                 // Leaving the parent triggers the exit callback, which pops the
                                 // entry. Running an entry does not pop it by itself, which is why
                                 // a scene's handler stays after use.
                                 raw->removeFromParent();
                             }});
        });
        popup->setOnExitCallback([] { removeBackKeyEntry(); });
        // The view is already on the stage, so adding the popup fires its enter callback at once
        // and pushes the entry.
        view->addChild(popup);
        popups[name] = popup;
    }

    std::vector<std::string> stackNames() const {
        std::vector<std::string> out;
        for (const auto& e : view->listener_table()) out.push_back(e.name);
        return out;
    }

    std::shared_ptr<ViewBase> view;
    std::map<std::string, eng::NodePtr> popups;  // the test's own hold on each popup
    std::vector<std::string> ran;
};

struct StackCase {
    const char* name;
    const char* scene;  // "Handler" or "Quiet"
    // "+A" opens popup A, "-A" closes it by its own button, "~A" lets go of it so it is destroyed,
    // "back" presses the back key, "pop" raises table_listenerBackRemove.
    std::vector<std::string> steps;
    std::vector<std::string> ran;    // back handlers run, in order
    std::vector<std::string> stack;  // entries left, oldest first
};
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class BackKeyOrder : public BackKeyTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(BackKeyOrder, RunsTheNewestLiveEntry) {
    const StackCase& c = GetParam();
    view = enter(c.scene);
    for (const auto& step : c.steps) {
        // Has meaning just for the steps with a sign. Steps must not be empty, as substr(1) would
        // throw.
        const std::string popup = step.substr(1);
        if (step == "back") pressBack();
        else if (step == "pop") removeBackKeyEntry();
        else if (step[0] == '+') open(popup);
        else if (step[0] == '-') popups.at(popup)->removeFromParent();
        else if (step[0] == '~') {
            // The weak pointer proves that the popup is really destroyed. A "-" step must come
            // first, or the parent would still hold it.
            std::weak_ptr<eng::Node> gone = popups.at(popup);
            popups.erase(popup);
            frame(0);  // releases what the frame kept alive
            ASSERT_TRUE(gone.expired()) << popup;
        }
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(stackNames(), c.stack);
}

// Take {"+A", "+B", "-A", "back"}. The stack grows to Handler, A, B; closing A pops B's entry and
// leaves Handler, A. On back, A is off the stage, so its entry is dropped unrun and Handler runs,
// which leaves Handler alone. The case that pops an empty stack goes on to open A, showing that
// the extra pop does not swallow a later entry.
INSTANTIATE_TEST_SUITE_P(
    Stack, BackKeyOrder,
    ::testing::Values(
        StackCase{"empty_stack_does_nothing", "Quiet", {"back"}, {}, {}},
        StackCase{"remove_on_empty_does_nothing", "Quiet", {"pop", "back", "+A", "back"}, {"A"}, {}},
        StackCase{"scene_handler_stays_after_running", "Handler", {"back", "back"}, {"Handler", "Handler"},
                  {"Handler"}},
        StackCase{"one_popup_then_the_scene", "Handler", {"+A", "back", "back"}, {"A", "Handler"}, {"Handler"}},
        StackCase{"two_popups_newest_first", "Handler", {"+A", "+B", "back", "back"}, {"B", "A"}, {"Handler"}},
        // A closed first by its own button takes B's entry; A's stays on top.
        StackCase{"closed_out_of_order", "Handler", {"+A", "+B", "-A"}, {}, {"Handler", "A"}},
        StackCase{"entry_of_a_closed_popup_is_dropped_not_run", "Handler", {"+A", "+B", "-A", "back"}, {"Handler"},
                  {"Handler"}},
        StackCase{"entry_of_a_destroyed_popup_is_dropped_not_run", "Handler", {"+A", "+B", "-A", "~A", "back"},
                  {"Handler"}, {"Handler"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(BackKeyTest, ActsOnReleaseOnly) {
    view = enter("Handler");
    // The last argument tells a press (true) from a release (false).
    eng::Director::getInstance().getEventDispatcher().dispatchKey(eng::Key::Back, true);
    EXPECT_TRUE(ran.empty());
    eng::Director::getInstance().getEventDispatcher().dispatchKey(eng::Key::Back, false);
    EXPECT_EQ(ran, std::vector<std::string>{"Handler"});
}

TEST_F(BackKeyTest, ANewSceneStartsWithItsOwnEntryOnly) {
    views.add<HandlerScene>(ROOT_A, "Next", TEST_LAYOUT);
    view = enter("Handler");
    open("A");
    auto next = enter("Next");
    // view still holds the old scene, so its entries are not gone merely because it was destroyed.
    // A size of 1 also shows that the old scene's exit did not pop the entry of the new one.
    ASSERT_EQ(next->listener_table().size(), 1u);
    EXPECT_EQ(next->listener_table()[0].name, "Next");
    pressBack();
    EXPECT_EQ(ran, std::vector<std::string>{"Next"}) << "the old scene's entries went with it";
}

TEST_F(BackKeyTest, AFailingHandlerIsReportedAndTheNextPressStillWorks) {
    int reports = 0;
    // setErrorReporter returns the reporter it replaces, which is put back below because the new
    // one refers to a local variable.
    auto old = eng::setErrorReporter([&](const eng::ErrorReport&) { ++reports; });
    view = enter("Quiet");
    bool fail = true;
    addBackKeyEntry({"Flaky", view.get(), [&] {
                         // Recorded before the throw, so ran counts attempts. Two of them show
                         // that the entry stays on the stack after its handler fails.
                         ran.push_back("Flaky");
                         if (fail) throw eng::Error("boom");
                     }});
    pressBack();
    fail = false;
    pressBack();
    eng::setErrorReporter(old);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"Flaky", "Flaky"}));
}

// --- layouts

class Base : public ViewBase {};
// Derives from Base to show that a layout belongs to the registration under a name and is not
// inherited through the class.
class SubWithoutLayout : public Base {};

TEST_F(BackKeyTest, ASubclassRegisteredWithoutALayoutGetsNoneAndNoBackKey) {
    views.add<Base>(ROOT_A, "Base", TEST_LAYOUT);
    views.add<SubWithoutLayout>(ROOT_A, "Sub");
    auto base = enter("Base");
    ASSERT_NE(base->getResourceNode(), nullptr);
    EXPECT_EQ(base->getResourceNode()->getName(), "Scene_view");
    EXPECT_EQ(base->getResourceNode()->getParent(), base.get());

    view = enter("Sub");
    EXPECT_EQ(view->getResourceNode(), nullptr);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    // Its stack still fills, but without a resource node there is no key listener.
    addBackKeyEntry({"Sub", view.get(), [this] { ran.push_back("Sub"); }});
    EXPECT_EQ(view->listener_table().size(), 1u);
    pressBack();
    EXPECT_TRUE(ran.empty());
}

TEST_F(BackKeyTest, ALayoutThatCannotBeLoadedStopsTheCreationWithTheExactText) {
    views.add<Base>(ROOT_A, "Broken", "layout/no_such_layout");
    auto first = enter("Quiet");
    try {
        // The error must reach the caller of enterScene, and the text is compared in full, so its
        // spelling is part of what is checked.
        app.enterScene("Broken");
        FAIL() << "no error";
    } catch (const eng::Error& e) {
        EXPECT_STREQ(e.what(),
                     "ViewBase:createResoueceNode() - load resouce node from file \"layout/no_such_layout\" failed");
    }
    // Runs a frame so that a scene change still pending would take effect before the running scene
    // is checked.
    frame(0);
    EXPECT_EQ(running()->getName(), "Quiet");
}

TEST_F(BackKeyTest, AReplacedLayoutTakesTheBackKeyOver) {
    view = enter("Handler");
    eng::Node* old = view->getResourceNode();
    // The new layout must take the old one's place, so the view keeps a single child. If the old
    // listener stayed active beside the new one, a single press would run the handler twice.
    view->createResoueceNode(TEST_LAYOUT);
    EXPECT_NE(view->getResourceNode(), old);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    frame(0);
    pressBack();
    EXPECT_EQ(ran, std::vector<std::string>{"Handler"}) << "exactly once, from the new layout";
}

TEST_F(BackKeyTest, AnAddWithoutAnEntryIsReportedAndChangesNothing) {
    int reports = 0;
    auto old = eng::setErrorReporter([&](const eng::ErrorReport&) { ++reports; });
    view = enter("Handler");
    // Raises the add event directly with a string as its payload, going round addBackKeyEntry,
    // whose argument is always an entry. The mismatch must be reported once and leave the stack as
    // it was.
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_BACK_ADD.name, std::string("not an entry"));
    eng::setErrorReporter(old);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"Handler"});
}

}  // namespace
}  // namespace felt
