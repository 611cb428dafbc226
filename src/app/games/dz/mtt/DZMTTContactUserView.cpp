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

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool allDigits(std::string_view t) { return std::all_of(t.begin(), t.end(), isDigit); }

// Letters from at, at least one; the index after them (at itself when none).
size_t letters(std::string_view t, size_t at) {
    while (at < t.size() && isLetter(t[at])) ++at;
    return at;
}

}  // namespace

bool DZMTTContactUserView::isValidQQ(std::string_view text) { return !text.empty() && allDigits(text); }

bool DZMTTContactUserView::isValidPhoneNum(std::string_view text) {
    return text.size() >= PHONE_MIN_LENGTH && allDigits(text);
}

bool DZMTTContactUserView::isValidMail(std::string_view text) {
    // Somewhere: [A-Za-z0-9]+ @ [A-Za-z]+ any-one-character [A-Za-z]+. The name part needs only its
    // last character before the at sign, and a greedy domain run can always give back letters, so
    // each at sign is tried with the shortest and longest splits that can work.
    for (size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
        if (at == 0) continue;
        const char before = text[at - 1];
        if (!isDigit(before) && !isLetter(before)) continue;
        const size_t end = letters(text, at + 1);  // the run of letters after the at sign
        if (end == at + 1) continue;
        // The one character is inside the run (a letter) or right after it.
        for (size_t dot = at + 2; dot <= end && dot < text.size(); ++dot)
            if (dot + 1 < text.size() && isLetter(text[dot + 1])) return true;
    }
    return false;
}

std::shared_ptr<DZMTTContactUserView> DZMTTContactUserView::create(std::vector<std::string> goods,
                                                                   std::optional<int64_t> itemID) {
    auto view = std::make_shared<DZMTTContactUserView>();
    view->init(std::move(goods), itemID);
    return view;
}

void DZMTTContactUserView::init(std::vector<std::string> goods, std::optional<int64_t> itemID) {
    itemID_ = itemID;
    // Every way out tries to accept: the form cannot be dismissed empty.
    initPopup("DZMTTContactUserView", {LAYOUT, "Image_bg", "Image_color", false, {}});
    qq_ = &require<eng::ui::TextField>("TextField_qq");
    mail_ = &require<eng::ui::TextField>("TextField_mail");
    phone_ = &require<eng::ui::TextField>("TextField_phonenum");
    for (const char* name : {"Image_color", "Button_x", "Button_queding"}) onClick(name, [this] { sureCall(); });
    setText(goods);
}

void DZMTTContactUserView::setText(const std::vector<std::string>& goods) {
    eng::Node* holder = &require("Text_titlecontent");
    if (title_) title_->removeFromParent();
    std::string names;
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
    if (isClosing()) return;
    const bool qq = checkQQ(), mail = checkMail(), phone = checkPhoneNum();
    if (!qq && !mail && !phone) {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_FILL_USERINFO"));
        return;
    }
    if (auto* logic = Registry::shared().get<DZMTTLogic>("DZMTTLogic"))
        logic->postCollectUserInfo({qq_->getString(), mail_->getString(), phone_->getString()});
    else
        eng::log::warn("DZMTTContactUserView: no \"DZMTTLogic\"; the details are not sent");
    closePanel();
    if (itemID_) useGoodsReal();
}

void DZMTTContactUserView::useGoodsReal() {
    if (!itemID_) return;
    if (auto* bag = Registry::shared().get<DZBagLogic>("DZBagLogic"))
        bag->requestUseItem(*itemID_);
    else
        eng::log::warn("DZMTTContactUserView: no \"DZBagLogic\"; item {} is not used", *itemID_);
}

}  // namespace felt
