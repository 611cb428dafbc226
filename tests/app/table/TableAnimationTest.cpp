/*
 * Plays the table's card and prop animations on a bare full-screen layer and checks them at chosen
 * moments: where a node is, which picture it shows, when it leaves the layer and how often its
 * completion runs. The fixture hangs that layer in the popup scene, backs it with a small table
 * view whose seats are a plain map, and routes sound to an output that records what was asked of
 * it. A test starts an animation, moves time on with advance and inspects the layer's children.
 * Ends are sampled just before and just after they are due, so a change of duration shows up as a
 * failure.
 */
#include "app/games/dz/table/TableAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/PopupFixture.h"
#include "app/ShotPath.h"
#include "app/games/dz/common/DZCard.h"
#include "app/games/dz/common/DZPai.h"
#include "app/games/dz/common/DZSound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/SpriteFrameCache.h"

namespace felt {
namespace {

constexpr float EPS = 0.5f;  // design units; a frame of 1/60 s moves a flight by a few units at most
const std::string DEAL_SOUND = "sound/dz_0101.mp3";

// The drawn seats of a table view: the centres of their player buttons on a full-screen root.
class SeatsView final : public TableAnimationView {
public:
    explicit SeatsView(eng::NodePtr root) : root_(std::move(root)) {}
    eng::Node* getRootNode() override { return root_.get(); }
    // A seat missing from the map gives nullopt, which is how the tests present a seat the table
    // does not draw.
    std::optional<eng::Vec2> getPlayerPos(int seat) override {
        auto it = seats.find(seat);
        if (it == seats.end()) return std::nullopt;
        return it->second;
    }
    // Public so that a test can add or move seats while it runs; positions are looked up at each
    // call, so a change counts from the next throw.
    std::map<int, eng::Vec2> seats;

private:
    eng::NodePtr root_;
};

class TableAnimationTest : public test::PopupTest {
protected:
    // The base goes first because the layer is hung under its node. The frame cache and DZSound
    // are shared by the whole process, so both are cleared here and again in TearDown; otherwise
    // one test's frames or audio would carry over into the next.
    void SetUp() override {
        PopupTest::SetUp();
        eng::ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::reset();
        DZSound::setAudio(audio);
        // The lambda hands out the field as it is at the time of the call, so a test can switch
        // effects off midway by writing to sound.
        setSoundSettingsSource([this] { return sound; });
        layer = eng::Node::create();
        layer->setContentSize({1136, 640});
        under->addChild(layer, 5);
        view = std::make_unique<SeatsView>(layer);
        // Seats round a table: 5 low on the left, 7 upper right of it, 2 level with 5.
        view->seats = {{1, {568, 110}}, {2, {868, 170}}, {5, {268, 170}}, {7, {868, 470}}, {8, {568, 530}}};
    }
    // The settings source captures this and must be replaced before the fixture dies, or a later
    // sound would read a destroyed object. The fixture drops its own references to the layer
    // before the base takes the scene down.
    void TearDown() override {
        view.reset();
        layer.reset();
        setSoundSettingsSource({});
        DZSound::setAudio(nullptr);
        DZSound::reset();
        eng::ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        PopupTest::TearDown();
    }

    // The one sprite on the layer. With no child, several children, or a child that is not a
    // sprite it returns null; the count is only an EXPECT, so callers assert on the pointer before
    // using it.
    eng::Sprite* only() const {
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        return layer->getChildrenCount() == 1 ? dynamic_cast<eng::Sprite*>(layer->getChildren()[0].get()) : nullptr;
    }
    // Counts over all requests since the audio was made or last cleared, so a test that wants a
    // fresh count calls clearRequests first.
    size_t dealSounds() const {
        size_t n = 0;
        for (const auto& p : audio->playedEffects()) n += p == DEAL_SOUND;
        return n;
    }

