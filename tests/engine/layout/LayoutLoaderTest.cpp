/*
 * Checks the layout loader from both sides: the node trees it builds from good JSON files, and the
 * errors it raises for broken ones. Most good layouts come from the test data and are built under
 * a headless renderer, while the others are written to a TempDir by the test that needs them. Each
 * broken case writes its own small files, loads one of them and compares the file, node path and
 * message carried by the LayoutError. Every loader here gets its search path before its first
 * load.
 */
#include "engine/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/HeadlessFixture.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/TempDir.h"
#include "engine/ui/Widget.h"

namespace eng::test {
namespace {

// Layouts from tests/data/layout, with the test images drawn by a headless renderer (so sprites
// take their images' sizes).
class LayoutFileTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        loader.addSearchPath(FELT_TEST_DATA);
    }
    // gtest builds a new fixture for each test, so each one starts with a loader that has read no
    // files.
    LayoutLoader loader;
};

// Looks up each node by name and type and compares its fields with those in layout/basic. Pointers
// are checked with ASSERT because the lines after them dereference the node, while plain values
// use EXPECT so that one run shows every mismatch.
TEST_F(LayoutFileTest, BasicTypesGetTheirGeometryAndFields) {
    NodePtr root = loader.createNode("layout/basic");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Scene_basic");
    EXPECT_EQ(root->getContentSize(), Size(1136, 640));
    ASSERT_EQ(root->getChildrenCount(), 8u);

    // The typed lookup gives null for a node of another type, so the assertion below checks the
    // type as well as the name.
    auto* chip = findNode<Sprite>(root.get(), "Sprite_chip");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->getContentSize(), Size(40, 20));  // from the image
    EXPECT_EQ(chip->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(chip->getPosition(), Vec2(100, 200));
    // The two scale factors differ, so swapped axes would be noticed.
    EXPECT_EQ(chip->getScaleX(), 2);
    EXPECT_EQ(chip->getScaleY(), 3);
    EXPECT_EQ(chip->getRotation(), 30);
    EXPECT_EQ(chip->getLocalZOrder(), 5);
    EXPECT_EQ(chip->getTag(), 7);
    EXPECT_EQ(chip->getOpacity(), 128);
    EXPECT_EQ(chip->getColor(), (Color3B{255, 128, 0}));
    EXPECT_TRUE(chip->isFlippedX());
    EXPECT_EQ(chip->getTextureName(), "img/chip.svg");

    auto* sized = findNode<Sprite>(root.get(), "Sprite_sized");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->getContentSize(), Size(80, 10)) << "an explicit size wins over the image's";
    EXPECT_EQ(sized->getAnchorPoint(), Vec2(0, 1));

    auto* title = findNode<Label>(root.get(), "Text_title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "底池 1.5万");
    EXPECT_EQ(title->getFontFamily(), "DejaVu Sans");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 215, 0, 255}));
    EXPECT_EQ(title->getColor(), Color3B::white()) << "a text's colour is its fill, not a tint of the node";
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlign::Center);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlign::Bottom);
    EXPECT_EQ(title->getContentSize(), Size(300, 60));
    EXPECT_EQ(title->getPosition(), Vec2(568, 600));

    auto* wrap = findNode<Label>(root.get(), "Text_wrap");
    ASSERT_TRUE(wrap);
    EXPECT_EQ(wrap->getWrapWidth(), 90);
    // Where lines break depends on the font's metrics, so the test asks only for more than one
    // line.
    EXPECT_GT(wrap->getLineCount(), 1u);
    EXPECT_EQ(wrap->getHorizontalAlignment(), TextHAlign::Right);

    auto* color = findNode<LayerColor>(root.get(), "Image_color");
    ASSERT_TRUE(color);
    EXPECT_FALSE(color->isVisible());
    EXPECT_EQ(color->getOpacity(), 150);
    EXPECT_EQ(color->getColor(), Color3B::black());
    EXPECT_FALSE(color->isCascadeOpacityEnabled());

    auto* cd = findNode<ProgressTimer>(root.get(), "Sprite_headcd");
    ASSERT_TRUE(cd);
    ASSERT_TRUE(cd->getSprite());
    // The timer takes the size of its sprite's 40x20 image. The scale of 0.5 checked below does
    // not enter into the content size.
    EXPECT_EQ(cd->getContentSize(), Size(40, 20));
    EXPECT_EQ(cd->getPercentage(), 75);
    EXPECT_TRUE(cd->isReverseDirection());
    EXPECT_EQ(cd->getSkewX(), 10);
    EXPECT_EQ(cd->getSkewY(), 5);
    EXPECT_EQ(cd->getScaleX(), 0.5f);
    EXPECT_EQ(cd->getScaleY(), 0.5f);

    auto* panel = findNode<ui::Widget>(root.get(), "Panel_touch");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(panel->isSwallowTouches());
}

