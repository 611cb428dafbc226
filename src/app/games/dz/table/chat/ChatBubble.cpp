/*
 * Builds the short-lived pop-ups over the table's seats: a text bubble for one's own or another
 * player's message, an animated face, a voice marker, and the tip shown while recording. A factory
 * makes an empty node that remembers its parent; one of the show methods then attaches it and
 * fills it. Attaching replaces whatever the parent already holds under the same tag, and seat
 * pop-ups use the seat number as tag, so a seat shows one at a time. Seat pop-ups remove
 * themselves by a timed action, while the recording tip stays until it is removed or replaced.
 */
#include "app/games/dz/table/chat/ChatBubble.h"

#include <algorithm>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFrameCache.h"

namespace felt {

namespace {

constexpr eng::Size OWN_SIZE{260, 63};
constexpr eng::Size OTHER_HOLDER{260, 73};
constexpr eng::Size OTHER_SIZE{220, 73};
constexpr eng::Color4B OTHER_TEXT{119, 91, 70, 255};
constexpr eng::Color4B OWN_TEXT{244, 239, 227, 255};
constexpr float FONT_SIZE = 20;

// Seats count from 1, and the number doubles as the child tag under the parent.
bool validSeat(int seat) { return seat >= 1 && seat <= 9; }

// The centre rectangle is measured in the source picture and marks the part that stretches; the
// borders around it keep their shape at the requested size.
eng::ui::Scale9SpritePtr bubbleImage(const char* image, eng::Rect centre, eng::Size size) {
    auto b = eng::ui::Scale9Sprite::create(image);
    b->setCapInsets(eng::ui::CapInsets::fromCenterRect(centre, b->getOriginalSize()));
    b->setContentSize(size);
    return b;
}

}  // namespace

std::string ChatBubble::faceFrame(int64_t faceID, int frame) {
    return "dz/image/dz_common/bq/bq_" + std::to_string(faceID) + "_" + std::to_string(frame) + ".png";
}

// Text that fits gets the fixed time. Longer text gets the starting delay plus the time to scroll
// all but SCROLL_KEEP of its width, the same sum that moveLabel spends on the bubble.
float ChatBubble::textSeconds(float textWidth, float viewWidth) {
    if (textWidth <= viewWidth) return SHOW_SECONDS;
    return SCROLL_DELAY + std::max(0.0f, textWidth - SCROLL_KEEP) / SCROLL_SPEED;
}

// Works in screen coordinates and reports the side through mirrored. For seat 2 at x = 800 the
// holder starts at 800 - 40 - 260 = 500; at x = 200 it would start at -100 and is moved to 0.
eng::Vec2 ChatBubble::otherHolderPosition(eng::Vec2 pos, int seat, bool& mirrored) {
    // Seats 1-4 sit on the right of the table: the bubble goes to the left of the head, its tail
    // pointing right at it; seats 6-9 get it on the right. Kept on the screen.
    mirrored = seat >= 1 && seat <= 4;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Vec2 at{mirrored ? pos.x - 40 - OTHER_HOLDER.width : pos.x + 40, pos.y - 10};
    // The inner max keeps the upper bound from falling below 0 on a window smaller than the
    // holder, since std::clamp needs ordered bounds.
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, win.width - OTHER_HOLDER.width));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, win.height - OTHER_HOLDER.height));
    return at;
}

std::string ChatBubble::bubbleText(const std::string& text) {
    // Cutting is done on code points, not bytes, so a multi-byte character is never split. The
    // ellipsis comes on top of the limit, giving at most MAX_CHARS + 1 characters.
    std::u32string chars = eng::decodeUtf8(text);
    for (char32_t& c : chars)
        if (c == U'\n' || c == U'\r') c = U' ';
    if (chars.size() > MAX_CHARS) {
        chars.resize(MAX_CHARS);
        chars.push_back(U'\u2026');
    }
    return eng::encodeUtf8(chars);
}

std::shared_ptr<ChatBubble> ChatBubble::create(eng::Node* parent) {
    auto b = std::make_shared<ChatBubble>();
    // A plain pointer: the bubble doesn't keep its parent alive, so the parent must outlive the
    // show call that follows.
    b->parent_ = parent;
    return b;
}

