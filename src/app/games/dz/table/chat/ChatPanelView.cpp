/*
 * Builds the panel from its layout, fills the content area for the chosen tab and turns taps into
 * talk requests. A tab's listener sets chatType_, replaces the list and adds its rows; faces and
 * phrases come back as events raised by those rows, and new table talk is appended while the
 * history tab is open. The send paths check for a seat, hand a TalkRequest to the game logic and
 * close the panel. The list is rebuilt on each tab change, so listView_ is valid only until the
 * next one.
 */
#include "app/games/dz/table/chat/ChatPanelView.h"

#include <algorithm>

#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonChatWords.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/chat/ChatBubble.h"
#include "app/games/dz/table/chat/ChatEvents.h"
#include "app/games/dz/table/chat/ChatVo.h"
#include "app/games/dz/table/chat/ChatVoiceText.h"
#include "app/games/dz/table/chat/ExpressionIcon.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextField.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

// A null argument falls back to the registered object. Both are kept as raw pointers, so they have
// to outlive the panel.
std::shared_ptr<ChatPanelView> ChatPanelView::create(TableModel* model, DZGameLogic* logic) {
    auto p = std::make_shared<ChatPanelView>();
    p->model_ = model ? model : Registry::shared().get<TableModel>("DZTableModel");
    p->logic_ = logic ? logic : Registry::shared().get<DZGameLogic>("DZGameLogic");
    p->init();
    return p;
}

void ChatPanelView::init() {
    setName(NAME);
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    bindParts(root_.get(), LAYOUT);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    auto& backdrop = require<eng::ui::Widget>("Image_mengban");
    backdrop.setContentSize(win);
    felt::onClick(backdrop, [this] { closePanel(); });
    content_ = &require("Panel_content");
    textField_ = &require<eng::ui::TextField>("TextField_1");
    onClick("Button_fasong", [this] { sendChat(); });
    auto& btns = require("chat_btns");
    const std::array<void (ChatPanelView::*)(), 3> calls = {&ChatPanelView::expressionBtnCall,
                                                           &ChatPanelView::wordPraseBtnCall,
                                                           &ChatPanelView::recordChatBtnCall};
    // The tabs count from 0 here but from 1 in the layout and in tab(): tabs_[0] is Button_1, the
    // faces.
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i] = std::make_unique<ChatMenuItem>(require(btns, "Button_" + std::to_string(i + 1)));
        tabs_[i]->setClickListener([this, fn = calls[i]] { (this->*fn)(); });
    }
    auto& frames = eng::ui::SpriteFrameCache::getInstance();
    if (!frames.isSheetLoaded(ChatBubble::FACE_SHEET)) frames.addSpriteFramesWithFile(ChatBubble::FACE_SHEET);

    listen(EVENT_CHAT_FRESH_TAB, this, &ChatPanelView::changeBtnStant);
    listen(EVENT_CHAT_FACE, this, [this](int64_t face) { sendFace(face); });
    listen(EVENT_CHAT_USE_SPEECH, this, &ChatPanelView::sendChatUsespeech);
    listen(EVENT_TABLE_USER_TALK, this, &ChatPanelView::onReceiveData);
    // Heard at once: the first tab is chosen before the panel is on stage.
    eng::Director::getInstance().getEventDispatcher().resumeListenersForNode(this, true);
    // Choosing the tab raises the event that resets all three tabs and then runs
    // expressionBtnCall, so the tabs, content_ and the listeners must be ready by now.
    chatType_ = 1;
    tabs_[0]->setState(1);
}

void ChatPanelView::onEnter() {
    Node::onEnter();
    addBackKeyEntry({NAME, this, [this] { closePanel(); }});
}

void ChatPanelView::onExit() {
    // The back key entry captures this, so it is taken out as soon as the panel leaves the stage.
    removeBackKeyEntry(this);
    Node::onExit();
}

// Reached from the backdrop, the back key and the send paths; closed_ turns a second call into a
// no-op. Removal comes last because it can release the panel.
void ChatPanelView::closePanel() {
    if (closed_) return;
    closed_ = true;
    if (textField_) textField_->detachWithIME();
    removeFromParent();
}