// The layout holds two nodes named Sprite_deep: one inside Node_inner, and a direct child of the
// root with tag 99. findNode goes down into the earlier child first and meets the inner one, while
// getChildByName on the root returns the direct child.
TEST_F(LayoutFileTest, NodesAreFoundByNameDepthFirst) {
    NodePtr root = loader.createNode("layout/basic");
    // The deep match in an earlier child wins over a direct child of the same name further on.
    Node* deep = findNode(root.get(), "Sprite_deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->getParent()->getName(), "Node_inner");
    ASSERT_TRUE(root->getChildByName("Sprite_deep"));
    EXPECT_EQ(root->getChildByName("Sprite_deep")->getTag(), 99);
    // The search includes the node it starts from.
    EXPECT_EQ(findNode(root.get(), "Scene_basic"), root.get());
    EXPECT_EQ(findNode(root.get(), "Sprite_none"), nullptr);
    EXPECT_EQ(findNode<Label>(root.get(), "Sprite_chip"), nullptr) << "a node of another type";
}

// Follows the embedding from the table to a seat and on to a card inside the seat. At each level
// the embedded root keeps its own fields, and those set on the FileNode replace them.
TEST_F(LayoutFileTest, FileNodeBuildsTheEmbeddedLayoutInItsPlace) {
    NodePtr root = loader.createNode("layout/table");
    Node* players = root->getChildByName("Panel_players");
    ASSERT_TRUE(players);

    Node* p1 = players->getChildByName("FileNode_player1");
    ASSERT_TRUE(p1);
    // The seat file's root with its own fields, and the FileNode's name and position on top.
    EXPECT_EQ(p1->getPosition(), Vec2(100, 300));
    // Size and opacity come from the seat file; the FileNode of this seat leaves them alone.
    EXPECT_EQ(p1->getContentSize(), Size(140, 180));
    EXPECT_EQ(p1->getOpacity(), 200);
    // Four children here and five in the second seat, although both embed the same file: the extra
    // one belongs to the second FileNode alone.
    ASSERT_EQ(p1->getChildrenCount(), 4u);
    EXPECT_EQ(p1->getChildren()[0]->getName(), "Text_name");
    EXPECT_EQ(findNode<Label>(p1, "Text_money")->getString(), "1000");

    // A card inside the seat: two levels of embedding.
    Node* card = p1->getChildByName("FileNode_shoupai2");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getPosition(), Vec2(100, 90));
    EXPECT_EQ(card->getScale(), 0.6f);
    EXPECT_EQ(card->getRotation(), 10);
    EXPECT_EQ(card->getTag(), 3) << "fields the FileNode does not set stay as the card file has them";
    EXPECT_TRUE(card->getChildByName("Sprite_bg"));
    EXPECT_TRUE(card->getChildByName("Text_value"));

    Node* p2 = players->getChildByName("FileNode_player2");
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->getScale(), 1.2f);
    EXPECT_EQ(p2->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(p2->isVisible());
    EXPECT_EQ(p2->getTag(), 12);
    ASSERT_EQ(p2->getChildrenCount(), 5u) << "the FileNode's own children come after the embedded ones";
    // Index 4 follows the four embedded children, so the added sprite comes last.
    EXPECT_EQ(p2->getChildren()[4]->getName(), "Sprite_extra");

    // Seats do not share nodes, and each file was read once.
    EXPECT_NE(findNode(p1, "Text_name"), findNode(p2, "Text_name"));
    // The table, the seat and the card. The second seat and its card add no further entries.
    EXPECT_EQ(loader.cachedFiles(), 3u);
}