// Needs the bubble to be owned by a shared_ptr, as create() makes it, because it hands itself to
// the parent. The bubble gets no position of its own, which is why the show methods place their
// content in the parent's coordinates.
void ChatBubble::place(int tag) {
    if (!parent_) return;
    parent_->removeChildByTag(tag);
    parent_->addChild(shared_from_this(), Z_ORDER, tag);
}

// Adds one line of text clipped to the view, and also starts the action that ends the whole
// bubble: a scroll if the text is too wide, a fixed wait if not. The inset applies just to
// scrolling text; text that fits is centred.
void ChatBubble::addScrollingText(eng::Node& bubble, const std::string& text, eng::Vec2 at, eng::Size view,
                                  float inset, eng::Color4B colour) {
    auto area = eng::ui::ScrollView::create();
    area->setDirection(eng::ui::ScrollDirection::HORIZONTAL);
    area->setBounceEnabled(false);
    area->setScrollBarEnabled(false);
    area->setTouchEnabled(false);
    area->setContentSize(view);
    area->setPosition(at);
    auto label = eng::Label::create(bubbleText(text), FONT_SIZE);
    label->setTextColor(colour);
    const float w = label->getContentSize().width;
    // With a view of 240 and an inset of 10, a label 300 wide gives an inner width of 310, while
    // one 100 wide keeps 240.
    area->setInnerContainerSize({std::max(view.width, w + inset), view.height});
    if (w > view.width) {
        label->setAnchorPoint({0, 0.5f});
        label->setPosition({inset, view.height / 2});
    } else {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition({view.width / 2, view.height / 2});
    }
    // Kept for moveLabel, which must find it set before it is called below.
    text_ = label.get();
    area->getInnerContainer()->addChild(label);
    bubble.addChild(area);
    if (w > view.width)
        moveLabel(w - SCROLL_KEEP);
    else
        removeLabelByTime(SHOW_SECONDS);
}

void ChatBubble::initContent(eng::Vec2 pos, const std::string& text, int seat) {
    if (!validSeat(seat) || !parent_) return;
    place(seat);
    auto bubble = bubbleImage(OWN_BUBBLE, {20, 21, 20, 21}, OWN_SIZE);
    bubble->setAnchorPoint({0.5f, 0.5f});
    // The bubble's centre goes 63 * 1.6 = 100.8 above the given screen point.
    bubble->setPosition(parent_->convertToNodeSpace({pos.x, pos.y + OWN_SIZE.height * 1.6f}));
    auto tail = eng::Sprite::create(OWN_TAIL);
    tail->setPosition({OWN_SIZE.width / 2, -0.2f * tail->getContentSize().height});
    bubble->addChild(tail);
    addScrollingText(*bubble, text, {10, 2}, {240, 59}, 10, OWN_TEXT);
    addChild(bubble);
}

void ChatBubble::initOtherContent(eng::Vec2 pos, const std::string& text, int seat) {
    if (!validSeat(seat) || !parent_) return;
    place(seat);
    bool mirrored = false;
    auto holder = eng::Node::create();
    holder->setContentSize(OTHER_HOLDER);
    // This call also sets mirrored, so it has to come before the flip and the text offset below.
    holder->setPosition(parent_->convertToNodeSpace(otherHolderPosition(pos, seat, mirrored)));
    auto bubble = bubbleImage(OTHER_BUBBLE, {47, 41, 13, 5}, OTHER_SIZE);
    bubble->setAnchorPoint({0.5f, 0.5f});
    bubble->setPosition({OTHER_HOLDER.width / 2, OTHER_HOLDER.height / 2});
    if (mirrored) bubble->setScaleX(-1);
    holder->addChild(bubble);
    // The text goes on the holder, so a mirrored bubble does not mirror it.
    auto textBox = eng::Node::create();
    textBox->setContentSize(OTHER_SIZE);
    textBox->setAnchorPoint({0.5f, 0.5f});
    textBox->setPosition({OTHER_HOLDER.width / 2, OTHER_HOLDER.height / 2});
    holder->addChild(textBox);
    // The text area is 200 wide in a box of 220; the spare 20 lies on the tail's side, right when
    // mirrored and left otherwise.
    addScrollingText(*textBox, text, {mirrored ? 0.0f : 20.0f, 2}, {200, 69}, 20, OTHER_TEXT);
    addChild(holder);
}