bool ChatPanelView::getCansendMessage() const {
    // A missing model or missing self info counts as having no seat, so nothing is sent then
    // either.
    const auto self = model_ ? model_->getSelfInfo() : nullptr;
    return !self || self->isEmpty;
}

// --- tabs

void ChatPanelView::changeBtnStant() {
    // State 0 raises no event, so resetting the tabs from within the event does not start it
    // again.
    for (auto& t : tabs_) t->setState(0);
}

// Starts a tab afresh. Removing the children drops the old list, so the raw listView_ is cleared
// with it. Without `full` the list takes the lower 85% and leaves the top for the face menu: in an
// area 400 high the list ends at 340 and the menu is centred at 360.
void ChatPanelView::initChatListView(bool full) {
    content_->removeAllChildren();
    listView_ = nullptr;
    const eng::Size area = content_->getContentSize();
    auto list = eng::ui::ListView::create();
    list->setName("ListView_chat");
    list->setDirection(eng::ui::ScrollDirection::VERTICAL);
    list->setBounceEnabled(true);
    list->setContentSize({area.width, full ? area.height : area.height * 0.85f});
    list->setAnchorPoint({0, 0});
    list->setPosition({0, 0});
    content_->addChild(list);
    listView_ = list.get();
}

void ChatPanelView::expressionBtnCall() {
    chatType_ = 1;
    initChatListView(false);
    showExpressMenu();
    showExpressionIcon();
}

void ChatPanelView::wordPraseBtnCall() {
    chatType_ = 2;
    initChatListView(true);
    showCommonUseSpeech();
}

void ChatPanelView::recordChatBtnCall() {
    chatType_ = 3;
    initChatListView(true);
    showInfoList();
}

void ChatPanelView::showExpressMenu() {
    auto menu = eng::LayoutLoader::getInstance().load(MENU_LAYOUT).root;
    const eng::Size area = content_->getContentSize();
    menu->setAnchorPoint({0.5f, 0.5f});
    menu->setPosition({area.width / 2, area.height * 0.9f});
    content_->addChild(menu);
    // The button callbacks hold the menu as a raw pointer: they belong to its own children, and a
    // shared one would keep the menu alive in a cycle.
    eng::Node* m = menu.get();
    markMenu(*m, 1);
    felt::onClick(felt::require<eng::ui::Widget>(m, "Button_1", MENU_LAYOUT), [this, m] { markMenu(*m, 1); });
    felt::onClick(felt::require<eng::ui::Widget>(m, "Button_2", MENU_LAYOUT), [this, m] {
        markMenu(*m, 2);
        selectVipOrNormalFace();
    });
}

// Lights one of the two menu buttons: the chosen one shows its Sprite_2 and white text, the other
// hides the sprite and dims the text.
void ChatPanelView::markMenu(eng::Node& menu, int chosen) {
    auto& b1 = felt::require(&menu, "Button_1", MENU_LAYOUT);
    auto& b2 = felt::require(&menu, "Button_2", MENU_LAYOUT);
    felt::require(&b1, "Sprite_2", MENU_LAYOUT).setVisible(chosen == 1);
    felt::require(&b2, "Sprite_2", MENU_LAYOUT).setVisible(chosen == 2);
    const eng::Color4B white{255, 255, 255, 255}, dim{MENU_DIM.r, MENU_DIM.g, MENU_DIM.b, 255};
    felt::require<eng::Label>(&b1, "Text_1", MENU_LAYOUT).setTextColor(chosen == 1 ? white : dim);
    felt::require<eng::Label>(&menu, "Text_2", MENU_LAYOUT).setTextColor(chosen == 2 ? white : dim);
}

void ChatPanelView::selectVipOrNormalFace() {
    if (!listView_) return;
    // Emptied first, or the faces would be added below those already shown.
    listView_->removeAllItems();
    showExpressionIcon();
}

void ChatPanelView::showExpressionIcon() {
    if (!listView_) return;
    const float w = listView_->getContentSize().width;
    for (int r = 1; r <= FACE_ROWS; ++r) {
        ExpressionRow row{{w, FACE_ROW_HEIGHT}, {}};
        // Four face ids a row, counted from 1: row 1 gets 1-4, row 2 gets 5-8 and row 6 gets
        // 21-24, which is why FACE_ROWS times four has to match the number of faces.
        for (int k = 4 * (r - 1) + 1; k <= 4 * r; ++k) row.data.push_back(k);
        auto icons = ExpressionIcon::create();
        icons->initExpression(row);
        listView_->pushBackItem(icons);
    }
}

