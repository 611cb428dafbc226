/*
 * Builds one row of the chat list: a text or voice message with its sender's head, or a set phrase
 * to tap. Each builder sets the row's height before placing its parts, because their positions
 * depend on it. Taps leave the row as events carrying copies of the data, so the row needs no
 * pointer to the panel. The content calls add children without clearing old ones, so a row is
 * meant to be filled once.
 */
#include "app/games/dz/table/chat/ChatVo.h"

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/TableRoleView.h"
#include "app/games/dz/table/chat/ChatEvents.h"
#include "app/games/dz/table/chat/ChatTextWrap.h"
#include "app/games/dz/table/chat/ChatVoiceText.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {
constexpr float HEAD = 60;
constexpr float MIN_TEXT_HEIGHT = 71;
}  // namespace

std::shared_ptr<ChatVo> ChatVo::create(TableModel* model) {
    auto row = std::make_shared<ChatVo>();
    row->model_ = model;
    row->setContentSize({WIDTH, MIN_TEXT_HEIGHT});
    return row;
}

// Takes only the font and size from the label; its text is left alone, and the caller sets the
// wrapped result.
std::string ChatVo::getLabelStringByLimitWidth(const eng::Label& label, std::string_view text, float width) {
    return ChatTextWrap::wrap(text, width, ChatTextWrap::labelAdvance(label.getFontFamily(), label.getFontSize()));
}

void ChatVo::setContent(const ChatRowData& row, int64_t type) {
    if (type == 4)
        voiceRow(row, true);
    else
        textRow(row, true);
}

void ChatVo::setContentForOther(const ChatRowData& row, int64_t type) {
    if (type == 4)
        voiceRow(row, false);
    else
        textRow(row, false);
}

// Picks the head picture. The player's own comes from the common model when it has base info,
// otherwise from G_User; another player's comes from the seat, and GONE_HEAD stands in when that
// user is no longer found there.
std::string ChatVo::headOf(int64_t uid, bool own) const {
    if (own) {
        auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
        const DZPlayerInfo* me = common ? common->getPlayerInfo(G_User.id) : nullptr;
        if (me && me->baseInfo) return TableRoleView::headPicture(me->baseInfo->sex, me->baseInfo->icon);
        return TableRoleView::headPicture(G_User.sex, G_User.icon);
    }
    const auto seat = model_ ? model_->getRoleInfoByUid(uid) : nullptr;
    if (!seat) return GONE_HEAD;
    return TableRoleView::headPicture(seat->sex, seat->icon);
}

void ChatVo::addHead(const std::string& picture, bool own) {
    auto head = eng::ui::ImageView::create(picture);
    head->ignoreContentAdaptWithSize(false);
    head->setContentSize({HEAD, HEAD});
    // Measured down from the top edge, so the row must already have its final height; otherwise
    // the head would sit too low or too high.
    const float h = getContentSize().height;
    head->setPosition({own ? WIDTH - 36 : 36, h - 36});
    head->setName("Image_head");
    addChild(head);
}

void ChatVo::addSeparator() {
    auto line = eng::ui::ImageView::create(SEPARATOR);
    line->setScale9Enabled(true);
    // Only the middle of the picture stretches to the row's width; the edges outside the centre
    // rectangle keep their size.
    line->setCapInsets(eng::ui::CapInsets::fromCenterRect({3, 1, 2, 1}, line->getImageSize()));
    line->setContentSize({WIDTH, 3});
    line->setPosition({WIDTH / 2, 3});
    addChild(line);
}

void ChatVo::textRow(const ChatRowData& row, bool own) {
    auto label = eng::Label::create("", FONT_SIZE);
    label->setString(getLabelStringByLimitWidth(*label, row.data, TEXT_WRAP));
    label->setName("Text_content");
    const eng::Size ls = label->getContentSize();
    // A text taller than 71 gets 20 units of extra room, so 100 gives a row of 120. At 71 or less
    // the row has a fixed height: 111 for the player's own, 91 for another's.
    const float h = ls.height > MIN_TEXT_HEIGHT ? ls.height + 20 : (own ? 111 : 91);
    setContentSize({WIDTH, h});
    // A short text sits beside the head; a long one fills the row from the other side.
    if (own) {
        // For an own text, a width of 200 puts its right edge at 79% of the row, next to the head;
        // a width of 270 or more starts it at 2% from the left.
        label->setAnchorPoint(ls.width < 270 ? eng::Vec2{1, 0.5f} : eng::Vec2{0, 0.5f});
        label->setPosition({ls.width < 270 ? WIDTH * 0.79f : WIDTH * 0.02f, h / 2});
    } else {
        label->setAnchorPoint(ls.width < 270 ? eng::Vec2{0, 0.5f} : eng::Vec2{1, 0.5f});
        label->setPosition({ls.width < 270 ? WIDTH * 0.21f : WIDTH * 0.98f, h / 2});
    }
    addChild(label);
    addHead(headOf(row.role_uid, own), own);
    addSeparator();
}

void ChatVo::voiceRow(const ChatRowData& row, bool own) {
    const float h = 90;
    setContentSize({WIDTH, h});
    auto btn = eng::ui::Button::create(VOICE_BUTTON);
    btn->setName("Button_voice");
    btn->setAnchorPoint({1, 0.5f});
    // The anchor is the button's right edge. Flipping it for others turns the button about that
    // point, so it extends rightwards from 20% of the row, beside the head on the left.
    btn->setPosition({own ? WIDTH * 0.79f : WIDTH * 0.20f, h / 2});
    // Mirrored for others: the waves point at the sender's head.
    if (!own) btn->setScaleX(-1);
    felt::onClick(*btn, [voice = row.data, uid = row.role_uid] { raise(EVENT_PLAY_VOICE, PlayVoiceData{voice, uid}); });
    addChild(btn);
    const auto parsed = ChatVoiceText::parse(row.data);
    // A voice text that does not parse still gets its row, labelled with 0 seconds.
    auto seconds = eng::Label::create(ChatVoiceText::secondsLabel(parsed ? parsed->seconds : 0), 25);
    seconds->setName("Text_seconds");
    seconds->setAnchorPoint({0, 0.5f});
    seconds->setPosition({own ? WIDTH * 0.37f : WIDTH * 0.57f, h / 2});
    addChild(seconds);
    addHead(headOf(row.role_uid, own), own);
    addSeparator();
}

void ChatVo::setContentUseSpeech(const std::string& phrase) {
    speekstring_ = phrase;
    auto label = eng::Label::create("", FONT_SIZE);
    label->setString(getLabelStringByLimitWidth(*label, phrase, PHRASE_WRAP));
    label->setName("Text_phrase");
    const float lh = label->getContentSize().height;
    // The row grows with the wrapped phrase but never falls below 71, so a one-line phrase stays
    // easy to tap.
    const float h = lh > MIN_TEXT_HEIGHT ? lh : MIN_TEXT_HEIGHT;
    setContentSize({WIDTH, h});
    label->setAnchorPoint({0, 0.5f});
    label->setPosition({10, h / 2});
    addChild(label);
    addSeparator();
    setTouchEnabled(true);
    // The whole row is the button, so its touches are not swallowed and can still reach what lies
    // behind it.
    setSwallowTouches(false);
    felt::onClick(*this, [phrase] { raise(EVENT_CHAT_USE_SPEECH, phrase); });
}

}  // namespace felt