// Loads a full-sized table and checks that the nodes a seat needs can be found below each of its
// nine FileNodes.
TEST_F(LayoutFileTest, TheNineSeatTableOfTheBenchmarkBindsEverySeat) {
    TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
    NodePtr root = loader.createNode("layout/bench/dz_table");
    Node* players = findNode(root.get(), "Panel_players");
    ASSERT_TRUE(players);
    // Collects the name label of each seat by pointer. If two seats shared a label, the set would
    // end up smaller than nine.
    std::set<Node*> names;
    for (int i = 1; i <= 9; ++i) {
        Node* seat = players->getChildByName("FileNode_player" + std::to_string(i));
        ASSERT_TRUE(seat) << i;
        EXPECT_TRUE(findNode<Label>(seat, "Text_name")) << i;
        EXPECT_TRUE(findNode(seat, "FileNode_shoupai2")) << i;
        names.insert(findNode(seat, "Text_name"));
    }
    EXPECT_EQ(names.size(), 9u);
}

// Registers two types from outside the engine and loads a layout that uses both, a Chip inside a
// Pile. This covers inherited, replaced and added fields, a custom factory and a custom way of
// attaching children.
TEST_F(LayoutFileTest, ATypeIsAddedByRegisteringIt) {
    // A type derived from Sprite: inherits its fields, replaces one, adds its own.
    struct Chip : Sprite {
        int value = 0;
    };
    LayoutTypes types;
    // Comes before the new types, which name the engine's "Sprite" and "Node" as their bases.
    registerEngineTypes(types);
    // The replaced "image" field takes a bare name and builds the path from it, so "chip" becomes
    // "img/chip.svg". The other inherited fields, such as "position", keep working as for a
    // Sprite.
    types.add<Chip>("Chip", "Sprite")
        .field("image", [](Chip& c, const FieldValue& v) { c.setTexture("img/" + v.string() + ".svg"); })
        .field("value", [](Chip& c, const FieldValue& v) { c.value = v.integer(1, 1000000); });
    // A container whose listed children go into an inner node, as a scroll view's do.
    types.add<Node>("Pile", "Node",
                    [](const NodeSpec&) {
                        // The factory has to create Node_inner up front: the children handler
                        // below finds it by that name and uses the result without a null check, so
                        // the two names must stay the same.
                        auto n = Node::create();
                        n->addChild(Node::create(), 0, "Node_inner");
                        return n;
                    })
        .children([](Node& pile, const NodePtr& child) { pile.getChildByName("Node_inner")->addChild(child); });
    TempDir dir;
    TempDir::write(dir / "chips.json", R"({"root": {"type": "Pile", "name": "Node_pile", "children": [
        {"type": "Chip", "name": "Sprite_cm", "image": "chip", "value": 500, "position": [3, 4]}]}})");
    LayoutLoader custom(types);
    custom.addSearchPath(dir.path().string());
    NodePtr root = custom.createNode("chips");
    auto* chip = findNode<Chip>(root.get(), "Sprite_cm");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->value, 500);
    EXPECT_EQ(chip->getTextureName(), "img/chip.svg");
    // The size of the image, which shows that the path built by the replaced field led to a real
    // file.
    EXPECT_EQ(chip->getContentSize(), Size(40, 20));
    EXPECT_EQ(chip->getPosition(), Vec2(3, 4));
    // The file lists the chip directly under the pile, so finding it below Node_inner proves that
    // the children handler placed it.
    EXPECT_EQ(chip->getParent()->getName(), "Node_inner");
    EXPECT_FALSE(LayoutTypes::defaults().has("Chip")) << "a registry of its own leaves the default one alone";
}