void ChatPanelView::showCommonUseSpeech() {
    if (!listView_) return;
    // One phrase every 0.05 s. The steps run on the list itself, so a tab chosen meanwhile (which
    // removes the list) takes the rest of them with it.
    std::vector<eng::FiniteTimeActionPtr> steps;
    for (std::string_view phrase : DZCommonChatWords) {
        // Each phrase waits for the one before it, so the tenth appears after about 0.5 s. The
        // phrase is copied into a string for the callback, which runs later.
        steps.push_back(eng::DelayTime::create(PHRASE_STEP));
        steps.push_back(eng::CallFunc::create([this, p = std::string(phrase)] { showOneUseSpeech(p); }));
    }
    listView_->runAction(eng::Sequence::create(std::move(steps)));
}

void ChatPanelView::showOneUseSpeech(const std::string& phrase) {
    // A phrase is added only while the phrase tab is open and its list exists.
    if (chatType_ != 2 || !listView_) return;
    auto row = ChatVo::create(model_);
    row->setContentUseSpeech(phrase);
    listView_->pushBackItem(row);
}

void ChatPanelView::addHistoryRow(const ChatEntry& entry) {
    auto row = ChatVo::create(model_);
    const ChatRowData data{entry._data, entry._userID, entry._dataType};
    // The player's own entries use the own layout; without a model every entry is laid out as
    // another player's.
    if (model_ && model_->isSelfByUid(entry._userID))
        row->setContent(data, entry._dataType);
    else
        row->setContentForOther(data, entry._dataType);
    listView_->pushBackItem(row);
}

// Loads the stored history once, when the tab opens; later talk is appended by onReceiveData. The
// jump shows the newest row, as the entries are added in the model's order.
void ChatPanelView::showInfoList() {
    if (!listView_ || !model_) return;
    for (const auto& entry : model_->getChatInfo()) addHistoryRow(entry);
    listView_->jumpToBottom();
}

// Appends live talk while the history tab is open. Voice is tested first, then face, then text, so
// one message gives at most one row: type 4 for a voice, type 3 for a text. A voice that does not
// parse is dropped even if the message also carries a text.
void ChatPanelView::onReceiveData(const UserTalkData& talk) {
    if (chatType_ != 3 || !listView_) return;
    // The same rule as the table's history: a voice that can be read, a text from a seat.
    if (!talk.voice.empty()) {
        if (!ChatVoiceText::parse(talk.voice)) return;
        addHistoryRow({talk.userID, 4, talk.voice});
    } else if (talk.faceID != 0) {
        return;
    } else if (!talk.strTalk.empty()) {
        if (!model_ || !model_->getRoleInfoByUid(talk.userID)) return;
        addHistoryRow({talk.userID, 3, talk.strTalk});
    } else {
        return;
    }
    listView_->jumpToBottom();
}

// --- sending

void ChatPanelView::sendFace(int64_t faceID) {
    // Returning before closePanel keeps the panel open when nothing can be sent.
    if (getCansendMessage() || !logic_) return;
    TalkRequest talk;
    talk.faceID = faceID;
    logic_->requestUseFaceOrTalk(talk);
    closePanel();
}

void ChatPanelView::sendChatUsespeech(const std::string& phrase) {
    if (getCansendMessage() || !logic_) return;
    TalkRequest talk;
    talk.strTalk = phrase;
    logic_->requestUseFaceOrTalk(talk);
    closePanel();
}

void ChatPanelView::sendChat() {
    if (getCansendMessage() || !logic_) return;
    const std::string text = textField_->getString();
    // An empty line sends no request, yet the field is still cleared and the panel closes. A
    // player without a seat returned earlier, so the typed text stays.
    if (!text.empty()) {
        TalkRequest talk;
        talk.strTalk = text;
        logic_->requestUseFaceOrTalk(talk);
    }
    textField_->setString("");
    closePanel();
}

}  // namespace felt
