/*
 * Checks how a card code becomes a name and a set of picture frames, and how the card widget shows
 * them. A code from 0 to 51 packs rank and suit as rank * 4 + suit, and most expected values
 * follow from that. The widget sets a face directly, or for an animated turn sends an event and
 * stays unchanged until the receiver runs the callback it carries. The fixture records those
 * events, while the picture tests swap in a listener that plays the flip as a table would.
 */
#include "app/games/dz/common/DZPai.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "ShotPath.h"
#include "app/games/dz/common/DZCard.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/SpriteFrameCache.h"

namespace felt {
namespace {

// An empty name stays empty instead of turning into the bare folder, so that a card without a
// figure compares equal to an empty path.
std::string framePath(const std::string& file) { return file.empty() ? file : DZCard::PAI_FOLDER + file; }

// ---- the card code

struct CodeCase {
    // Wide enough for values outside the range of int, which the last cases need.
    int64_t code;
    const char* name;  // "" when the code has none
    // Frame files; all empty when the code has no face. figure empty for number cards.
    const char* number;
    const char* bigHua;
    const char* smallHua;
    const char* figure;
};

// Names a failing case by its code in the test output.
std::ostream& operator<<(std::ostream& os, const CodeCase& c) { return os << "code " << c.code; }

class DZCardCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DZCardCodeTest, NamesAndFaceFrames) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(DZCard::name(c.code), c.name);
    const auto pics = DZCard::pictures(c.code);
    // Three answers must agree for each code: the face test, the presence of pictures and the
    // expected row. Codes 52 to 54 have a name and yet no face, so a name alone does not mean a
    // card can be drawn.
    EXPECT_EQ(DZCard::isFace(c.code), std::string(c.number) != "");
    if (std::string(c.number).empty()) {
        EXPECT_FALSE(pics.has_value());
        return;
    }
    ASSERT_TRUE(pics.has_value());
    EXPECT_EQ(pics->number, framePath(c.number));
    EXPECT_EQ(pics->bigHua, framePath(c.bigHua));
    EXPECT_EQ(pics->smallHua, framePath(c.smallHua));
    EXPECT_EQ(pics->JQKHua, framePath(c.figure));
}

constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();

// Code 34 is 8 * 4 + 2: rank 8 counted from the two is the ten, and suit 2 is clubs. Spades and
// clubs take the dz_a number frames, hearts and diamonds the dz_b ones. Only jack, queen and king
// have a figure, so 47 has one and the ace at 48 has none. The negative codes matter because -4 %
// 4 is 0 in C++, which would pass for a spade if the remainder alone were checked.
INSTANTIATE_TEST_SUITE_P(
    Codes, DZCardCodeTest,
    ::testing::Values(CodeCase{0, "spade2", "dz_a_2.png", "dz_hei.png", "dz_hei_x.png", ""},
                      CodeCase{1, "heart2", "dz_b_2.png", "dz_hong.png", "dz_hong_x.png", ""},
                      CodeCase{3, "diamond2", "dz_b_2.png", "dz_fang.png", "dz_fang_x.png", ""},
                      CodeCase{34, "club10", "dz_a_10.png", "dz_mei.png", "dz_mei_x.png", ""},
                      CodeCase{36, "spadeJ", "dz_a_j.png", "dz_hei.png", "dz_hei_x.png", "dz_hei1.png"},
                      CodeCase{41, "heartQ", "dz_b_q.png", "dz_hong.png", "dz_hong_x.png", "dz_hong2.png"},
                      CodeCase{46, "clubK", "dz_a_k.png", "dz_mei.png", "dz_mei_x.png", "dz_mei3.png"},
                      CodeCase{47, "diamondK", "dz_b_k.png", "dz_fang.png", "dz_fang_x.png", "dz_fang3.png"},
                      CodeCase{48, "spadeA", "dz_a_a.png", "dz_hei.png", "dz_hei_x.png", ""},
                      CodeCase{51, "diamondA", "dz_b_a.png", "dz_fang.png", "dz_fang_x.png", ""},
                      CodeCase{52, "smallJoker", "", "", "", ""}, CodeCase{53, "bigJoker", "", "", "", ""},
                      CodeCase{54, "illegal", "", "", "", ""}, CodeCase{55, "", "", "", "", ""},
                      CodeCase{-1, "", "", "", "", ""}, CodeCase{-4, "", "", "", "", ""},
                      CodeCase{I64_MIN, "", "", "", "", ""}, CodeCase{I64_MAX, "", "", "", "", ""}));