// The same loader is asked twice for one name, with the file rewritten in between, so an answer
// from its cache would still give "A".
TEST_F(LayoutFileTest, AFileChangedOnDiskIsReadAgain) {
    TempDir dir;
    loader.addSearchPath(dir.path().string());
    TempDir::write(dir / "mutable.json", R"({"root": {"type": "Node", "name": "A"}})");
    EXPECT_EQ(loader.createNode("mutable")->getName(), "A");
    // The longer name also changes the size of the file, so the two versions differ even when both
    // writes get the same modification time.
    TempDir::write(dir / "mutable.json", R"({"root": {"type": "Node", "name": "Bee"}})");
    EXPECT_EQ(loader.createNode("mutable")->getName(), "Bee");
}

// Cuts the first jsonc block out of the format's documentation and loads it unedited, so the
// example and the loader cannot drift apart unnoticed. Changing the example may mean changing the
// names and counts checked below.
TEST_F(LayoutFileTest, TheDocumentedExampleLoadsAsWritten) {
    const std::string doc = TempDir::read(FELT_RES_DIR "/../docs/layout-format.md");
    size_t begin = doc.find("```jsonc\n");
    ASSERT_NE(begin, std::string::npos);
    // Skips the opening fence: three backticks, "jsonc" and the line break make 9 characters. The
    // search for the closing fence starts after it and so cannot match the opening one.
    begin += 9;
    const size_t end = doc.find("```", begin);
    TempDir dir;
    // Writing a file does not create its folder, so this has to come first.
    std::filesystem::create_directories(dir / "dz");
    TempDir::write(dir / "dz/dz_hall.json", doc.substr(begin, end - begin));
    // A bare node is enough for the card, because the checks below look only at the FileNode's own
    // name and scale.
    TempDir::write(dir / "dz/dz_pai.json", R"({"root": {"type": "Node", "name": "Node_pai"}})");
    loader.addSearchPath(dir.path().string());
    // Unlike createNode, load hands back the timeline together with the root.
    LoadedLayout l = loader.load("dz/dz_hall");
    auto* name = findNode<Label>(l.root.get(), "Text_zj");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), "玩家");
    Node* card = findNode(l.root.get(), "FileNode_public1");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getScale(), 0.8f);
    ASSERT_TRUE(l.timeline);
    EXPECT_TRUE(l.timeline->hasAnimation("twoEye"));
    EXPECT_EQ(l.timeline->getTrackCount(), 3u);
}

// --- broken layouts

struct BrokenCase {
    // Also becomes the gtest name of the case, so it may hold only letters, digits and
    // underscores.
    const char* label;
    // An empty map writes no file at all, which is how the missing layout is tested.
    std::map<std::string, std::string> files;  // name (without .json) -> content
    std::string load;
    // Differs from load when the fault lies in an embedded file: for the circle a -> b -> a,
    // loading "a" reports "b", the file whose FileNode closes the circle.
    std::string file;  // LayoutError::file()
    // Names joined by slashes, starting from the root of the file at fault and not of the file
    // that was loaded. Empty when the error concerns the file as a whole. A node without a name
    // appears as its type and its index from 0, so the second child is "<Sprite #1>".
    std::string node;  // LayoutError::node()
    std::string says;  // part of what()
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BrokenCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class BrokenLayout : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

// Writes the files of the case, loads one and expects a LayoutError. An exception of another type
// is not caught here, and gtest reports it as a failure of the case.
TEST_P(BrokenLayout, FailsNamingFileAndNode) {
    const auto& c = GetParam();
    TempDir dir;
    // Names go straight into the temp directory, so a case may not use a subfolder in its file
    // names.
    for (const auto& [name, text] : c.files) TempDir::write(dir / (name + ".json"), text);
    LayoutLoader loader;
    loader.addSearchPath(dir.path().string());
    try {
        loader.load(c.load);
        // Reached only when the load succeeds. FAIL records the failure and returns from the test.
        FAIL() << "loaded without an error";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.node(), c.node);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        // Whatever else it says, the message has to quote the file at fault, for example layout
        // "seat".
        EXPECT_NE(std::string(e.what()).find("layout \"" + c.file + "\""), std::string::npos) << e.what();
    }
}

