#pragma once
// The table's short flights and flips: a card dealt from the dealer to a seat, a folded card flying
// back, a card turning over, and a prop thrown from one seat to another. It keeps no state: every
// operation draws on the parent node it is given, and the nodes it adds go with that parent, so a
// table that clears its animation layer mid-flight stops the flights and their completions with it.
// Positions are world positions on a parent that fills the screen.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/games/dz/common/DZPai.h"
#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace felt {

// What a prop flight needs of the table view: the node the props fly over and the world centre of
// a drawn seat's player button (none for a seat the view does not draw).
class TableAnimationView {
public:
    virtual ~TableAnimationView() = default;
    virtual eng::Node* getRootNode() = 0;
    virtual std::optional<eng::Vec2> getPlayerPos(int seat) = 0;
};

class TableAnimation {
public:
    static constexpr const char* FLY_CARD_PICTURE = "dz/image/dz_desk/desk_xpai.png";
    static constexpr int FACE_DOWN_CODE = 54;
    // Both %s are the prop's name.
    static constexpr const char* ITEM_PIC_RESOURCE_FILENAME = "dz/image/dz_animation/dz_%s/dz_%s.png";
    // The prop that flies on a curve: the kiss. Every other prop, the bomb included, flies straight.
    static constexpr int BOMB_TAG_ID = 1;
    static constexpr float ITEM_FLIGHT_SECONDS = 0.5f;
    // What the table scene uses when the flip's asker gives none.
    static constexpr float DEFAULT_FLIP_SECONDS = 0.15f;
    // The callers' timings: dealing and folding at the table, own cards, showdown and public cards.
    static constexpr float DEAL_SECONDS = 0.2f;
    static constexpr float FOLD_SECONDS = 0.2f;
    static constexpr float OWN_CARD_FLIP_SECONDS = 0.15f;
    static constexpr float SHOWDOWN_FLIP_SECONDS = 0.3f;
    static constexpr float PUBLIC_CARD_FLIP_SECONDS = 0.3f;
    // Prop names by prop id 1-5.
    static constexpr std::array<const char*, 5> ITEM_NAMES = {"flykiss", "cheers", "flower", "bomb", "chicken"};

    using Completion = std::function<void()>;
    using ItemCompletion = std::function<void(int toSeat, int propId)>;

    // One dealt card: flies straight from `from` to `to` with the deal sound, then goes; the
    // completion runs after it went.
    static void dealCards(eng::Node* parent, float seconds, eng::Vec2 from, eng::Vec2 to, Completion completion = {});
    // One folded card: the same flight, silent.
    static void foldCards(eng::Node* parent, float seconds, eng::Vec2 from, eng::Vec2 to, Completion completion = {});

    // One card turning over at `position` (the world position of the card's lower-left corner): its
    // back turns away in `seconds`, then the face of `code` turns in in as long, then the completion
    // runs. The face-down code leaves only the back, which stays until the parent is cleared, and
    // never completes. `skew` is the card's two rotation angles.
    static void flipCard(eng::Node* parent, eng::Vec2 position, eng::Vec2 skew, int code, float scale, float seconds,
                         eng::FiniteTimeActionPtr completion = nullptr);
    // The table scene's side of a card widget's animated turn, with the defaults for what it left out.
    static void playFlipCardAnimation(eng::Node* parent, const DZPaiFlipData& flip);

    // One prop flying from one drawn seat to another over the view's root node; the completion gets
    // (to seat, prop id). A seat the view does not draw or a prop id outside 1-5 is logged and nothing
    // flies.
    static void playItemAnimationFromSelfToOther(TableAnimationView& view, int fromSeat, int toSeat, int propId,
                                                 ItemCompletion completion = {});

    // The prop's picture; empty for an unknown prop id.
    static std::string itemPicture(int propId);
    // The kiss's curve from start to end: its first control point is the start, its second lies a
    // third of the distance square to the line from the midpoint, on its upper side.
    static eng::BezierConfig itemCurve(eng::Vec2 start, eng::Vec2 end);
};

}  // namespace felt
