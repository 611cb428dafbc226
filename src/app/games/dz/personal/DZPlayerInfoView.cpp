/*
 * Shows one player's records by copying them from the shared model into layout nodes. setUid
 * stores the uid and sends the query; the arrival events then call the update methods, which read
 * the model again instead of taking the data from the event. init loads the layout, binds the
 * nodes and subscribes, so it has to run before setUid, which uses the bound buttons.
 */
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
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {

std::string count(int64_t n) { return std::to_string(n); }

// States other than 1 and 2 read as offline, so an unexpected value still yields a word key.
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
    logic_ = logic ? logic : Registry::shared().get<DZCommonLogic>("DZCommonLogic");
    if (!logic_) eng::log::warn("DZPlayerInfoView: no DZCommonLogic registered; the popup stays as laid out");
    initPopup(NAME, {LAYOUT, "Image_diban", "Panel_root", true, {"Button_guanbi"}});
    // The layout must be loaded before initUI looks up its nodes; listeners come last, so an event
    // finds the buttons and cards already bound.
    initUI();
    initListener();
}

// Tries a plain label, then a glyph label, so callers need only the node name; a node of another
// kind is logged and left unchanged.
void DZPlayerInfoView::setText(const std::string& node, const std::string& text) const {
    // Creation checked every node; only a body already scaled out and gone lacks them.
    eng::Node* n = find(node);
    if (!n) return;
    if (auto* label = dynamic_cast<eng::Label*>(n)) label->setString(text);
    else if (auto* glyphs = dynamic_cast<eng::ui::GlyphLabel*>(n)) glyphs->setString(text);
    else eng::log::warn("DZPlayerInfoView: {} shows no text", node);
}

void DZPlayerInfoView::initUI() {
    editBtn_ = &require<eng::ui::Widget>("Button_bjxx");
    addFriendBtn_ = &require<eng::ui::Widget>("Button_jhy");
    delFriendBtn_ = &require<eng::ui::Widget>("Button_shy");
    // The card slots stay hidden until updatePlayerGameInfo has data for them; FileNode_1 goes to
    // cards_[0].
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto card = DZPai::create(require("FileNode_" + std::to_string(i + 1)));
        card->setVisible(false);
        cards_[static_cast<size_t>(i)] = std::move(card);
    }
    for (const char* cup : {"Sprite_jb", "Sprite_yb", "Sprite_tb"}) require(cup).setVisible(false);
    // Bound before any text is set, so a layout missing one fails at creation.
    for (const char* name : {"Sprite_m", "Text_name", "Text_id", "Text_sz", "Text_zt", "Image_head_icon", "BmFont_lv",
                             "Text_zc", "Text_yl", "Text_cm_sz", "Text_yq_sz", "Text_pj_sz", "Text_sl_sz",
                             "Text_cscs_sz", "Text_rwcs_sz", "Text_zjmc_sz"})
        require(name);

    onClick(*editBtn_, [this] { onEidtInfo(); });
    onClick(*addFriendBtn_, [this] { onAddFriend(); });
    onClick(*delFriendBtn_, [this] { onDelFriend(); });
    onClick("Button_xq", [] {
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET"));
    });
}

void DZPlayerInfoView::initListener() {
    listen(EVENT_DZ_COMMON_RECV_PLAYER_BASE_INFO, this, &DZPlayerInfoView::updatePlayerBaseInfo);
    listen(EVENT_DZ_COMMON_RECV_PLAYER_GAME_INFO, this, &DZPlayerInfoView::updatePlayerGameInfo);
    listen(EVENT_DZ_COMMON_RECV_PLAYER_MATCH_INFO, this, &DZPlayerInfoView::updatePlayerMatchInfo);
    listen(EVENT_DZ_PLAYER_INFO_CLOSE, this, &DZPlayerInfoView::onClose);
    // The event's result is ignored: the panel is redrawn from the model whether the change was
    // accepted or refused.
    listen(EVENT_DZ_COMMON_UPDATE_USER_INFO, this, [this](int64_t) { refPanel(); });
}

DZCommonModel* DZPlayerInfoView::model() const { return logic_ ? &logic_->model() : nullptr; }

void DZPlayerInfoView::setUid(int64_t uid) {
    // Stored before the query, since the update methods take no uid and look up whatever uid_
    // holds when a record arrives.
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
    if (auto* sprite = find<eng::Sprite>("Sprite_m"))
        sprite->setTexture(std::string(SEX_FOLDER) + (male ? "tu_man.png" : "tu_women.png"));
    setText("Text_name", b.strNickName);
    setText("Text_id", "ID:" + int64ToString(uid_));
    setText("Text_sz", count(b.tokenmoney));
    setText("Text_zt", DZCommonWords::get(stateKey(b.state)));
    // Sex 0 with icon 4 loads dz/image/dz_common/tykj/g4.png, the same naming the editor's
    // showHeads uses.
    if (auto* head = find<eng::ui::ImageView>("Image_head_icon"))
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
    // winRate is a fraction: 0.256 becomes 25.60%, the doubled percent sign printing a single one.
    std::snprintf(rate, sizeof rate, "%.2f%%", g.winRate * 100);
    setText("Text_sl_sz", rate);
    // Bounded by both sizes: cards beyond the fifth are dropped, and with three cards only slots 0
    // to 2 are filled and shown.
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
    // A best ranking of 0 means there is none, so a word is shown in place of the digit.
    setText("Text_zjmc_sz", m.BestRanking == 0 ? DZCommonWords::get("GLOBAL_DZ_NOTHING") : count(m.BestRanking));
}

// Each part checks for its own data, so a record holding just the base part fills that part and
// leaves the others alone.
void DZPlayerInfoView::refPanel() {
    updatePlayerBaseInfo();
    updatePlayerGameInfo();
    updatePlayerMatchInfo();
}

void DZPlayerInfoView::onEidtInfo() {
    const DZPlayerInfo* info = model() ? model()->getPlayerInfo(G_User.id) : nullptr;
    // The editor takes its starting sex from this record, so it is not opened before the base part
    // is there. Passing this check also means logic_ is not null below.
    if (!info || !info->baseInfo) {
        eng::log::info("DZPlayerInfoView:onEidtInfo the own record has not arrived yet");
        return;
    }
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto editor = DZEidtRoleInfoView::create(logic_);
    editor->setUid(uid_);
    // One above this popup's own z-order: a popup at 5 gets its editor at 6, drawn over it.
    scene->addChild(editor, getLocalZOrder() + 1);
}

}  // namespace felt