// A file whose nodes nest `depth` deep, each named N.
std::string namePath(int depth) {
    // The first name is there from the start and the loop adds the rest, so namePath(3) gives
    // "N/N/N".
    std::string p = "N";
    for (int i = 1; i < depth; ++i) p += "/N";
    return p;
}
// Opens all the nodes and then closes as many, so the innermost one has an empty children array.
// Building the text in loops keeps the helper itself free of recursion at a depth of 5000.
std::string nested(int depth) {
    std::string s = R"({"root": )";
    for (int i = 0; i < depth; ++i) s += R"({"type": "Node", "name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

// Each case has one mistake, and its expected text quotes just the telling part of the message, so
// wording around it may change. The nesting case is 5000 nodes deep but must be reported at
// namePath(201), the first node past the limit of 200, which shows that the loader stops there.
// Faults in a timeline have no node path of their own and are placed under "timeline", followed by
// "tracks" and the node's name when a single track is at fault.
INSTANTIATE_TEST_SUITE_P(
    Layout, BrokenLayout,
    ::testing::Values(
        BrokenCase{"missing_file", {}, "dz/nope", "dz/nope", "", "no such layout"},
        BrokenCase{"bad_json", {{"a", R"({"root": {"type": "Node",}})"}}, "a", "a", "", "not valid JSON"},
        BrokenCase{"no_root", {{"a", R"({"children": []})"}}, "a", "a", "", "\"root\""},
        BrokenCase{"unknown_type",
                   {{"a", R"({"root": {"type": "Node", "name": "Root", "children": [
                       {"type": "Node", "name": "Panel_a", "children": [{"type": "Spirte", "name": "Sprite_x"}]}]}})"}},
                   "a", "a", "Root/Panel_a/Sprite_x", "unknown node type \"Spirte\""},
        BrokenCase{"missing_type", {{"a", R"({"root": {"name": "Root"}})"}}, "a", "a", "Root", "no \"type\""},
        BrokenCase{"wrong_field_type",
                   {{"a", R"({"root": {"type": "Node", "name": "Root", "children": [
                       {"type": "Text", "name": "Text_a", "position": "10,20"}]}})"}},
                   "a", "a", "Root/Text_a", "field \"position\": expected [x, y]"},
        BrokenCase{"unnamed_node_by_index",
                   {{"a", R"({"root": {"type": "Node", "name": "Root", "children": [
                       {"type": "Node"}, {"type": "Sprite", "opacity": 300}]}})"}},
                   "a", "a", "Root/<Sprite #1>", "field \"opacity\": expected a whole number from 0 to 255"},
        BrokenCase{"bad_colour", {{"a", R"({"root": {"type": "Node", "name": "Root", "color": "#GG0000"}})"}},
                   "a", "a", "Root", "field \"color\""},
        BrokenCase{"unknown_field", {{"a", R"({"root": {"type": "Sprite", "name": "Root", "postion": [1, 2]}})"}},
                   "a", "a", "Root", "unknown field \"postion\" for a Sprite"},
        BrokenCase{"field_of_another_type", {{"a", R"({"root": {"type": "Node", "name": "Root", "image": "x.png"}})"}},
                   "a", "a", "Root", "unknown field \"image\" for a Node"},
        BrokenCase{"self_embedding",
                   {{"a", R"({"root": {"type": "Node", "name": "Root", "children": [
                       {"type": "FileNode", "name": "FileNode_me", "file": "a"}]}})"}},
                   "a", "a", "Root/FileNode_me", "a -> a"},
        BrokenCase{"embedding_in_a_circle",
                   {{"a", R"({"root": {"type": "Node", "name": "A", "children": [
                       {"type": "FileNode", "name": "FileNode_b", "file": "b"}]}})"},
                    {"b", R"({"root": {"type": "Node", "name": "B", "children": [
                       {"type": "FileNode", "name": "FileNode_a", "file": "a"}]}})"}},
                   "a", "b", "B/FileNode_a", "a -> b -> a"},
        BrokenCase{"error_inside_an_embedded_file",
                   {{"a", R"({"root": {"type": "Node", "name": "A", "children": [
                       {"type": "FileNode", "name": "FileNode_player3", "file": "seat"}]}})"},
                    {"seat", R"({"root": {"type": "Node", "name": "Node_seat", "children": [
                       {"type": "Text", "name": "Text_name", "fontSize": "big"}]}})"}},
                   "a", "seat", "Node_seat/Text_name", "embedded by \"a\" at A/FileNode_player3"},
        BrokenCase{"embedded_file_missing",
                   {{"a", R"({"root": {"type": "FileNode", "name": "FileNode_x", "file": "gone"}})"}},
                   "a", "gone", "", "embedded by \"a\" at FileNode_x"},
        BrokenCase{"file_node_without_file", {{"a", R"({"root": {"type": "FileNode", "name": "FileNode_x"}})"}},
                   "a", "a", "FileNode_x", "needs the field \"file\""},
        BrokenCase{"widget_field_not_one_of_its_words",
                   {{"a", R"({"root": {"type": "ScrollView", "name": "ScrollView_1", "direction": "diagonal"}})"}},
                   "a", "a", "ScrollView_1", "field \"direction\": expected one of \"none\""},
        BrokenCase{"rich_text_segment_with_a_typo",
                   {{"a", R"({"root": {"type": "RichText", "name": "RichText_1", "segments": [{"txt": "a"}]}})"}},
                   "a", "a", "RichText_1", "field \"segments\""},
        BrokenCase{"image_field_of_the_wrong_shape",
                   {{"a", R"({"root": {"type": "Button", "name": "Button_x", "normal": {"frame": 3}}})"}},
                   "a", "a", "Button_x", "field \"normal.frame\": expected a string"},
        BrokenCase{"negative_cap_insets",
                   {{"a", R"({"root": {"type": "ImageView", "name": "Image_x", "capInsets": [1, 2, -3, 4]}})"}},
                   "a", "a", "Image_x", "insets not below 0"},
        BrokenCase{"nested_too_deep", {{"a", nested(5000)}}, "a", "a", namePath(201), "nested more than 200 deep"},
        BrokenCase{"children_not_an_array", {{"a", R"({"root": {"type": "Node", "name": "R", "children": {}}})"}},
                   "a", "a", "R", "\"children\" must be an array"},
        BrokenCase{"timeline_names_a_missing_node",
                   {{"a", R"({"root": {"type": "Node", "name": "R"},
                       "timeline": {"tracks": {"Sprite_gone": {"opacity": [[0, 255]]}}}})"}},
                   "a", "a", "timeline/tracks/Sprite_gone", "no node named \"Sprite_gone\""},
        BrokenCase{"timeline_bad_key",
                   {{"a", R"({"root": {"type": "Node", "name": "R"},
                       "timeline": {"tracks": {"R": {"position": [[0, 5]]}}}})"}},
                   "a", "a", "timeline/tracks/R", "expected [x, y]"},
        BrokenCase{"timeline_image_on_a_node_without_image",
                   {{"a", R"({"root": {"type": "Node", "name": "R"},
                       "timeline": {"tracks": {"R": {"image": [[0, "x.png"]]}}}})"}},
                   "a", "a", "timeline/tracks/R", "no \"image\" field"},
        BrokenCase{"timeline_bad_range",
                   {{"a", R"({"root": {"type": "Node", "name": "R"}, "timeline": {"animations": {"twoEye": [30, 0]}}})"}},
                   "a", "a", "timeline", "first not after the last"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace eng::test