    std::shared_ptr<eng::SilentAudio> audio;
    SoundSettings sound;
    eng::NodePtr layer;
    std::unique_ptr<SeatsView> view;
};

void expectNear(eng::Vec2 got, eng::Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, EPS) << what;
    EXPECT_NEAR(got.y, want.y, EPS) << what;
}

// ---- flights: where the node is half-way, when it goes, and that the completion runs once then

enum class Flight { deal, fold, kiss, bomb, flower };

// One flight with its expected course. The same case drives direct card flights and thrown props;
// for props the two points become seat positions.
struct FlightCase {
    const char* name;
    Flight kind;
    float seconds;
    eng::Vec2 from, to;
    eng::Vec2 halfWay;   // worked out by hand
    std::string picture;
    size_t sounds;       // deal sounds played at the start
};

// gtest prints the parameter when a case fails; without this operator it would dump the struct's
// bytes.
std::ostream& operator<<(std::ostream& os, const FlightCase& c) { return os << c.name; }

class TableFlightTest : public TableAnimationTest, public ::testing::WithParamInterface<FlightCase> {
protected:
    // Starts the flight and returns the completions counted so far.
    void start(const FlightCase& c) {
        switch (c.kind) {
            case Flight::deal:
                TableAnimation::dealCards(layer.get(), c.seconds, c.from, c.to, [this] { ++done; });
                break;
            case Flight::fold:
                TableAnimation::foldCards(layer.get(), c.seconds, c.from, c.to, [this] { ++done; });
                break;
            case Flight::kiss:
            case Flight::bomb:
            case Flight::flower: {
                // The prop ids behind the three kinds: kiss 1, flower 3, bomb 4. They select the
                // picture that the case expects.
                const int prop = c.kind == Flight::kiss ? 1 : c.kind == Flight::bomb ? 4 : 3;
                // Seats 20 and 21 are not among the fixture's seats, so the flight's ends can be
                // set freely without moving a real seat.
                view->seats[20] = c.from;
                view->seats[21] = c.to;
                // The completion gets the receiving seat and the prop, not the thrower, so both
                // are checked against what was passed in.
                TableAnimation::playItemAnimationFromSelfToOther(*view, 20, 21, prop, [this, prop](int seat, int id) {
                    ++done;
                    EXPECT_EQ(seat, 21);
                    EXPECT_EQ(id, prop);
                });
                break;
            }
        }
    }
    // Raised by the completion of whichever flight start launched; anything but 1 at the end means
    // it was lost or repeated.
    int done = 0;
};

TEST_P(TableFlightTest, FliesFromStartToEndInItsTimeThenGoesAndCompletesOnce) {
    const FlightCase& c = GetParam();
    start(c);
    ASSERT_NE(only(), nullptr);
    EXPECT_EQ(only()->getTextureName(), c.picture);
    expectNear(only()->getPosition(), c.from, "at the start");
    EXPECT_EQ(dealSounds(), c.sounds) << "the sound plays as the flight starts";

    // The samples add up to the flight time. For a 0.2 s deal they fall at 0.1, 0.18 and 0.22 s:
    // half-way, still flying, and gone. The 0.02 s margin on each side leaves room for a frame of
    // 1/60 s.
    advance(c.seconds / 2);
    ASSERT_NE(only(), nullptr);
    expectNear(only()->getPosition(), c.halfWay, "half-way");

    advance(c.seconds / 2 - 0.02);
    ASSERT_NE(only(), nullptr) << "still flying just before its time";
    EXPECT_EQ(done, 0);

    advance(0.04);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "gone at the end";
    EXPECT_EQ(done, 1);
    // A further second gives a completion or sound that was wrongly repeated time to show itself.
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dealSounds(), c.sounds);
}