// Runs each code to its name and back, so the two directions cannot drift apart. The insert
// reports false when an earlier code already had the name.
TEST(DZCardNameTest, EveryCodeHasItsOwnNameAndOtherTextsNone) {
    std::set<std::string> seen;
    for (int code = 0; code < DZCard::CODE_COUNT; ++code) {
        const std::string name(DZCard::name(code));
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(DZCard::fromName(name), code) << name;
    }
    // Near misses: ranks outside the deck, wrong letter case, a missing suit and a trailing space.
    // Names have to match exactly.
    for (const char* text : {"", "spade1", "spade11", "spadeB", "Spade2", "spadej", "joker", "illegal "})
        EXPECT_EQ(DZCard::fromName(text), std::nullopt) << text;
}

// The tutorial's hands name their cards; each name must be the code the hand was written with.
TEST(DZCardNameTest, TutorialCardsAreTheirCodes) {
    struct Card {
        int named;
        int code;
        const char* name;
    };
    // Each row ties three things together: the named constant, the number written out by hand and
    // the text name. For heartK that is 11 * 4 + 1 = 45.
    for (const Card& c : {Card{DZCard::diamond2, 3, "diamond2"}, Card{DZCard::heart3, 5, "heart3"},
                          Card{DZCard::spade4, 8, "spade4"}, Card{DZCard::club4, 10, "club4"},
                          Card{DZCard::spade5, 12, "spade5"}, Card{DZCard::club6, 18, "club6"},
                          Card{DZCard::spade8, 24, "spade8"}, Card{DZCard::heart8, 25, "heart8"},
                          Card{DZCard::diamond8, 27, "diamond8"}, Card{DZCard::heartQ, 41, "heartQ"},
                          Card{DZCard::diamondQ, 43, "diamondQ"}, Card{DZCard::heartK, 45, "heartK"},
                          Card{DZCard::clubK, 46, "clubK"}, Card{DZCard::spadeA, 48, "spadeA"},
                          Card{DZCard::heartA, 49, "heartA"}, Card{DZCard::diamondA, 51, "diamondA"},
                          Card{DZCard::smallJoker, 52, "smallJoker"}, Card{DZCard::bigJoker, 53, "bigJoker"},
                          Card{DZCard::illegal, 54, "illegal"}}) {
        EXPECT_EQ(c.named, c.code) << c.name;
        EXPECT_EQ(DZCard::name(c.code), c.name);
    }
}

// ---- the widget

// What a card shows; the figure's frame only counts while the figure is shown.
struct Face {
    std::string number, bigHua, smallHua, JQKHua;
    // Part of the comparison, so a card with the right frames but a hidden small suit still counts
    // as different.
    bool smallShown = true;
    bool operator==(const Face&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Face& f) {
    return os << "{" << f.number << ", " << f.bigHua << ", " << f.smallHua << (f.smallShown ? "" : " (hidden)")
              << ", " << (f.JQKHua.empty() ? "no figure" : f.JQKHua) << "}";
}

// A hidden figure reads as an empty string, because its sprite may still carry the frame of an
// earlier court card. The card must have all its parts; one bound to a bare node would give null
// pointers here.
Face faceOf(const DZPai& p) {
    return {p.number()->getTextureName(), p.bigHua()->getTextureName(), p.smallHua()->getTextureName(),
            p.JQKHua()->isVisible() ? p.JQKHua()->getTextureName() : std::string(), p.smallHua()->isVisible()};
}

// Builds the expectation from the picture table and unwraps it unchecked, so the code has to be
// one with a face, 0 to 51.
Face faceFor(int64_t code) {
    auto pics = DZCard::pictures(code);
    return {pics->number, pics->bigHua, pics->smallHua, pics->JQKHua, true};
}

class DZPaiTest : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Cards must load their sheet themselves before they show a code.
        eng::ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        // Each flip request is kept instead of played, so tests can examine it and run its
        // callback when they choose.
        flipListener = events().addCustomListener(
            EVENT_PLAY_FLIP_CARD_ANIMATION.name,
            [this](eng::EventCustom& e) { flips.push_back(std::any_cast<DZPaiFlipData>(e.data)); }, under.get());
    }
    void TearDown() override {
        // The recorded flips hold callback actions, which are released before the scene goes.
        flips.clear();
        eng::ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        PopupTest::TearDown();
    }
    static eng::EventDispatcher& events() { return eng::Director::getInstance().getEventDispatcher(); }

    // A card of its own layout on the running scene, hidden as callers keep cards without a code.
    DZPaiPtr cardOnStage(eng::Vec2 at = {100, 100}) {
        auto card = DZPai::create();
        card->root()->setPosition(at);
        // Starting hidden lets a test tell a call that shows the card from one that merely changes
        // its face.
        card->setVisible(false);
        under->addChild(card->root(), 2);
        return card;
    }

    // Kept so that a derived fixture can take the recording listener off again.
    eng::ListenerId flipListener = 0;
    std::vector<DZPaiFlipData> flips;
};