void ChatBubble::initshowFace(eng::Vec2 pos, int64_t faceID, int seat) {
    // The face number is checked before place(), so an unknown face leaves the seat's current
    // bubble alone.
    if (!validSeat(seat) || !parent_ || faceID < 1 || faceID > FACE_COUNT) return;
    auto& frames = eng::ui::SpriteFrameCache::getInstance();
    // The sheet is loaded once, before the sprite and animation ask for its frames by name.
    if (!frames.isSheetLoaded(FACE_SHEET)) frames.addSpriteFramesWithFile(FACE_SHEET);
    place(seat);
    std::vector<std::string> names;
    for (int f = 1; f <= FACE_FRAMES; ++f) names.push_back(faceFrame(faceID, f));
    auto face = eng::Sprite::create(names.front());
    face->setName("Sprite_face");
    face->setPosition(parent_->convertToNodeSpace(pos));
    face->setScale(FACE_SCALE);
    face->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(names, FACE_FRAME))));
    addChild(face);
    removeLabelByTime(FACE_SECONDS);
}

void ChatBubble::showRoleVoiceTps(eng::Vec2 pos, int seat, int64_t seconds) {
    if (!validSeat(seat) || !parent_) return;
    place(seat);
    auto holder = eng::Node::create();
    holder->setContentSize(OTHER_HOLDER);
    const bool right = seat >= 5;
    // Puts the picture's centre 85 to either side of the point: -45 + 130 = 85 for seats 5-9, -215
    // + 130 = -85 for seats 1-4.
    holder->setPosition(parent_->convertToNodeSpace({right ? pos.x - 45 : pos.x - 215, pos.y + 20}));
    auto picture = eng::Sprite::create(VOICE_PICTURE);
    picture->setName("Sprite_voice");
    picture->setPosition({OTHER_HOLDER.width / 2, OTHER_HOLDER.height / 2});
    picture->setFlippedX(right);
    // The waves pulse while the message plays.
    picture->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(0.4f, 140), eng::FadeTo::create(0.4f, 255))));
    holder->addChild(picture);
    addChild(holder);
    // A length of zero or less still shows the marker for one second.
    removeLabelByTime(static_cast<float>(std::max<int64_t>(seconds, 1)));
}

// Starts no timer, because the length of a recording isn't known beforehand. It has its own tag,
// so showing it again replaces the earlier tip.
void ChatBubble::showVoiceTps() {
    if (!parent_) return;
    place(RECORD_TIP_TAG);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto tip = eng::ui::Scale9Sprite::create(RECORD_TIP, eng::ui::CapInsets::uniform(10));
    tip->setContentSize({130, 130});
    tip->setAnchorPoint({0.5f, 0.5f});
    tip->setPosition(parent_->convertToNodeSpace({win.width / 2, win.height / 2}));
    auto mic = eng::Sprite::create(RECORD_MIC);
    mic->setPosition({65, 130 * 0.8f - 20});
    tip->addChild(mic);
    auto recording = eng::Label::create(RECORDING_TEXT, 20);
    recording->setAnchorPoint({0.5f, 0.5f});
    recording->setPosition({65, 130 * 0.5f - 10});
    tip->addChild(recording);
    auto slide = eng::Label::create(SLIDE_CANCEL_TEXT, 20);
    slide->setAnchorPoint({0.5f, 0.5f});
    slide->setTextColor({159, 176, 194, 255});
    slide->setPosition({65, 130 * 0.2f});
    tip->addChild(slide);
    addChild(tip);
}

// The action runs on the bubble itself, so the whole bubble goes with its content, not just a
// label.
void ChatBubble::removeLabelByTime(float seconds) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
}

void ChatBubble::moveLabel(float distance) {
    eng::Node* label = text_;
    if (!label) return;
    // The callback holds the label weakly, so it neither keeps it alive nor touches it once it is
    // gone.
    std::weak_ptr<eng::Node> weak = label->shared_from_this();
    // The callback returns at once while the label's move runs on, so the second delay, equally
    // long, holds the removal back until the scroll ends.
    runAction(eng::Sequence::create(eng::DelayTime::create(SCROLL_DELAY), eng::CallFunc::create([weak, distance] {
                                        if (auto l = weak.lock())
                                            l->runAction(eng::MoveBy::create(distance / SCROLL_SPEED, {-distance, 0}));
                                    }),
                                    eng::DelayTime::create(distance / SCROLL_SPEED), eng::RemoveSelf::create()));
}

void ChatBubble::destoryBubble() { removeFromParent(); }

}  // namespace felt
