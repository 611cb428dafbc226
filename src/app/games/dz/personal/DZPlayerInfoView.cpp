#include "app/games/dz/personal/DZPlayerInfoView.h"

#include <cstdio>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/personal/DZEidtRoleInfoView.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

std::string count(int64_t n) { return std::to_string(n); }

const char* stateKey(int64_t state) {
    switch (state) {
    case 1: return "GLOBAL_DZ_ONLINE";
    case 2: return "GLOBAL_DZ_PLAYING";
    default: return "GLOBAL_DZ_OFFLINE";
    }
}

}  // namespace

std::shared_ptr<DZPlayerInfoView> DZPlayerInfoView::create(DZCommonLogic* logic) {
    auto view = std::make_shared<DZPlayerInfoView>();
    view->init(logic);
    return view;
}

void DZPlayerInfoView::init(DZCommonLogic* logic) {
    setName(NAME);
    logic_ = logic ? logic : Registry::shared().get<DZCommonLogic>("DZCommonLogic");
    if (!logic_) eng::log::warn("DZPlayerInfoView: no DZCommonLogic registered; the popup stays as laid out");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    initUI();
    initListener();
}

eng::Node* DZPlayerInfoView::need(const std::string& name) const {
    eng::Node* n = getNode(root_.get(), name);
    if (!n) throw eng::Error(std::string("layout \"") + LAYOUT + "\" has no node " + name);
    return n;
}

eng::ui::Widget* DZPlayerInfoView::needWidget(const std::string& name) const {
    auto* w = dynamic_cast<eng::ui::Widget*>(need(name));
    if (!w) throw eng::Error(std::string("layout \"") + LAYOUT + "\": " + name + " is no widget");
    return w;
}

void DZPlayerInfoView::setText(const std::string& node, const std::string& text) const {
    // Creation checked every node; only a body already scaled out and gone lacks them.
    eng::Node* n = getNode(root_.get(), node);
    if (!n) return;
    if (auto* label = dynamic_cast<eng::Label*>(n)) label->setString(text);
    else if (auto* glyphs = dynamic_cast<eng::ui::GlyphLabel*>(n)) glyphs->setString(text);
    else eng::log::warn("DZPlayerInfoView: {} shows no text", node);
}

void DZPlayerInfoView::initUI() {
    // Centred over a backdrop that fills screens of another shape than the design area.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    eng::ui::Widget* backdrop = needWidget("Panel_root");
    backdrop->setContentSize(win);
    bg_ = need("Image_diban")->shared_from_this();
    bg_->setPosition({win.width / 2, win.height / 2});

    editBtn_ = needWidget("Button_bjxx");
    addFriendBtn_ = needWidget("Button_jhy");
    delFriendBtn_ = needWidget("Button_shy");
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto card = DZPai::create(*need("FileNode_" + std::to_string(i + 1)));
        card->setVisible(false);
        cards_[static_cast<size_t>(i)] = std::move(card);
    }
    for (const char* cup : {"Sprite_jb", "Sprite_yb", "Sprite_tb"}) need(cup)->setVisible(false);
    // Bound before any text is set, so a layout missing one fails at creation.
    for (const char* name : {"Sprite_m", "Text_name", "Text_id", "Text_sz", "Text_zt", "Image_head_icon", "BmFont_lv",
                             "Text_zc", "Text_yl", "Text_cm_sz", "Text_yq_sz", "Text_pj_sz", "Text_sl_sz",
                             "Text_cscs_sz", "Text_rwcs_sz", "Text_zjmc_sz"})
        need(name);

    backdrop->addClickEventListener([this](eng::ui::Widget*) { onClose(); });
    needWidget("Button_guanbi")->addClickEventListener([this](eng::ui::Widget*) { onClose(); });
    editBtn_->addClickEventListener([this](eng::ui::Widget*) { onEidtInfo(); });
    addFriendBtn_->addClickEventListener([this](eng::ui::Widget*) { onAddFriend(); });
    delFriendBtn_->addClickEventListener([this](eng::ui::Widget*) { onDelFriend(); });
    needWidget("Button_xq")->addClickEventListener([](eng::ui::Widget*) {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET"));
    });
    runPopupEnterAction(bg_.get());
}