class DZPaiFaceTest : public DZPaiTest, public ::testing::WithParamInterface<int> {};

TEST_P(DZPaiFaceTest, ShowsTheFramesOfTheCodeOverTheCardBefore) {
    const int code = GetParam();
    auto card = cardOnStage();
    // A court card before a number card, and a number card before a court card, so a part left
    // over from the card before shows.
    const int before = DZCard::pictures(code)->JQKHua.empty() ? DZCard::heartQ : DZCard::diamond10;
    card->setData(before);
    card->setData(code);
    EXPECT_EQ(faceOf(*card), faceFor(code));
    EXPECT_EQ(card->realValue(), code);
    // The widget splits the code the same way: 41 gives value 10 and type 1, the queen of hearts.
    EXPECT_EQ(card->value(), code / 4);
    EXPECT_EQ(card->type(), code % 4);
}

// The codes cross the borders where the parts change: 35 to 36 brings the figure in and 47 to 48
// takes it away, and both ends of the deck are included.
INSTANTIATE_TEST_SUITE_P(Codes, DZPaiFaceTest, ::testing::Values(0, 3, 12, 34, 35, 36, 41, 46, 47, 48, 51));

// Setting a face changes frames but leaves to the caller whether the card as a whole is shown.
TEST_F(DZPaiTest, SetDataLeavesTheCardsAndTheBigSuitsVisibilityAlone) {
    auto card = cardOnStage();
    card->setData(DZCard::spade5);
    EXPECT_FALSE(card->isVisible());
    card->setVisible(true);
    card->setData(DZCard::heartK);
    EXPECT_TRUE(card->isVisible());

    // A layout that hides the big suit keeps it hidden for number and court cards alike.
    card->bigHua()->setVisible(false);
    // A number card, a court card and an ace, which cover both settings of the figure. The small
    // suit must stay visible in each while the big one keeps the state it was given.
    for (int code : {DZCard::club7, DZCard::spadeJ, DZCard::diamondA}) {
        card->setData(code);
        EXPECT_FALSE(card->bigHua()->isVisible()) << code;
        EXPECT_TRUE(card->smallHua()->isVisible()) << code;
    }
}

class DZPaiBadCodeTest : public DZPaiTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(DZPaiBadCodeTest, KeepsTheFaceItHadAndAsksForNoFlip) {
    const int64_t bad = GetParam();
    auto fresh = cardOnStage();
    // The face that comes with the layout, taken before any code is set, is what a fresh card has
    // to keep.
    const Face layoutFace = faceOf(*fresh);
    fresh->setData(bad);
    EXPECT_EQ(faceOf(*fresh), layoutFace);
    // Minus one is the value before any valid code has been set.
    EXPECT_EQ(fresh->realValue(), -1);

    auto card = cardOnStage({200, 100});
    card->setData(DZCard::heartQ);
    card->setData(bad);
    int done = 0;
    // Both kinds of turn are tried, and neither may show the card, send an event or run the done
    // function. A caller that waits for done must not pass a code without a face.
    card->turnToValue(bad, false, std::nullopt, [&] { ++done; });
    card->turnToValue(bad, true, 0.3f, [&] { ++done; });
    advance(1);
    EXPECT_EQ(faceOf(*card), faceFor(DZCard::heartQ));
    EXPECT_EQ(card->realValue(), DZCard::heartQ);
    EXPECT_EQ(card->value(), 10);
    EXPECT_EQ(card->type(), 1);
    EXPECT_FALSE(card->isVisible()) << "a card with no face to show stays hidden";
    EXPECT_TRUE(flips.empty());
    EXPECT_EQ(done, 0);
}

// The wide values catch a cut down to 32 bits before the range check: 1 << 40 has only zeros in
// its low half and would turn into code 0, the two of spades.
INSTANTIATE_TEST_SUITE_P(Codes, DZPaiBadCodeTest,
                         ::testing::Values(int64_t{52}, int64_t{53}, int64_t{54}, int64_t{55}, int64_t{-1},
                                           int64_t{-3}, int64_t{1} << 40, I64_MIN, I64_MAX));

