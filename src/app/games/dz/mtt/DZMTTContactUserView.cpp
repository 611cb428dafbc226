/*
 * Collects a prize winner's contact details and sends them once at least one field passes its
 * check. The static checks work on plain text, and the check methods apply them to the fields.
 * Both ways out, the confirm button and dismiss, meet in sureCall, which sends, closes the form
 * and then uses the bag item if there is one. Dismissing without a valid entry closes the form and
 * sends nothing.
 */
#include "app/games/dz/mtt/DZMTTContactUserView.h"

#include <algorithm>

#include "app/common/Registry.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "engine/Log.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {

// Compares plain ASCII ranges, so the result doesn't depend on the locale and the bytes of
// multi-byte characters are rejected.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// True for empty text as well, so callers have to rule that out themselves.
bool allDigits(std::string_view t) { return std::all_of(t.begin(), t.end(), isDigit); }

}  // namespace

bool DZMTTContactUserView::isValidQQ(std::string_view text) { return !text.empty() && allDigits(text); }

// The minimum length also excludes empty text. There is no upper limit, and a plus sign, space or
// hyphen makes the number invalid.
bool DZMTTContactUserView::isValidPhoneNum(std::string_view text) {
    return text.size() >= PHONE_MIN_LENGTH && allDigits(text);
}

bool DZMTTContactUserView::isValidMail(std::string_view text) {
    // The whole text is one address: a name of letters, digits and . _ % + - (no dot at either end,
    // none doubled), the at sign, and a host of two or more labels of letters, digits and inner
    // hyphens, whose last label is two or more letters.
    const size_t at = text.find('@');
    // Exactly one at sign is allowed; the second search starts just past the first.
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view name = text.substr(0, at), host = text.substr(at + 1);
    auto nameChar = [](char c) { return isDigit(c) || isLetter(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; };
    // The empty test must come first, as front and back need at least one character.
    if (name.empty() || !std::all_of(name.begin(), name.end(), nameChar) || name.front() == '.' || name.back() == '.' ||
        name.find("..") != std::string_view::npos)
        return false;
    size_t labels = 0;
    std::string_view last;
    // Walks the host label by label. "a-1.bc" gives "a-1" and "bc" and passes; "bc" alone has too
    // few labels, and "a..bc" or "bc." yields an empty label and fails. After a trailing dot, from
    // equals the host's length, which substr still accepts.
    for (size_t from = 0;;) {
        const size_t dot = host.find('.', from);
        const std::string_view label = host.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
        if (label.empty() || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(), [](char c) { return isDigit(c) || isLetter(c) || c == '-'; }))
            return false;
        ++labels;
        last = label;
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    return labels >= 2 && last.size() >= 2 && std::all_of(last.begin(), last.end(), isLetter);
}

std::shared_ptr<DZMTTContactUserView> DZMTTContactUserView::create(std::vector<std::string> goods,
                                                                   std::optional<int64_t> itemID) {
    auto view = std::make_shared<DZMTTContactUserView>();
    view->init(std::move(goods), itemID);
    return view;
}

void DZMTTContactUserView::init(std::vector<std::string> goods, std::optional<int64_t> itemID) {
    itemID_ = itemID;
    // Comes before the field lookups and setText, which need the popup's layout to be loaded.
    initPopup("DZMTTContactUserView", {LAYOUT, "Image_bg", "Image_color", false, {}});
    qq_ = &require<eng::ui::TextField>("TextField_qq");
    mail_ = &require<eng::ui::TextField>("TextField_mail");
    phone_ = &require<eng::ui::TextField>("TextField_phonenum");
    onClick("Button_queding", [this] { sureCall(); });
    for (const char* name : {"Image_color", "Button_x"}) onClick(name, [this] { dismiss(); });
    setText(goods);
}

void DZMTTContactUserView::setText(const std::vector<std::string>& goods) {
    eng::Node* holder = &require("Text_titlecontent");
    // Takes away the title of an earlier call, so that a repeated setText replaces the text
    // instead of drawing over it.
    if (title_) title_->removeFromParent();
    std::string names;
    // Puts a comma before each name but the first: "A" and "B" become "A,B".
    for (const auto& g : goods) names += (names.empty() ? "" : ",") + g;
    const eng::Size box = holder->getContentSize();
    title_ = eng::ui::RichText::create();
    title_->setName("RichText_title");
    title_->setWrapWidth(box.width);
    title_->setHorizontalAlignment(eng::TextHAlign::Center);
    using Seg = eng::ui::RichSegment;
    title_->pushBackSegment(Seg::makeText(DZCommonWords::get("GLOBAL_DZ_MTT_CONTACTUSER_PART"), {255, 255, 255}, 255, {},
                                          TITLE_FONT_SIZE));
    title_->pushBackSegment(Seg::makeText(names, TITLE_GOODS_COLOR, 255, {}, TITLE_FONT_SIZE));
    title_->pushBackSegment(Seg::makeText(DZCommonWords::get("GLOBAL_DZ_MTT_CONTACTUSER_END"), {255, 255, 255}, 255, {},
                                          TITLE_FONT_SIZE));
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setPosition({box.width / 2, box.height / 2});
    holder->addChild(title_);
}

bool DZMTTContactUserView::checkQQ() const { return isValidQQ(qq_->getString()); }
bool DZMTTContactUserView::checkMail() const { return isValidMail(mail_->getString()); }
bool DZMTTContactUserView::checkPhoneNum() const { return isValidPhoneNum(phone_->getString()); }

void DZMTTContactUserView::sureCall() {
    // The form stays on screen while its closing action plays; without this, a second tap in that
    // time would send the details and use the item again.
    if (isClosing()) return;
    const bool qq = checkQQ(), mail = checkMail(), phone = checkPhoneNum();
    if (!qq && !mail && !phone) {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_FILL_USERINFO"));
        return;
    }
    // One valid field is enough, and all three texts then go out as typed, including those left
    // empty or not valid.
    if (auto* logic = Registry::shared().get<DZMTTLogic>("DZMTTLogic"))
        logic->postCollectUserInfo({qq_->getString(), mail_->getString(), phone_->getString()});
    else
        eng::log::warn("DZMTTContactUserView: no \"DZMTTLogic\"; the details are not sent");
    closePanel();
    // Only a form opened for a bag item has an id; for other prizes the work ends with the
    // sending.
    if (itemID_) useGoodsReal();
}

void DZMTTContactUserView::dismiss() {
    if (isClosing()) return;
    // A valid entry still goes out; without one the form closes all the same, so a player who has
    // no contact to give, or whose answer never comes, is never held by it.
    if (checkQQ() || checkMail() || checkPhoneNum())
        sureCall();
    else
        closePanel();
}

void DZMTTContactUserView::useGoodsReal() {
    // Checked here too, because this method is public and can be called without going through
    // sureCall.
    if (!itemID_) return;
    if (auto* bag = Registry::shared().get<DZBagLogic>("DZBagLogic"))
        bag->requestUseItem(*itemID_);
    else
        eng::log::warn("DZMTTContactUserView: no \"DZBagLogic\"; item {} is not used", *itemID_);
}

}  // namespace felt