void DZPlayerInfoView::initListener() {
    listen(EVENT_DZ_COMMON_RECV_PLAYER_BASE_INFO, this, &DZPlayerInfoView::updatePlayerBaseInfo);
    listen(EVENT_DZ_COMMON_RECV_PLAYER_GAME_INFO, this, &DZPlayerInfoView::updatePlayerGameInfo);
    listen(EVENT_DZ_COMMON_RECV_PLAYER_MATCH_INFO, this, &DZPlayerInfoView::updatePlayerMatchInfo);
    listen(EVENT_DZ_PLAYER_INFO_CLOSE, this, &DZPlayerInfoView::onClose);
    listen(EVENT_DZ_COMMON_UPDATE_USER_INFO, this, [this](int64_t) { refPanel(); });
}

DZCommonModel* DZPlayerInfoView::model() const { return logic_ ? &logic_->model() : nullptr; }

void DZPlayerInfoView::setUid(int64_t uid) {
    uid_ = uid;
    if (logic_) logic_->queryPlayerInfo(0, uid);
    if (uid == G_User.id) {
        refPanel();
    } else {
        editBtn_->setVisible(false);
        addFriendBtn_->setVisible(false);
        delFriendBtn_->setVisible(false);
    }
}

void DZPlayerInfoView::updatePlayerBaseInfo() {
    const DZPlayerInfo* info = model() ? model()->getPlayerInfo(uid_) : nullptr;
    if (!info || !info->baseInfo) return;
    const DZPlayerBaseInfo& b = *info->baseInfo;
    const bool male = b.sex == 1;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(getNode(root_.get(), "Sprite_m")))
        sprite->setTexture(std::string(SEX_FOLDER) + (male ? "tu_man.png" : "tu_women.png"));
    setText("Text_name", b.strNickName);
    setText("Text_id", "ID:" + int64ToString(uid_));
    setText("Text_sz", count(b.tokenmoney));
    setText("Text_zt", DZCommonWords::get(stateKey(b.state)));
    if (auto* head = dynamic_cast<eng::ui::ImageView*>(getNode(root_.get(), "Image_head_icon")))
        head->loadTexture(std::string(HEAD_FOLDER) + (male ? "b" : "g") + std::to_string(b.icon) + ".png");
    setText("BmFont_lv", ":" + count(b.level));
}

void DZPlayerInfoView::updatePlayerGameInfo() {
    const DZPlayerInfo* info = model() ? model()->getPlayerInfo(uid_) : nullptr;
    if (!info || !info->gameInfo) return;
    const DZPlayerGameInfo& g = *info->gameInfo;
    setText("Text_zc", count(g.money));
    setText("Text_yl", count(g.profitLately));
    setText("Text_cm_sz", count(g.moneyInHistory));
    setText("Text_yq_sz", count(g.bonusInHistory));
    setText("Text_pj_sz", count(g.gameTimes));
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.2f%%", g.winRate * 100);
    setText("Text_sl_sz", rate);
    for (size_t i = 0; i < g.cards.size() && i < cards_.size(); ++i) {
        cards_[i]->setData(g.cards[i]);
        cards_[i]->setVisible(true);
    }
}

void DZPlayerInfoView::updatePlayerMatchInfo() {
    const DZPlayerInfo* info = model() ? model()->getPlayerInfo(uid_) : nullptr;
    if (!info || !info->matchInfo) return;
    const DZPlayerMatchInfo& m = *info->matchInfo;
    setText("Text_cscs_sz", count(m.partakeTimes));
    setText("Text_rwcs_sz", count(m.inShortListTimes));
    setText("Text_zjmc_sz", m.BestRanking == 0 ? DZCommonWords::get("GLOBAL_DZ_NOTHING") : count(m.BestRanking));
}

void DZPlayerInfoView::refPanel() {
    updatePlayerBaseInfo();
    updatePlayerGameInfo();
    updatePlayerMatchInfo();
}

void DZPlayerInfoView::onClose() {
    closePopupOnce(*this, bg_.get(), closing_);
}

void DZPlayerInfoView::onEidtInfo() {
    const DZPlayerInfo* info = model() ? model()->getPlayerInfo(G_User.id) : nullptr;
    if (!info || !info->baseInfo) {
        eng::log::info("DZPlayerInfoView:onEidtInfo the own record has not arrived yet");
        return;
    }
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto editor = DZEidtRoleInfoView::create(logic_);
    editor->setUid(uid_);
    scene->addChild(editor, getLocalZOrder() + 1);
}

void DZPlayerInfoView::onEnter() {
    Node::onEnter();
    addBackKeyEntry({NAME, this, [this] { onClose(); }});
}

void DZPlayerInfoView::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
