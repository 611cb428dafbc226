/*
 * Collects a nickname, a sex and a head in member fields and sends them as one request when the
 * confirm button is clicked. init binds the layout nodes before its first selectSex call, because
 * selectSex and showHeads use those pointers unchecked. setUid then preloads the sex from the own
 * record. The answer comes back through the update event to onResult, which closes the popup or
 * leaves it open.
 */
#include "app/games/dz/personal/DZEidtRoleInfoView.h"

#include <any>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace felt {

std::shared_ptr<DZEidtRoleInfoView> DZEidtRoleInfoView::create(DZCommonLogic* logic) {
    auto view = std::make_shared<DZEidtRoleInfoView>();
    view->init(logic);
    return view;
}

void DZEidtRoleInfoView::init(DZCommonLogic* logic) {
    logic_ = logic ? logic : Registry::shared().get<DZCommonLogic>("DZCommonLogic");
    if (!logic_) eng::log::warn("DZEidtRoleInfoView: no DZCommonLogic registered; confirm sends nothing");
    initPopup(NAME, {LAYOUT, "Image_setbg", "Panel_self"});

    nameField_ = &require<eng::ui::TextField>("TextField_xgmz");
    nameField_->setString("");
    nameField_->addEventListener([this](eng::ui::TextField* field, eng::ui::TextFieldEventType type) {
        if (type != eng::ui::TextFieldEventType::INSERT_TEXT) return;
        // The limit counts columns, not bytes: ten Latin letters or five two-wide characters fit.
        // The text is written back only if the cut changed it.
        const std::string cut = cutStringUTF8(field->getString(), NAME_WIDTH);
        if (cut != field->getString()) field->setString(cut);
    });
    male_ = &require<eng::ui::CheckBox>("CheckBox_nan");
    female_ = &require<eng::ui::CheckBox>("CheckBox_nv");
    male_->addEventListener([this](eng::ui::CheckBox*, eng::ui::CheckBox::EventType) { selectSex(1); });
    female_->addEventListener([this](eng::ui::CheckBox*, eng::ui::CheckBox::EventType) { selectSex(0); });

    // Node names count from 1 and the array from 0: Image_head1 sits in heads_[0] and its click
    // calls selectHead(1).
    for (int i = 0; i < HEAD_COUNT; ++i) {
        auto& holder = require<eng::ui::Widget>("Image_head" + std::to_string(i + 1));
        heads_[static_cast<size_t>(i)] = {&require(holder, "Image_headicon"), &require(holder, "Sprite_shiy")};
        heads_[static_cast<size_t>(i)].light->setVisible(false);
        holder.setTouchEnabled(true);
        onClick(holder, [this, i] { selectHead(i + 1); });
    }
    onClick("Button_qd", [this] { onConfirm(); });

    listen(EVENT_DZ_COMMON_UPDATE_USER_INFO, this, [this](int64_t result) { onResult(result); });

    selectSex(sex_);
}

void DZEidtRoleInfoView::setUid(int64_t uid) {
    uid_ = uid;
    const DZPlayerInfo* info = logic_ ? logic_->model().getPlayerInfo(G_User.id) : nullptr;
    // Any sex other than 1 becomes 0; while the own record or its base part is absent, sex_ keeps
    // its value.
    if (info && info->baseInfo) sex_ = info->baseInfo->sex == 1 ? 1 : 0;
    iconid_ = 0;
    selectSex(sex_);
}

void DZEidtRoleInfoView::selectSex(int64_t sex) {
    sex_ = sex == 1 ? 1 : 0;
    // Setting both boxes on each tap keeps exactly one checked, even when the player taps the one
    // already checked.
    male_->setSelected(sex_ == 1);
    female_->setSelected(sex_ == 0);
    showHeads();
}

void DZEidtRoleInfoView::showHeads() {
    const std::string set = std::string(HEAD_FOLDER) + (sex_ == 1 ? "b" : "g");
    for (int i = 0; i < HEAD_COUNT; ++i) {
        const Head& h = heads_[static_cast<size_t>(i)];
        h.light->setVisible(false);
        // Sex 1 and i = 2 give dz/image/dz_common/tykj/b3.png.
        const std::string image = set + std::to_string(i + 1) + ".png";
        if (auto* view = dynamic_cast<eng::ui::ImageView*>(h.icon)) view->loadTexture(image);
        else if (auto* sprite = dynamic_cast<eng::Sprite*>(h.icon)) sprite->setTexture(image);
    }
}

void DZEidtRoleInfoView::selectHead(int index) {
    if (index < 1 || index > HEAD_COUNT) return;
    iconid_ = index;
    for (const Head& h : heads_) h.light->setVisible(false);
    heads_[static_cast<size_t>(index - 1)].light->setVisible(true);
}

void DZEidtRoleInfoView::onConfirm() {
    if (isClosing()) return;
    DZCommonLogic::ModifyInfo info;
    // Head 0 means none was picked, so icon stays unset; an empty name is left out likewise, while
    // sex is always sent.
    if (iconid_ != 0) info.icon = iconid_;
    info.sex = sex_;
    if (!nameField_->getString().empty()) info.name = nameField_->getString();
    if (logic_) logic_->requestModifyInfo(info);
}

void DZEidtRoleInfoView::onResult(int64_t result) {
    // A reply that arrives during the closing animation shows no message and does not close the
    // popup again.
    if (isClosing()) return;
    if (result == 1) {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_CHANGENAME_SUCCESS"));
        onClose();
    } else {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_CHANGENAME_ERROR"));
    }
}

}  // namespace felt
