/*
 * Checks how client code finds nodes in a layout tree and how a parse turns node names into fields
 * of a view. The first tests search by name and by tag on a tree with duplicate names, where the
 * pointer returned reveals the order of the walk. The rest follow bindingKey, which derives a
 * field key from a node name, and parseCSDNode, which binds nodes under such keys in a BoundNodes
 * and records them in a parse table. freeCSDParse later uses that table to decide which fields to
 * remove.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/common/GlobalFunctions.h"
#include "app/fw/common/UIHelper.h"
#include "engine/EngineFixture.h"
#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"

namespace felt {
namespace {

// Without a tag argument the node carries INVALID_TAG, so a search for a real tag passes it by.
eng::NodePtr named(const std::string& name, int tag = eng::Node::INVALID_TAG) {
    auto n = eng::Node::create();
    n->setName(name);
    n->setTag(tag);
    return n;
}

// root
// ├─ a
// │  └─ a1
// │     └─ target (deep in the first child)
// ├─ target (a direct child further on)
// └─ b
class LayoutTreeTest : public ::testing::Test {
protected:
    // Both targets share a name and tag 7, so the pointer found tells the order of the walk. Depth
    // first visits root, a, a1, deep, direct, b and meets deep first; level by level, direct would
    // come before deep.
    void SetUp() override {
        root = named("root", 1);
        a = named("a", 2);
        a1 = named("a1", 3);
        deep = named("target", 7);
        direct = named("target", 7);
        b = named("b", 4);
        root->addChild(a);
        a->addChild(a1);
        a1->addChild(deep);
        root->addChild(direct);
        root->addChild(b);
    }
    eng::NodePtr root, a, a1, deep, direct, b;
};

TEST_F(LayoutTreeTest, GetNodeIsDepthFirstRootFirst) {
    EXPECT_EQ(getNode(root.get(), "root"), root.get());
    EXPECT_EQ(getNode(root.get(), "target"), deep.get()) << "deep in the first child wins over a later direct child";
    EXPECT_EQ(getNode(root.get(), "b"), b.get());
    EXPECT_EQ(getNode(root.get(), "missing"), nullptr);
    EXPECT_EQ(getNode(nullptr, "root"), nullptr);
    EXPECT_EQ(getWidget(root.get(), "target"), nullptr) << "no widget of that name";
}

TEST_F(LayoutTreeTest, SeekByTagWalksTheSameWay) {
    EXPECT_EQ(seekNodeByTag(root.get(), 1), root.get());
    EXPECT_EQ(seekNodeByTag(root.get(), 7), deep.get());
    EXPECT_EQ(seekNodeByTag(root.get(), 99), nullptr);
}

// The search has to pass over two plain nodes that match by name and tag, then go down through the
// plain node b to reach the widget. getNode still returns deep, since the widget comes last in the
// walk.
TEST_F(LayoutTreeTest, WidgetSearchMatchesWidgetsOnlyButLooksUnderPlainNodes) {
    auto widget = eng::ui::Widget::create();
    widget->setName("target");
    widget->setTag(7);
    b->addChild(widget);  // b is a plain node
    EXPECT_EQ(getWidget(root.get(), "target"), widget.get());
    EXPECT_EQ(UIHelper::seekWidgetByTag(root.get(), 7), widget.get());
    EXPECT_EQ(getNode(root.get(), "target"), deep.get());
}

struct KeyCase {
    const char* name;
    const char* key;  // "" when not bound
};

// GoogleTest prints the case through this operator. The quotes keep the case with an empty name
// visible.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << '"' << c.name << '"'; }

class BindingKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BindingKeyTest, Key) { EXPECT_EQ(UIHelper::bindingKey(GetParam().name), GetParam().key) << GetParam().name; }

// The key is what follows the first underscore, so "panel_button_ok" gives "button_ok". Case
// matters: "fileNode_seat1" binds and "FileNode_seat1" does not, though "Bitmap_x" shows that a
// capital alone does not rule a name out. A name without an underscore, or with nothing after it
// as in "text_", has no key.
INSTANTIATE_TEST_SUITE_P(
    Names, BindingKeyTest,
    ::testing::Values(KeyCase{"button_join", "join"}, KeyCase{"image_bg_1", "bg_1"},
                      KeyCase{"panel_button_ok", "button_ok"}, KeyCase{"Button_login", ""}, KeyCase{"Image_bg", ""},
                      KeyCase{"listView_rooms", "rooms"}, KeyCase{"loadingBar_exp", "exp"},
                      // the prefix may stand anywhere; the key starts after the first "_"
                      KeyCase{"my_text_title", "text_title"}, KeyCase{"Bitmap_x", "x"},
                      KeyCase{"fileNode_seat1", "seat1"}, KeyCase{"FileNode_seat1", ""},
                      KeyCase{"text", ""}, KeyCase{"textname", ""}, KeyCase{"text_", ""}, KeyCase{"", ""}));

// A small layout:
// Panel_root
// ├─ button_join
// ├─ panel_box
// │  ├─ text_title
// │  └─ image_bg_1
// ├─ fileNode_card            (bound, inner nodes not visited)
// │  └─ image_face
// ├─ FileNode_player1         (not bound: no prefix; inner nodes not visited either)
// │  └─ text_name
// ├─ Button_login             (capital: not bound)
// └─ sprite_title             (same key as panel_box/text_title: the later one wins)
class ParseCSDTest : public eng::test::EngineTest {
protected:
    // The order of the addChild calls matters: spriteTitle is added to the root last, so the walk
    // reaches it after the title inside panel_box, whose key it shares.
    void SetUp() override {
        EngineTest::SetUp();
        root = named("Panel_root");
        join = named("button_join");
        box = named("panel_box");
        title = named("text_title");
        bg = named("image_bg_1");
        card = named("fileNode_card");
        face = named("image_face");
        player = named("FileNode_player1");
        playerName = named("text_name");
        login = named("Button_login");
        spriteTitle = named("sprite_title");
        root->addChild(join);
        root->addChild(box);
        box->addChild(title);
        box->addChild(bg);
        root->addChild(card);
        card->addChild(face);
        root->addChild(player);
        player->addChild(playerName);
        root->addChild(login);
        root->addChild(spriteTitle);
    }
    eng::NodePtr root, join, box, title, bg, card, face, player, playerName, login, spriteTitle;
};

TEST_F(ParseCSDTest, BindsByPrefixAndStopsAtEmbeddedLayouts) {
    BoundNodes view;
    parseCSDNode(view, root.get());
    EXPECT_EQ(view.get("join"), join.get());
    EXPECT_EQ(view.get("box"), box.get());
    EXPECT_EQ(view.get("bg_1"), bg.get());
    EXPECT_EQ(view.get("card"), card.get()) << "an embedded layout is bound as one node";
    EXPECT_EQ(view.get("title"), spriteTitle.get()) << "a later node with the same key replaces an earlier one";
    EXPECT_FALSE(view.has("face")) << "inside fileNode_card";
    EXPECT_FALSE(view.has("name")) << "inside FileNode_player1";
    EXPECT_FALSE(view.has("login"));
    EXPECT_FALSE(view.has("root"));
    EXPECT_EQ(view.keys(), (std::vector<std::string>{"bg_1", "box", "card", "join", "title"}));
    ASSERT_TRUE(view.parseTable().has_value());
    // Six nodes are bound: join, box, text_title, bg_1, card and sprite_title. The two titles
    // share one key, so the table has five entries.
    EXPECT_EQ(view.parseTable()->size(), 5u);
}

TEST_F(ParseCSDTest, TheRootItselfIsBound) {
    BoundNodes view;
    parseCSDNode(view, box.get());
    EXPECT_EQ(view.get("box"), box.get());
    // Here "title" is the text_title node, since sprite_title lies outside the subtree that was
    // parsed.
    EXPECT_EQ(view.get("title"), title.get());
}

TEST_F(ParseCSDTest, FreeClearsWhatTheLastParseSet) {
    BoundNodes view;
    parseCSDNode(view, root.get());
    // Set directly and therefore not in the parse table, which is why freeCSDParse must leave it
    // alone.
    view.set("own", login.get());  // a field the view set itself
    freeCSDParse(view);
    EXPECT_FALSE(view.has("join"));
    EXPECT_FALSE(view.has("card"));
    EXPECT_EQ(view.get("own"), login.get());
    EXPECT_FALSE(view.parseTable().has_value());
    freeCSDParse(view);  // nothing to free
    // A second free without a table does nothing, and "own" is the one field left.
    EXPECT_EQ(view.size(), 1u);
}

TEST_F(ParseCSDTest, ANewParseStartsANewTable) {
    BoundNodes view;
    parseCSDNode(view, root.get());
    // Replaces the table without first clearing the fields that the earlier parse had set.
    parseCSDNode(view, box.get());
    EXPECT_EQ(view.parseTable()->size(), 3u);  // box, title, bg_1
    freeCSDParse(view);
    // The fields of the first parse that the second did not bind stay, as the table only knows the last.
    EXPECT_EQ(view.get("join"), join.get());
    // Both parses bound "title", so it is in the newest table and is removed, while "join" is
    // known to the first table alone.
    EXPECT_FALSE(view.has("title"));
}

TEST_F(ParseCSDTest, ABoundNodeThatWentReadsAsAbsent) {
    BoundNodes view;
    parseCSDNode(view, root.get());
    join->removeFromParent();
    // The fixture holds a strong pointer of its own, which must go as well or the node would
    // outlive its removal from the tree.
    join.reset();
    frame(0);  // removed nodes are released at the end of the frame
    EXPECT_TRUE(view.has("join"));
    // BoundNodes does not keep its nodes alive. The key stays, so has is still true, but get
    // returns null; callers must test the pointer and not rely on has.
    EXPECT_EQ(view.get("join"), nullptr);
    parseCSDNode(view, nullptr);
    // Parsing a null root still starts a table, an empty one, unlike the state after freeCSDParse,
    // where there is no table.
    EXPECT_TRUE(view.parseTable()->empty());
}

}  // namespace
}  // namespace felt