// With the animation off, the duration has no effect and the done function is dropped, so callers
// have to carry on by themselves after the call.
TEST_F(DZPaiTest, TurnWithoutAnimationShowsTheCodeAtOnceAndCallsNoDone) {
    auto card = cardOnStage();
    card->setData(DZCard::heartA);
    int done = 0;
    card->turnToValue(DZCard::club6, false, 0.3f, [&] { ++done; });
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(faceOf(*card), faceFor(DZCard::club6));
    advance(0.5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(flips.empty());
}

TEST_F(DZPaiTest, AnimatedTurnAsksTheTableAndChangesNothingUntilItCallsBack) {
    // The card sits in a scaled panel, so its world origin differs from its position.
    auto panel = eng::Node::create();
    // With the panel at (300, 200) and scale 2, the card's (50, 20) lands at 300 + 100 and 200 +
    // 40 in the world, the (400, 240) expected below.
    panel->setPosition({300, 200});
    panel->setScale(2);
    under->addChild(panel, 2);
    auto card = DZPai::create();
    panel->addChild(card->root());
    card->root()->setPosition({50, 20});
    card->root()->setScale(0.8f);
    card->root()->setRotation(10);
    card->setData(DZCard::spade2);
    card->setVisible(false);

    int done = 0;
    card->turnToValue(DZCard::diamondA, true, 0.3f, [&] { ++done; });
    card->turnToValue(DZCard::heartK, true);
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(flips.size(), 2u);
    const DZPaiFlipData& first = flips[0];
    EXPECT_NEAR(first.pos.x, 400, 1e-3);
    EXPECT_NEAR(first.pos.y, 240, 1e-3);
    EXPECT_EQ(first.cardValue, DZCard::diamondA);
    EXPECT_EQ(first.rotation, (eng::Vec2{10, 10}));
    // The card's own scale is passed on, without the panel's factor of 2; the position, by
    // contrast, is in world terms.
    EXPECT_FLOAT_EQ(first.scale, 0.8f);
    EXPECT_EQ(first.duration, 0.3f);
    EXPECT_EQ(flips[1].cardValue, DZCard::heartK);
    EXPECT_EQ(flips[1].duration, std::nullopt) << "no duration given, none passed on";
    ASSERT_TRUE(first.callback);

    // Nobody plays the flip in this test, so a full second passes without change. That shows the
    // widget runs no timer of its own and depends on the receiver to finish the turn.
    advance(1);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(faceOf(*card), faceFor(DZCard::spade2));
    EXPECT_EQ(done, 0);

    // Running the callback is what completes the turn: it sets the new face, shows the card and
    // calls done once.
    under->runAction(first.callback);
    advance(0.1);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(faceOf(*card), faceFor(DZCard::diamondA));
    EXPECT_EQ(card->realValue(), DZCard::diamondA);
    EXPECT_EQ(done, 1);
    advance(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(DZPaiTest, FlipEndingAfterTheCardLeftTheScreenIsHarmless) {
    auto row = eng::LayoutLoader::getInstance().createNode("layout/pai_row");
    under->addChild(row, 2);
    auto card = DZPai::create(*getNode(row.get(), "FileNode_public3"));
    int done = 0;
    card->turnToValue(DZCard::spade8, true, 0.3f, [&] { ++done; });
    ASSERT_EQ(flips.size(), 1u);
    eng::FiniteTimeActionPtr callback = flips[0].callback;
    // The recorded copy goes too, so the local action is all that is left of the flip, and the
    // card and its row are then released. The callback must still be able to run without touching
    // freed nodes, and it still reports done.
    flips.clear();
    card.reset();
    row->removeFromParent();
    row.reset();
    advance(0.1);  // the frame ends and the engine lets removed nodes go

    under->runAction(callback);
    advance(0.1);
    EXPECT_EQ(done, 1);
}

// Binding wraps the node already in the layout instead of making a new one, so the root is that
// very node and its parts are looked up beneath it. The neighbours have parts of the same names,
// and a search that began at the row could change the wrong card.
TEST_F(DZPaiTest, BindsToOneCardPlacedInABiggerLayout) {
    auto row = eng::LayoutLoader::getInstance().createNode("layout/pai_row");
    under->addChild(row, 2);
    eng::Node* place = getNode(row.get(), "FileNode_public2");
    auto card = DZPai::create(*place);
    auto left = DZPai::create(*getNode(row.get(), "FileNode_public1"));
    const Face untouched = faceOf(*left);

    card->setData(DZCard::heartQ);
    EXPECT_EQ(card->root().get(), place);
    EXPECT_EQ(card->bg()->getParent(), place);
    EXPECT_EQ(faceOf(*card), faceFor(DZCard::heartQ));
    EXPECT_EQ(faceOf(*left), untouched);
    EXPECT_EQ(faceOf(*DZPai::create(*getNode(row.get(), "FileNode_public3"))), untouched);

    // Visibility acts on the placed node itself, so the layout's node and the widget agree.
    card->setVisible(false);
    EXPECT_FALSE(place->isVisible());
    EXPECT_TRUE(left->isVisible());
}

// Missing parts are null, and each setter has to skip them while still recording the code and
// showing the root.
TEST_F(DZPaiTest, CardNodeWithoutItsPartsIsSetWithoutHarm) {
    auto bare = eng::Node::create();
    under->addChild(bare);
    auto card = DZPai::create(*bare);
    EXPECT_EQ(card->number(), nullptr);
    EXPECT_EQ(card->bg(), nullptr);
    card->setData(DZCard::heartJ);
    card->turnToValue(DZCard::club9, false);
    card->setColor(DZPai::GREY);
    EXPECT_EQ(card->realValue(), DZCard::club9);
    EXPECT_TRUE(card->isVisible());
}

// The displayed colour is compared because it is what a part ends up with on screen. A king is
// used so that the figure is on show as well.
TEST_F(DZPaiTest, ColourTintsEveryPartOfTheCard) {
    auto card = cardOnStage();
    card->setData(DZCard::spadeK);
    card->setColor(DZPai::GREY);
    for (eng::Node* part : std::vector<eng::Node*>{card->bg(), card->number(), card->smallHua(), card->bigHua(),
                                                   card->JQKHua()})
        EXPECT_EQ(part->getDisplayedColor(), DZPai::GREY) << part->getName();
    card->setColor(DZPai::WHITE);
    EXPECT_EQ(card->JQKHua()->getDisplayedColor(), DZPai::WHITE);
}

// ---- how it looks

// Plays a flip the way a table does: the back turns away, then a card of the new code turns in,
// then the widget's callback runs.
class DZPaiShotTest : public DZPaiTest {
protected:
    void SetUp() override {
        DZPaiTest::SetUp();
        // The recording listener is replaced, so in these tests the flip list stays empty and each
        // request is played out at once.
        events().removeListener(flipListener);
        events().addCustomListener(
            EVENT_PLAY_FLIP_CARD_ANIMATION.name,
            [this](eng::EventCustom& e) { playFlip(std::any_cast<DZPaiFlipData>(e.data)); }, under.get());
    }

    // The table lies at depth 1, the cards at 2 and turning cards at 3, so a flip passes over its
    // neighbours.
    void layTable() {
        auto table = eng::Sprite::create("dz/image/dz_desk/desk_bg.png");
        table->setPosition({568, 320});
        under->addChild(table, 1);
    }

    void playFlip(const DZPaiFlipData& flip) {
        // The duration covers one half of the turn, so a whole flip takes twice as long. 0.15 s
        // applies when the request names none.
        const float seconds = flip.duration.value_or(0.15f);
        auto back = eng::ui::SpriteFrameCache::createSprite(DZCard::PAI_BACK);
        const eng::Size s = back->getContentSize();
        back->setScale(flip.scale);
        // The back is placed by its middle and the card by its origin, hence the shift by half the
        // back's size.
        back->setPosition(flip.pos + eng::Vec2{s.width / 2, s.height / 2});
        under->addChild(back, 3);
        auto face = DZPai::create();
        face->setData(flip.cardValue);
        face->root()->setScale(flip.scale);
        face->root()->setPosition(flip.pos);
        face->setVisible(false);
        under->addChild(face->root(), 3);
        // The request is gone once the event has been handled, so the action is held by its own
        // pointer for the delayed steps.
        eng::ActionPtr done = flip.callback;
        // The back turns from flat to edge-on; at that point, where it has no visible width, the
        // hidden face appears and turns from edge-on to flat. The steps hold the face widget by
        // value, which keeps it alive until the end. The temporary face is removed before the
        // callback shows the real card in the same place.
        back->runAction(eng::Sequence::create(
            eng::OrbitTurn::create(seconds, 0, -90), eng::CallFunc::create([this, face, seconds, done] {
                face->setVisible(true);
                face->bg()->runAction(eng::Sequence::create(
                    eng::OrbitTurn::create(seconds, 90, -90), eng::CallFunc::create([this, face, done] {
                        face->root()->removeFromParent();
                        under->runAction(done);
                    })));
            }),
            eng::RemoveSelf::create()));
    }
};

TEST_F(DZPaiShotTest, RowOfCardsFaceUpGreyedAndTurning) {
    layTable();

    // Top row: all four suits, number and court cards.
    const std::vector<int> top = {DZCard::spadeA, DZCard::heartK, DZCard::clubQ, DZCard::diamondJ,
                                  DZCard::spade10, DZCard::heart7, DZCard::club2, DZCard::diamond9};
    std::vector<DZPaiPtr> cards;
    // Eight cards 100 apart fill x from 188 to 888. The second row uses the same columns and puts
    // its two turning cards in the last two.
    for (size_t i = 0; i < top.size(); ++i) {
        auto c = cardOnStage({188.f + 100.f * i, 400});
        c->turnToValue(top[i], false);
        cards.push_back(c);
    }
    // Bottom row: a settlement's greyed losers beside the winning cards, and two cards turning over.
    const std::vector<std::pair<int, bool>> bottom = {{DZCard::heartA, false}, {DZCard::spadeA, false},
                                                      {DZCard::club5, true},   {DZCard::diamondK, true},
                                                      {DZCard::heart3, false}};
    for (size_t i = 0; i < bottom.size(); ++i) {
        auto c = cardOnStage({188.f + 100.f * i, 180});
        c->turnToValue(bottom[i].first, false);
        if (bottom[i].second) c->setColor(DZPai::GREY);
        cards.push_back(c);
    }
    int turned = 0;
    auto turningIn = cardOnStage({788, 180});
    auto turningAway = cardOnStage({888, 180});
    turningIn->turnToValue(DZCard::diamondQ, true, 0.3f, [&] { ++turned; });
    // The first flip now has its back turned away and its face about to come in. After another
    // 0.15 s that face is halfway, while the second flip, begun here, has its back halfway.
    advance(0.3);
    turningAway->turnToValue(DZCard::club8, true, 0.3f, [&] { ++turned; });
    advance(0.15);  // one card's face is half turned in, the other's back half turned away

    EXPECT_FALSE(turningIn->isVisible());
    EXPECT_FALSE(turningAway->isVisible());
    if (auto path = test::shotPath("felt-dzpai-row.png"); !path.empty()) saveShot(path);

    // Each flip lasts 0.6 s. By now the first has had 0.95 s and the second 0.65 s, so both
    // callbacks have run.
    advance(0.5);
    EXPECT_EQ(turned, 2);
    EXPECT_TRUE(turningIn->isVisible());
    EXPECT_EQ(faceOf(*turningIn), faceFor(DZCard::diamondQ));
    EXPECT_EQ(faceOf(*turningAway), faceFor(DZCard::club8));
}

// Every face of the deck has its art: a missing or unreadable frame would draw a blank part.
TEST_F(DZPaiShotTest, EveryFaceOfTheDeckHasItsArt) {
    layTable();
    std::vector<DZPaiPtr> deck;
    for (int code = 0; code < DZCard::FACE_COUNT; ++code) {
        const int suit = code % 4, rank = code / 4;
        // Each suit gets a row and each rank a column: code 41 is rank 10 and suit 1, which puts
        // it at x 110 + 720 = 830 and y 440 - 100 = 340.
        auto card = cardOnStage({110.f + 72.f * rank, 440.f - 100.f * suit});
        card->root()->setScale(0.85f);
        card->turnToValue(code, false);
        for (eng::Sprite* part : {card->number(), card->smallHua(), card->bigHua()})
            EXPECT_TRUE(part->getTexture()) << DZCard::name(code) << " " << part->getName();
        // The figure is checked only when shown, since number cards and aces leave it hidden.
        if (card->JQKHua()->isVisible()) {
            EXPECT_TRUE(card->JQKHua()->getTexture()) << DZCard::name(code);
        }
        deck.push_back(card);
    }
    auto back = eng::ui::SpriteFrameCache::createSprite(DZCard::PAI_BACK);
    EXPECT_TRUE(back->getTexture());
    // An empty path means no picture is wanted; the checks above run either way.
    if (auto path = test::shotPath("felt-dzpai-deck.png"); !path.empty()) saveShot(path);
}

}  // namespace
}  // namespace felt
