/*
 * Creates short-lived sprites and gives them action sequences that move or turn them, take them
 * away and then run the caller's completion, if there is one. World positions are converted into
 * the parent's space first, since the actions move children of that parent. Dealing and folding
 * share one flight; a flip chains two sequences, the face's being started from inside the back's;
 * a prop flight checks its picture and both seats before it adds anything.
 */
#include "app/games/dz/table/TableAnimation.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/games/dz/common/DZCard.h"
#include "app/games/dz/common/DZSound.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/SpriteFrameCache.h"

namespace felt {

namespace {

// Prop ids start here, so the index into ITEM_NAMES is the id minus this.
constexpr int FIRST_ITEM_ID = 1;

// Needs a non-null parent; dealCards and foldCards check that. The removal step stands before the
// completion, so the completion finds the card already gone from the parent.
void flyCard(eng::Node* parent, float seconds, eng::Vec2 from, eng::Vec2 to, TableAnimation::Completion completion) {
    auto card = eng::Sprite::create(TableAnimation::FLY_CARD_PICTURE);
    card->setPosition(parent->convertToNodeSpace(from));
    parent->addChild(card);
    std::vector<eng::FiniteTimeActionPtr> steps{eng::MoveTo::create(seconds, parent->convertToNodeSpace(to)),
                                                eng::RemoveSelf::create()};
    // An empty function is left out of the sequence, since calling it would throw.
    if (completion) steps.push_back(eng::CallFunc::create(std::move(completion)));
    card->runAction(eng::Sequence::create(std::move(steps)));
}

// Our nodes turn as a whole; the card widget reports its rotation as both angles.
void turnLike(eng::Node& node, eng::Vec2 skew) {
    // The first angle turns the whole node and the skew adds what the second differs by: angles 10
    // and 14 give rotation 10 and skew 4. Equal angles need no skew.
    node.setRotation(skew.x);
    if (skew.y != skew.x) node.setSkewY(skew.y - skew.x);
}

}  // namespace

void TableAnimation::dealCards(eng::Node* parent, float seconds, eng::Vec2 from, eng::Vec2 to, Completion completion) {
    // Checked before the sound, so a missing parent is silent too.
    if (!parent) return;
    DZSound::playEffect(DZSound::effectFile("DEALCARD"));
    flyCard(parent, seconds, from, to, std::move(completion));
}

void TableAnimation::foldCards(eng::Node* parent, float seconds, eng::Vec2 from, eng::Vec2 to, Completion completion) {
    if (!parent) return;
    flyCard(parent, seconds, from, to, std::move(completion));
}

void TableAnimation::flipCard(eng::Node* parent, eng::Vec2 position, eng::Vec2 skew, int code, float scale,
                              float seconds, eng::FiniteTimeActionPtr completion) {
    if (!parent) return;
    auto& sheets = eng::ui::SpriteFrameCache::getInstance();
    // The card sheet is loaded on first use; later flips find it in the cache.
    if (!sheets.isSheetLoaded(DZCard::PAI_PLIST)) sheets.addSpriteFramesWithFile(DZCard::PAI_PLIST);
    auto back = eng::ui::SpriteFrameCache::createSprite(DZCard::PAI_BACK);
    if (!back) return;  // the sheet is broken; already logged
    const eng::Vec2 at = parent->convertToNodeSpace(position);
    const eng::Size size = back->getContentSize();
    back->setScale(scale);
    // The given point is the card's corner but the sprite is placed by its centre, hence the half
    // size added.
    back->setPosition(at + eng::Vec2{size.width / 2, size.height / 2});
    turnLike(*back, skew);
    parent->addChild(back);
    // This return and the next come after addChild and before any action is started, so the back
    // stays in place and the completion is dropped.
    if (code == FACE_DOWN_CODE) return;
    if (!DZCard::isFace(code)) {
        // Without a face the temporary card would show its layout's ace; leave the back instead.
        eng::log::warn("TableAnimation:flipCard: code {} has no face; only the back is shown", code);
        return;
    }

    auto face = DZPai::create();
    face->setData(code);
    face->root()->setScale(scale);
    face->root()->setPosition(at);
    turnLike(*face->root(), skew);
    // Added hidden, so it doesn't show beside the back during the first half of the turn.
    face->setVisible(false);
    parent->addChild(face->root());

    // The face keeps itself alive through the back's action until it is shown; from then on its
    // parent holds it, and clearing the parent stops its turn and the completion with it.
    back->runAction(eng::Sequence::create(
        eng::OrbitTurn::create(seconds, 0, -90),
        eng::CallFunc::create([face, seconds, completion = std::move(completion)] {
            face->setVisible(true);
            // The turn runs on the face's background where it has one, otherwise on its root. That
            // is why the later step removes the root by name: a RemoveSelf here could take away
            // just the inner node.
            eng::Node* turning = face->bg() ? face->bg() : face->root().get();
            std::vector<eng::FiniteTimeActionPtr> steps{
                eng::OrbitTurn::create(seconds, 90, -90),
                eng::CallFunc::create([root = std::weak_ptr<eng::Node>(face->root())] {
                    if (auto r = root.lock()) r->removeFromParent();
                })};
            if (completion) steps.push_back(completion);
            turning->runAction(eng::Sequence::create(std::move(steps)));
        }),
        eng::RemoveSelf::create()));
}

void TableAnimation::playFlipCardAnimation(eng::Node* parent, const DZPaiFlipData& flip) {
    // A flip without a duration takes 0.15 seconds for each half.
    flipCard(parent, flip.pos, flip.rotation, flip.cardValue, flip.scale, flip.duration.value_or(DEFAULT_FLIP_SECONDS),
             flip.callback);
}

std::string TableAnimation::itemPicture(int propId) {
    // Ids 1 to 5 pass. Id 4 reads index 3 and gives "dz/image/dz_animation/dz_bomb/dz_bomb.png";
    // others give an empty string, which the flight takes as unknown.
    if (propId < FIRST_ITEM_ID || propId >= FIRST_ITEM_ID + static_cast<int>(ITEM_NAMES.size())) return {};
    const std::string name = ITEM_NAMES[static_cast<size_t>(propId - FIRST_ITEM_ID)];
    return "dz/image/dz_animation/dz_" + name + "/dz_" + name + ".png";
}

// From (0, 0) to (300, 150) the midpoint is (150, 75) and the offset (-50, 100), so the second
// control point is (100, 175). The sign of offsetX keeps the offset square to the line, and
// offsetY is never negative, so the curve doesn't bow downward. On a vertical line offsetY is 0
// and the curve bows to the right.
eng::BezierConfig TableAnimation::itemCurve(eng::Vec2 start, eng::Vec2 end) {
    const eng::Vec2 d = end - start;
    const eng::Vec2 mid = start + d * 0.5f;
    const bool sameSign = (d.x > 0 && d.y > 0) || (d.x < 0 && d.y < 0);
    const float offsetX = (sameSign ? -1.f : 1.f) * std::fabs(d.y) / 3;
    const float offsetY = std::fabs(d.x) / 3;
    return {start, mid + eng::Vec2{offsetX, offsetY}, end};
}

void TableAnimation::playItemAnimationFromSelfToOther(TableAnimationView& view, int fromSeat, int toSeat, int propId,
                                                      ItemCompletion completion) {
    const std::string picture = itemPicture(propId);
    if (picture.empty()) {
        eng::log::warn("TableAnimation:playItemAnimationFromSelfToOther: unknown prop {}; nothing flies", propId);
        return;
    }
    const auto from = view.getPlayerPos(fromSeat);
    const auto to = view.getPlayerPos(toSeat);
    eng::Node* root = view.getRootNode();
    // Both positions are optional and are dereferenced below, so this check has to come first.
    if (!from || !to || !root) {
        eng::log::warn("TableAnimation:playItemAnimationFromSelfToOther: seat {} or {} is not drawn; nothing flies",
                       fromSeat, toSeat);
        return;
    }
    const eng::Vec2 start = root->convertToNodeSpace(*from);
    const eng::Vec2 end = root->convertToNodeSpace(*to);
    auto item = eng::Sprite::create(picture);
    item->setPosition(start);
    root->addChild(item);
    eng::FiniteTimeActionPtr flight;
    // The curve is built from points already in the root's space, the same space the sprite moves
    // in.
    if (propId == BOMB_TAG_ID)
        flight = eng::BezierTo::create(ITEM_FLIGHT_SECONDS, itemCurve(start, end));
    else
        flight = eng::MoveTo::create(ITEM_FLIGHT_SECONDS, end);
    std::vector<eng::FiniteTimeActionPtr> steps{flight, eng::RemoveSelf::create()};
    // CallFunc passes no arguments, so the seat and prop id are captured by value and handed on
    // when the flight ends.
    if (completion)
        steps.push_back(eng::CallFunc::create([completion = std::move(completion), toSeat, propId] {
            completion(toSeat, propId);
        }));
    item->runAction(eng::Sequence::create(std::move(steps)));
}

}  // namespace felt