const std::string CARD = TableAnimation::FLY_CARD_PICTURE;
// Straight flights are half-way at the mean of their ends: the first deal gives ((568 + 268) / 2,
// (420 + 170) / 2) = (418, 295). For the kiss, c2 is (250, 450), so x is (4 * 200 + 3 * 250 + 500)
// / 8 = 256.25 and y is (4 * 200 + 3 * 450 + 500) / 8 = 331.25. Only the deals expect a sound; a
// fold is silent.
INSTANTIATE_TEST_SUITE_P(
    Flights, TableFlightTest,
    ::testing::Values(
        FlightCase{"deal", Flight::deal, 0.2f, {568, 420}, {268, 170}, {418, 295}, CARD, 1},
        FlightCase{"slow_deal", Flight::deal, 1.0f, {568, 420}, {868, 470}, {718, 445}, CARD, 1},
        FlightCase{"fold", Flight::fold, 0.2f, {268, 170}, {568, 420}, {418, 295}, CARD, 0},
        // c2 = (350, 350) + (-100, 100); B(0.5) = (p0 + 3 p0 + 3 c2 + p3) / 8, above the line y = x.
        FlightCase{"kiss_up_right", Flight::kiss, 0.5f, {200, 200}, {500, 500}, {256.25f, 331.25f},
                   "dz/image/dz_animation/dz_flykiss/dz_flykiss.png", 0},
        FlightCase{"bomb_straight", Flight::bomb, 0.5f, {200, 200}, {500, 500}, {350, 350},
                   "dz/image/dz_animation/dz_bomb/dz_bomb.png", 0},
        FlightCase{"flower_straight", Flight::flower, 0.5f, {868, 170}, {268, 170}, {568, 170},
                   "dz/image/dz_animation/dz_flower/dz_flower.png", 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the kiss's curve

struct CurveCase {
    const char* name;
    eng::Vec2 start, end, control2;
};

std::ostream& operator<<(std::ostream& os, const CurveCase& c) { return os << c.name; }

class ItemCurveTest : public ::testing::TestWithParam<CurveCase> {};

// The second control point is the midpoint moved at right angles to the line by a third of its
// length, towards the upper side. From (100, 100) to (400, 400) the midpoint is (250, 250) and the
// shift (-100, 100), giving (150, 350). The first control point stays on the start.
TEST_P(ItemCurveTest, SecondControlPointLiesAThirdOfTheDistanceAboveTheMidpoint) {
    const CurveCase& c = GetParam();
    const eng::BezierConfig curve = TableAnimation::itemCurve(c.start, c.end);
    EXPECT_EQ(curve.controlPoint1, c.start);
    expectNear(curve.controlPoint2, c.control2, "second control point");
    EXPECT_EQ(curve.endPosition, c.end);
}

// Each direction comes with its reverse and both expect the same point, so the bulge must not flip
// when the throw goes the other way. A vertical line has no upper side; there the point lies to
// the right.
INSTANTIATE_TEST_SUITE_P(
    Directions, ItemCurveTest,
    ::testing::Values(CurveCase{"level_right", {0, 0}, {300, 0}, {150, 100}},
                      CurveCase{"level_left", {300, 0}, {0, 0}, {150, 100}},
                      CurveCase{"straight_up", {0, 0}, {0, 300}, {100, 150}},
                      CurveCase{"straight_down", {0, 300}, {0, 0}, {100, 150}},
                      CurveCase{"up_right", {100, 100}, {400, 400}, {150, 350}},
                      CurveCase{"down_left", {400, 400}, {100, 100}, {150, 350}},
                      CurveCase{"down_right", {100, 400}, {400, 100}, {350, 350}},
                      CurveCase{"up_left", {400, 100}, {100, 400}, {350, 350}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TableAnimationTest, KissBetweenSeatsCurvesAboveTheLineAndTheBombDoesNot) {
    struct Throw {
        int prop;
        int to;
        bool above;
    };
    // Seat 7 is up a slope from seat 5 and seat 2 is level with it. Both lie to the right, which
    // is what makes a positive cross product mean above.
    for (const Throw& t : {Throw{1, 7, true}, Throw{4, 7, false}, Throw{1, 2, true}, Throw{4, 2, false}}) {
        TableAnimation::playItemAnimationFromSelfToOther(*view, 5, t.to, t.prop);
        advance(0.25);
        ASSERT_NE(only(), nullptr);
        const eng::Vec2 a = view->seats[5], b = view->seats[t.to], p = only()->getPosition();
        // Above the line through a and b: the cross product of (b - a) and (p - a) is positive.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Divided by the line's length, the cross product is the distance from the line in design
        // units. Half-way the kiss is 3/8 of the control point's offset away, that is length / 8:
        // 75 units for the 600 between seats 5 and 2, well over the limit of 20.
        if (t.above)
            EXPECT_GT(cross / (b - a).length(), 20) << "prop " << t.prop << " to seat " << t.to;
        else
            EXPECT_NEAR(cross / (b - a).length(), 0, EPS) << "prop " << t.prop << " to seat " << t.to;
        // Brings the throw to 0.55 s, past its 0.5 s, so the layer is empty again before the next
        // one; only() needs a single child.
        advance(0.3);
        EXPECT_EQ(layer->getChildrenCount(), 0u);
    }
}

TEST_F(TableAnimationTest, FourPlayersDealtStartEightFlightsTogetherEachWithTheSound) {
    const eng::Vec2 dealer{568, 420};
    std::vector<eng::Vec2> holes;
    // Two cards for each of four seats, 14 units to either side of the seat's centre, make the
    // eight targets.
    for (int seat : {1, 2, 5, 7})
        for (float dx : {-14.f, 14.f}) holes.push_back(view->seats[seat] + eng::Vec2{dx, 0});
    int arrived = 0;
    for (eng::Vec2 to : holes) TableAnimation::dealCards(layer.get(), 0.2f, dealer, to, [&] { ++arrived; });
    ASSERT_EQ(layer->getChildrenCount(), holes.size());
    for (const auto& c : layer->getChildren()) expectNear(c->getPosition(), dealer, "all start at the dealer");
    EXPECT_EQ(dealSounds(), holes.size());

    // 0.18 s is just short of the 0.2 s flight and the next step reaches 0.22 s. All eight must
    // land between the two samples, so a delay from card to card would fail here.
    advance(0.18);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(layer->getChildrenCount(), holes.size());
    advance(0.04);
    EXPECT_EQ(arrived, 8) << "all land together";
    EXPECT_EQ(layer->getChildrenCount(), 0u);

    // Effects switched off: the cards still fly, silently.
    sound.musiceffect = 1;
    // Forgets the eight sounds already counted, so that zero below speaks for the silent deal
    // alone. That deal also passes no completion, which must be allowed.
    audio->clearRequests();
    TableAnimation::dealCards(layer.get(), 0.2f, dealer, holes[0]);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(dealSounds(), 0u);
}

// ---- the card flip

eng::Node* childShowing(eng::Node& parent, const std::string& picture) {
    // Looks at direct children only and returns the first match, or null. A face's root is not
    // found this way by its back picture, so null after the first turn means that the back has
    // left.
    for (const auto& c : parent.getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->getTextureName() == picture) return s;
    return nullptr;
}

// Two seconds are far more than two turns of 0.15 s, so a back that is still there at full width
// was never going to turn. The caller's completion does not run for a face-down card; code that
// waits for it would wait for ever.
TEST_F(TableAnimationTest, FaceDownFlipLeavesTheBackAndNeverCompletes) {
    int done = 0;
    TableAnimation::flipCard(layer.get(), {300, 200}, {0, 0}, TableAnimation::FACE_DOWN_CODE, 0.8f, 0.15f,
                             eng::CallFunc::create([&] { ++done; }));
    advance(2);
    eng::Sprite* back = only();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTextureName(), DZCard::PAI_BACK);
    // Centred on the corner plus half its unscaled 70 x 94.
    expectNear(back->getPosition(), {335, 247}, "back");
    EXPECT_FLOAT_EQ(back->getScaleX(), 0.8f) << "never turned";
    EXPECT_EQ(done, 0);
}

// The seconds are those of one turn. A whole flip is two turns, the back going and the face
// coming, so it lasts twice as long.
struct FlipCase {
    const char* name;
    float seconds;
    float scale;
    float angle;
};

std::ostream& operator<<(std::ostream& os, const FlipCase& c) { return os << c.name; }

class TableFlipTest : public TableAnimationTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(TableFlipTest, BackTurnsAwayThenTheFaceTurnsInThenItCompletesOnce) {
    const FlipCase& c = GetParam();
    const int code = DZCard::heartK;
    int done = 0;
    TableAnimation::flipCard(layer.get(), {400, 200}, {c.angle, c.angle}, code, c.scale, c.seconds,
                             eng::CallFunc::create([&] { ++done; }));
    ASSERT_EQ(layer->getChildrenCount(), 2u) << "the back and the hidden face";
    eng::Node* back = childShowing(*layer, DZCard::PAI_BACK);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getScaleY(), c.scale);
    EXPECT_FLOAT_EQ(back->getRotation(), c.angle);
    // The test does not depend on which of the two children was added first: whichever is not the
    // back must be the face.
    eng::Node* faceRoot = layer->getChildren()[0].get() == back ? layer->getChildren()[1].get()
                                                               : layer->getChildren()[0].get();
    EXPECT_FALSE(faceRoot->isVisible());
    expectNear(faceRoot->getPosition(), {400, 200}, "face at the corner");
    EXPECT_FLOAT_EQ(faceRoot->getScale(), c.scale);
    EXPECT_FLOAT_EQ(faceRoot->getRotation(), c.angle);
    // Wraps the existing face node so that its number and background can be read once it is shown.
    // The back is held by a raw pointer and is not touched after the first turn, when the layer
    // lets go of it.
    auto face = DZPai::create(*faceRoot);

    // Half of a quarter turn is 45 degrees, and the width follows the cosine: at scale 0.6 the
    // back is about 0.42 wide. The height is not part of the turn.
    advance(c.seconds / 2);
    EXPECT_NEAR(back->getScaleX(), c.scale * std::cos(45 * M_PI / 180), 0.05) << "half turned away";
    EXPECT_FALSE(faceRoot->isVisible());

    advance(c.seconds / 2 + 0.01);
    EXPECT_EQ(childShowing(*layer, DZCard::PAI_BACK), nullptr) << "the back went";
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_TRUE(faceRoot->isVisible());
    EXPECT_EQ(face->number()->getTextureName(), DZCard::pictures(code)->number);
    EXPECT_LT(std::fabs(face->bg()->getScaleX()), 0.2f) << "the face starts edge-on";

    advance(c.seconds / 2);
    // No c.scale here, unlike for the back: the face's size sits on its root, while the turn is
    // done on the background inside it.
    EXPECT_NEAR(face->bg()->getScaleX(), std::cos(45 * M_PI / 180), 0.05) << "half turned in";
    EXPECT_EQ(done, 0);

    // The time is now 0.02 s short of both turns and the next step goes 0.02 s past them; with
    // turns of 0.15 s that is 0.28 s and 0.32 s.
    advance(c.seconds / 2 - 0.03);
    EXPECT_EQ(done, 0) << "not before both turns";
    advance(0.04);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the temporary face went too";
    advance(1);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Flips, TableFlipTest,
                         ::testing::Values(FlipCase{"own_cards", 0.15f, 1.f, 0}, FlipCase{"showdown", 0.3f, 0.6f, 0},
                                           FlipCase{"tilted", 0.3f, 0.8f, -12}),
                         [](const auto& p) { return std::string(p.param.name); });

// The table's side of a card widget's animated turn: the widget ends up showing the code, once.
struct TurnCase {
    const char* name;
    // With no duration the widget picks its own; the 0.3 s total then stands for two turns of 0.15
    // s. A given 0.3 s is again one turn, so the total is 0.6 s.
    std::optional<float> duration;
    float total;  // both turns
};

std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.name; }

class TableTurnTest : public TableAnimationTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TableTurnTest, CardWidgetTurnsThroughTheTablesFlip) {
    const TurnCase& c = GetParam();
    // Plays the table's part: the widget only posts an event with its flip data, and this listener
    // runs the animation on the layer. The any_cast throws if the event carries another type, so
    // the sender must put in a DZPaiFlipData itself.
    eng::Director::getInstance().getEventDispatcher().addCustomListener(
        EVENT_PLAY_FLIP_CARD_ANIMATION.name,
        [this](eng::EventCustom& e) { TableAnimation::playFlipCardAnimation(layer.get(), std::any_cast<DZPaiFlipData>(e.data)); },
        under.get());
    auto card = DZPai::create();
    card->root()->setPosition({500, 300});
    card->root()->setScale(0.9f);
    // Starts hidden and has to stay so during the flip, since the back and face on the layer are
    // drawn in its place. The widget appears only when the temporary face is done.
    card->setVisible(false);
    under->addChild(card->root(), 2);
    int done = 0;
    card->turnToValue(DZCard::club8, true, c.duration, [&] { ++done; });
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    // The corner (500, 300) plus half of 70 x 94 is (535, 347). The widget's scale of 0.9 does not
    // shift this centre.
    expectNear(childShowing(*layer, DZCard::PAI_BACK)->getPosition(), {535, 347}, "over the card");

    advance(c.total - 0.03);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(done, 0);
    advance(0.05);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->realValue(), DZCard::club8);
    EXPECT_EQ(done, 1);
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Durations, TableTurnTest,
                         ::testing::Values(TurnCase{"default", std::nullopt, 0.3f}, TurnCase{"given", 0.3f, 0.6f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- removed mid-flight

struct CutCase {
    const char* name;
    int kind;     // 0 deal, 1 fold, 2 flip, 3 kiss
    float after;  // seconds into the animation
    bool wholeLayer;  // the layer leaves the scene, or only its children go
};

std::ostream& operator<<(std::ostream& os, const CutCase& c) { return os << c.name; }

class TableCutTest : public TableAnimationTest, public ::testing::WithParamInterface<CutCase> {};

// An interrupted animation must neither complete nor go on moving, whether its nodes are removed
// or the whole layer leaves the scene while still owning them.
TEST_P(TableCutTest, ClearingTheLayerMidAnimationStopsItHarmlessly) {
    const CutCase& c = GetParam();
    int done = 0;
    switch (c.kind) {
        case 0: TableAnimation::dealCards(layer.get(), 0.2f, {568, 420}, {268, 170}, [&] { ++done; }); break;
        case 1: TableAnimation::foldCards(layer.get(), 0.2f, {268, 170}, {568, 420}, [&] { ++done; }); break;
        case 2:
            TableAnimation::flipCard(layer.get(), {400, 200}, {0, 0}, DZCard::spadeA, 1, 0.15f,
                                     eng::CallFunc::create([&] { ++done; }));
            break;
        default:
            TableAnimation::playItemAnimationFromSelfToOther(*view, 5, 7, 1, [&](int, int) { ++done; });
    }
    advance(c.after);
    std::vector<eng::Vec2> left;
    if (c.wholeLayer) {
        // The fixture still holds the layer, so it survives removal together with its children.
        // Their positions are noted now and compared after another second.
        layer->removeFromParent();
        for (const auto& n : layer->getChildren()) left.push_back(n->getPosition());
    } else {
        // Here left stays empty, so the checks below only ask that nothing has put a node back on
        // the layer.
        layer->removeAllChildren();
    }
    advance(1);
    EXPECT_EQ(done, 0);
    // A layer taken off the scene keeps its children, stopped where they were.
    ASSERT_EQ(layer->getChildrenCount(), left.size());
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(layer->getChildren()[i]->getPosition(), left[i]);
}

// With turns of 0.15 s, 0.07 s falls in the first turn and 0.22 s is 0.07 s into the second, where
// the face is showing. The kiss is cut at half of its 0.5 s.
INSTANTIATE_TEST_SUITE_P(Cuts, TableCutTest,
                         ::testing::Values(CutCase{"deal", 0, 0.1f, false}, CutCase{"fold_layer_gone", 1, 0.1f, true},
                                           CutCase{"flip_first_turn", 2, 0.07f, false},
                                           CutCase{"flip_second_turn", 2, 0.22f, false},
                                           CutCase{"flip_layer_gone", 2, 0.22f, true},
                                           CutCase{"kiss", 3, 0.25f, false},
                                           CutCase{"kiss_layer_gone", 3, 0.25f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- what a server may send that names nothing

TEST_F(TableAnimationTest, UnknownPropOrUndrawnSeatFliesNothing) {
    struct Bad {
        int from, to, prop;
    };
    int done = 0;
    // The first three props lie outside 1 to 5. The others name a seat missing from the map: 9 as
    // the target, -1 as the thrower, and 3 as both.
    for (const Bad& b : {Bad{5, 7, 0}, Bad{5, 7, 6}, Bad{5, 7, -1}, Bad{5, 9, 1}, Bad{-1, 7, 4}, Bad{3, 3, 2}}) {
        TableAnimation::playItemAnimationFromSelfToOther(*view, b.from, b.to, b.prop, [&](int, int) { ++done; });
        EXPECT_EQ(layer->getChildrenCount(), 0u) << b.from << " -> " << b.to << " prop " << b.prop;
    }
    advance(1);
    EXPECT_EQ(done, 0);
    // Code 77 has no face, so the flip ends like a face-down card: the back stays and the
    // completion does not run.
    TableAnimation::flipCard(layer.get(), {100, 100}, {0, 0}, 77, 1, 0.15f, eng::CallFunc::create([&] { ++done; }));
    advance(1);
    EXPECT_EQ(layer->getChildrenCount(), 1u) << "a code without a face shows only the back";
    EXPECT_EQ(done, 0);
}

// Ties the ids to their art by order, from 1 for flykiss to 5 for chicken. The name appears twice
// in a path, as the folder and as the file.
TEST(TableAnimationPictures, EveryPropHasItsPicture) {
    const std::vector<std::string> names = {"flykiss", "cheers", "flower", "bomb", "chicken"};
    for (int id = 1; id <= 5; ++id) {
        const std::string& n = names[static_cast<size_t>(id - 1)];
        EXPECT_EQ(TableAnimation::itemPicture(id), "dz/image/dz_animation/dz_" + n + "/dz_" + n + ".png");
    }
}

// ---- how it looks mid-flight

TEST_F(TableAnimationTest, ShotOfDealingFoldingFlippingAndThrowingMidFlight) {
    auto table = eng::Sprite::create("dz/image/dz_desk/desk_bg.png");
    table->setPosition({568, 320});
    under->addChild(table, 1);
    for (const auto& [seat, pos] : view->seats) {
        auto name = eng::Label::create("座位 " + std::to_string(seat), 18);
        name->setAnchorPoint({0.5f, 0.5f});
        name->setPosition(pos + eng::Vec2{0, -40});
        under->addChild(name, 2);
    }
    for (int prop = 1; prop <= 5; ++prop) {
        auto p = eng::Sprite::create(TableAnimation::itemPicture(prop));
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->getContentSize().width, 0) << "prop " << prop << " has its art";
    }
    const eng::Vec2 dealer{568, 420};
    for (int seat : {1, 2, 7})
        for (float dx : {-14.f, 14.f}) TableAnimation::dealCards(layer.get(), 0.6f, dealer, view->seats[seat] + eng::Vec2{dx, 0});
    TableAnimation::foldCards(layer.get(), 0.6f, view->seats[8], dealer);
    // Public cards: one face half turned in, one back nearly edge-on, one left face down.
    TableAnimation::flipCard(layer.get(), {420, 250}, {0, 0}, DZCard::spadeA, 1, 0.3f);
    TableAnimation::flipCard(layer.get(), {530, 250}, {0, 0}, DZCard::heartQ, 1, 0.5f);
    TableAnimation::flipCard(layer.get(), {640, 250}, {0, 0}, TableAnimation::FACE_DOWN_CODE, 1, 0.3f);
    // The shot is taken at 0.2 + 0.25 = 0.45 s. The dealt cards are then three quarters through
    // their 0.6 s, the ace is half-way into its second turn of 0.3 s, and the queen is at 0.9 of a
    // first turn of 0.5 s, about 81 degrees and nearly edge-on.
    advance(0.2);
    // These seats are added after the labels were drawn, so they only serve as ends for the throws
    // and carry no caption.
    view->seats[3] = {268, 470};
    view->seats[4] = {1000, 320};
    view->seats[6] = {136, 320};
    // Each of the five props is thrown once, and all are caught half-way, 0.25 s into their
    // flight.
    TableAnimation::playItemAnimationFromSelfToOther(*view, 5, 7, 1);
    TableAnimation::playItemAnimationFromSelfToOther(*view, 8, 2, 4);
    TableAnimation::playItemAnimationFromSelfToOther(*view, 3, 4, 2);
    TableAnimation::playItemAnimationFromSelfToOther(*view, 6, 1, 3);
    TableAnimation::playItemAnimationFromSelfToOther(*view, 2, 5, 5);
    advance(0.25);
    if (auto path = test::shotPath("felt-table-animations.png"); !path.empty()) saveShot(path);
    // The longest animation is the queen's flip of 1 s in all; at 1.45 s everything that ends has
    // ended.
    advance(1);
    EXPECT_EQ(layer->getChildrenCount(), 1u) << "only the face-down back stays";
}

}  // namespace
}  // namespace felt
