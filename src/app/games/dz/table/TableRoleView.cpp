/*
 * Draws one seat of the table from its record: name, money, head, last action, cards and turn
 * countdown. init must run before the methods that touch the nodes, on an object already owned by
 * a shared_ptr, because its callbacks hold weak pointers. setUserInfo stores a record and calls
 * changeState, which redraws by state, drives the countdown and plays the sounds; lastState_ moves
 * on only afterwards, so the redraw can tell a new fold from a repeated one. showFinalCard sets
 * finalState_, which holds back the normal name and action picture until resetData.
 */
#include "app/games/dz/table/TableRoleView.h"

#include <algorithm>
#include <array>
#include <random>
#include <utility>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCard.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/table/DZPond.h"
#include "app/games/dz/table/TableBackButtonPanel.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "platform/CTexasPokerAnalyse.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {

constexpr eng::Color3B CD_GREEN{0, 255, 0};
constexpr eng::Color3B CD_RED{255, 0, 0};
constexpr const char* ADD_FONT = "dz/image/dz_desk/experience_add_num.fnt";
constexpr const char* EXP_PICTURE = "dz/image/dz_desk/desk_jy.png";

// One handle for all seats: stopCD on any seat stops the loop, whichever seat started it.
eng::EffectHandle g_warning = eng::NO_EFFECT;
std::function<void(int64_t)> g_openPlayerCard;
std::function<int()> g_random;

// The installed source, if there is one, replaces the generator and should give the same range, 1
// to 100 with both ends included.
int randomPercent() {
    if (g_random) return g_random();
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 100)(engine);
}

void playKey(std::string_view key) { DZSound::playEffect(DZSound::effectFile(key)); }

std::shared_ptr<TableModel> tableModel() { return Registry::shared().getShared<TableModel>("DZTableModel"); }

bool knownState(int64_t s) { return s >= PlayerState::look && s <= PlayerState::out; }

eng::Vec2 worldCentre(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace

// The state number is the index, so the order of the pictures must follow PlayerState. An empty
// string means the state has no picture. The arrays are static, which keeps the returned reference
// valid after the call.
const std::string& TableRoleView::operatePicture(int64_t state) {
    static const std::array<std::string, 9> pictures = {
        "", "", "dz/image/dz_desk/desk_wjz6.png", "dz/image/dz_desk/desk_wjz2.png",
        "dz/image/dz_desk/desk_wjz1.png", "dz/image/dz_desk/desk_wjz5.png", "dz/image/dz_desk/desk_wjz3.png",
        "dz/image/dz_desk/desk_wjz4.png", ""};
    static const std::string none;
    return knownState(state) ? pictures[static_cast<size_t>(state)] : none;
}

// Hand types run from 1 to 10; entry 0 is the empty answer for all other numbers.
const std::string& TableRoleView::winPicture(int64_t index) {
    static const std::array<std::string, 11> pictures = {
        "", "dz/image/dz_desk/desk_hjthsy.png", "dz/image/dz_desk/desk_thsy.png", "dz/image/dz_desk/desk_4ty.png",
        "dz/image/dz_desk/desk_hly.png", "dz/image/dz_desk/desk_thy.png", "dz/image/dz_desk/desk_szy.png",
        "dz/image/dz_desk/desk_3ty.png", "dz/image/dz_desk/desk_ldy.png", "dz/image/dz_desk/desk_dzy.png",
        "dz/image/dz_desk/desk_gpy.png"};
    return index >= 1 && index <= 10 ? pictures[static_cast<size_t>(index)] : pictures[0];
}

// Icons outside 1-10 fall back to 1: sex 1 with icon 12 gives b1.png, and sex 2 with icon 3 gives
// g3.png.
std::string TableRoleView::headPicture(int64_t sex, int64_t icon) {
    if (icon < 1 || icon > 10) icon = 1;
    return std::string("dz/image/dz_common/tykj/") + (sex == 1 ? "b" : "g") + std::to_string(icon) + ".png";
}

std::string TableRoleView::moneyText(int64_t amount) {
    // The table's amount text, except that a stack below 1 still shows its number.
    return amount >= 1 ? DZPond::amountText(amount) : std::to_string(amount);
}

// 12345 becomes "+1.23:" and 9999 becomes "+9999"; the colon belongs to the scaled form only.
std::string TableRoleView::addText(int64_t amount) {
    if (amount >= 10000) return "+" + scaledText(amount, 10000, 2) + ":";
    return "+" + std::to_string(amount);
}

// Returns 0 when there is no hand to judge: not exactly two own cards, an own card without a face,
// or too many public cards. showSelfCardType takes 0 as the sign to hide its panel. Fewer public
// cards are fine, so the hand can be named before all of them lie open.
int TableRoleView::bestHandIndexOf(const std::vector<int64_t>& hand, const std::vector<int64_t>& publicCards) {
    if (hand.size() != 2 || publicCards.size() > static_cast<size_t>(MAX_PUBLIC_CARDS)) return 0;
    for (int64_t c : hand)
        if (!DZCard::isFace(c)) return 0;
    platform::CTexasPokerAnalyse analyse;
    for (int64_t c : hand) analyse.AddCard(static_cast<int>(c));
    for (int64_t c : publicCards) analyse.AddCard(static_cast<int>(c));
    return platform::bestHandIndex(analyse);
}

void TableRoleView::setPlayerCardOpener(std::function<void(int64_t)> open) { g_openPlayerCard = std::move(open); }
void TableRoleView::setRandom(std::function<int()> random) { g_random = std::move(random); }
eng::EffectHandle TableRoleView::warningHandle() { return g_warning; }

// Only stores the node. The rest waits for init, since weak_from_this gives an empty pointer while
// the constructor runs.
TableRoleView::TableRoleView(eng::NodePtr seatNode, bool isRight) : root_(std::move(seatNode)), isRight_(isRight) {
    if (!root_) throw eng::Error("TableRoleView: no seat node");
}

TableRoleView::~TableRoleView() {
    // Only a right-hand seat registers this listener, so on other seats the id is unset.
    if (cardTypeListener_) eng::Director::getInstance().getEventDispatcher().removeListener(cardTypeListener_);
}

void TableRoleView::init() {
    eng::Node* r = root_.get();
    // The plain pointers set from here on point into the tree under root_ and own nothing; they
    // hold only as long as those nodes stay in it.
    name = &require<eng::Label>(r, "Text_name", LAYOUT);
    money = &require<eng::Label>(r, "Text_money", LAYOUT);
    head = &require<eng::ui::ImageView>(r, "Image_head", LAYOUT);
    headFrame = &require<eng::Sprite>(r, "Sprite_head", LAYOUT);
    operateSpr = &require<eng::Sprite>(r, "Sprite_operate", LAYOUT);
    operateTxt = &require<eng::Label>(r, "Text_operate", LAYOUT);
    winCardType = &require<eng::Sprite>(r, "Sprite_winCardType", LAYOUT);
    winPanel = &require<eng::Node>(r, "Image_winPanel", LAYOUT);
    playerBtn = &require<eng::ui::Button>(r, "Button_player", LAYOUT);
    cdSpr = &require<eng::Sprite>(r, "Sprite_headcd", LAYOUT);
    cards = {&require<eng::Sprite>(r, "Sprite_poker1", LAYOUT), &require<eng::Sprite>(r, "Sprite_poker2", LAYOUT)};
    finalCard = {DZPai::create(require<eng::Node>(r, "FileNode_finalCard_1", LAYOUT)),
                 DZPai::create(require<eng::Node>(r, "FileNode_finalCard_2", LAYOUT))};

    operateSpr->setVisible(false);
    operateTxt->setVisible(false);
    winCardType->setVisible(false);
    winPanel->setVisible(false);
    for (auto* c : cards) c->setVisible(false);
    for (auto& c : finalCard) c->setVisible(false);

    if (isRight_) {
        self_cards = {DZPai::create(require<eng::Node>(r, "FileNode_shoupai1", LAYOUT)),
                      DZPai::create(require<eng::Node>(r, "FileNode_shoupai2", LAYOUT))};
        cardTypePanel = &require<eng::Node>(r, "Sprite_paixing", LAYOUT);
        cardType = &require<eng::Label>(cardTypePanel, "Text_paixing", LAYOUT);
        // The own cards stay at full strength on a dimmed seat.
        for (auto& c : self_cards) c->root()->setCascadeOpacityEnabled(false);
        cardTypePanel->setCascadeOpacityEnabled(false);
        hideOwnCards();
        // A weak pointer lets the listener do nothing once the seat is gone, and does not keep the
        // seat alive by itself.
        std::weak_ptr<TableRoleView> weak = weak_from_this();
        cardTypeListener_ = listen(EVENT_ROLE_SHOW_SELF_CARD_TYPE, r, [weak] {
            if (auto self = weak.lock()) self->showSelfCardType();
        });
    } else {
        // The layout carries the own-card nodes on every seat; only the right half shows them.
        for (const char* n : {"FileNode_shoupai1", "FileNode_shoupai2", "Sprite_paixing"})
            if (auto* node = getNode(r, n)) node->setVisible(false);
    }

    setDefaultFont(name);
    setDefaultFont(money);
    setDefaultFont(operateTxt);

    // The layout's ring sprite serves as a template: the timer copies its texture, position and z
    // order, and the sprite itself is then hidden. The timer starts at 0 percent, so no ring shows
    // until startCD.
    auto ringPicture = eng::Sprite::create();
    ringPicture->setTexture(cdSpr->getTextureName());
    cdProgress_ = eng::ProgressTimer::create(ringPicture);
    cdProgress_->setReverseDirection(true);
    cdProgress_->setPercentage(0);
    cdProgress_->setPosition(cdSpr->getPosition());
    cdProgress_->setName("ProgressTimer_cd");
    cdSpr->setVisible(false);
    headFrame->addChild(cdProgress_, cdSpr->getLocalZOrder());

    std::weak_ptr<TableRoleView> weak = weak_from_this();
    onClick(*playerBtn, [weak] {
        if (auto self = weak.lock()) self->showPlayerInfoPanel();
    });
}

// A seat without a record counts as looking on.
int64_t TableRoleView::state() const { return userInfo_ ? userInfo_->state : PlayerState::look; }

// The seat range is checked before the model is asked, so a bad server seat is never taken for the
// own one. It also needs the player to be seated.
bool TableRoleView::isSelf() const {
    if (!userInfo_ || userInfo_->seat < 0 || userInfo_->seat >= TABLE_SEATS) return false;
    auto model = tableModel();
    return model && model->isSitdown() && model->isSelf(userInfo_->seat);
}

void TableRoleView::setUserInfo(SeatRecordPtr info) {
    if (!info) {
        eng::log::warn("TableRoleView:setUserInfo: no record; the seat keeps what it shows");
        return;
    }
    if (info->seat < 0 || info->seat >= TABLE_SEATS)
        eng::log::warn("TableRoleView:setUserInfo: server seat {} is outside 0-8; not the own seat", info->seat);
    userInfo_ = std::move(info);
    name->setString(cutStringUTF8(userInfo_->strNickName, NAME_WIDTH));
    // Money, name and head are set before changeState, which deals only with what depends on the
    // state.
    setMoney(userInfo_->money);
    if (isSelf()) headFrame->setTexture(OWN_HEAD_FRAME);
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(head))
        image->loadTexture(headPicture(userInfo_->sex, userInfo_->icon));
    changeState();
    // Set after the redraw: changeState and playEffect compare the new state with the old one, so
    // a second record with fold starts neither another card flight nor another fold sound.
    lastState_ = userInfo_->state;
    // Has to come last, because changeState makes the root visible.
    if (userInfo_->isEmpty) root_->setVisible(false);
}

void TableRoleView::setMoney(int64_t amount) { money->setString(moneyText(amount)); }

void TableRoleView::sitdown() {
    root_->setVisible(true);
    root_->setOpacity(0);
    std::weak_ptr<TableRoleView> weak = weak_from_this();
    // A turn can begin while the seat fades in: its countdown must outlive the fade's redraw.
    root_->runAction(eng::Sequence::create(eng::FadeTo::create(0.5f, DIMMED), eng::CallFunc::create([weak] {
                                               auto self = weak.lock();
                                               if (!self) return;
                                               // While a countdown runs, the flag makes the stopped
                                               // step in changeState skip both stopCD and the event
                                               // that hides the action controls. It is cleared
                                               // straight after the call, so later redraws stop the
                                               // countdown as usual.
                                               self->keepCountdown_ = self->isCD_;
                                               self->changeState();
                                               self->keepCountdown_ = false;
                                           })));
}

void TableRoleView::showName() {
    name->setVisible(true);
    operateSpr->setVisible(false);
    winCardType->setVisible(false);
    winPanel->setVisible(false);
}

void TableRoleView::showOperate(int64_t s) {
    name->setVisible(false);
    operateSpr->setTexture(operatePicture(s));
    operateSpr->setVisible(true);
}

// Redraws the seat in a fixed order: the state switch, then the sound, then the cards, and last
// the final-state override. Unknown states are drawn as look, but playEffect reads the state again
// and stays silent for them.
void TableRoleView::changeState() {
    int64_t s = state();
    if (!knownState(s)) {
        eng::log::warn("TableRoleView:changeState: unknown player state {}; drawn as looking on", s);
        s = PlayerState::look;
    }
    root_->setVisible(true);
    const bool self = isSelf();
    // Shared by all states except acting. The own seat also tells the table to hide the action
    // controls, as its turn is over.
    auto stopped = [&] {
        if (keepCountdown_) return;
        stopCD();
        if (self) raise(EVENT_TABLE_HIDE_OPERATE);
    };
    switch (s) {
    case PlayerState::look:
        root_->setOpacity(DIMMED);
        showName();
        for (auto* c : cards) c->setVisible(false);
        stopped();
        break;
    case PlayerState::no_action:
        root_->setOpacity(255);
        showName();
        stopped();
        break;
    case PlayerState::check:
    case PlayerState::follow:
    case PlayerState::raise:
    case PlayerState::allin:
        root_->setOpacity(255);
        showOperate(s);
        stopped();
        break;
    case PlayerState::fold:
        root_->setOpacity(DIMMED);
        showOperate(s);
        stopped();
        if (lastState_ != PlayerState::fold) foldFlight();
        break;
    case PlayerState::acting:
        root_->setOpacity(255);
        showOperate(s);
        // A repeated record for the same turn must not refill a ring that is already running.
        // DEFAULT_CD is used only if nobody has started the countdown with its own length.
        if (!isCD_) startCD(DEFAULT_CD);
        break;
    case PlayerState::out:
        showName();
        for (auto* c : cards) c->setVisible(false);
        stopped();
        break;
    }

    playEffect();

    // The conditional yields a temporary, a copy of the hand or an empty list, and the const
    // reference keeps it alive to the end of the method.
    const auto& hand = userInfo_ ? userInfo_->handCard : std::vector<int64_t>{};
    if (hand.size() == 2) {
        // The own hand is turned up at once, without animation, except in no_action and out. Other
        // seats only get their card sprites shown, and not after the final cards are out, since
        // these would then cover the same hand twice.
        if (self) {
            if (s != PlayerState::no_action && s != PlayerState::out) showDealCard(hand, false);
        } else if (!finalState_ && s != PlayerState::out) {
            showDealCard(hand);
        }
    } else {
        // Anything but two cards means no hand to show, so the own cards and the final cards are
        // both hidden.
        if (isRight_) hideOwnCards();
        for (auto& c : finalCard) c->setVisible(false);
    }
    // The switch above may have brought back the name or the action picture; after showFinalCard
    // both must stay hidden.
    if (finalState_) {
        name->setVisible(false);
        operateSpr->setVisible(false);
    }
}

// Sends the world position where the folded cards take off. The own seat starts from its first
// face card, using the background node if there is one; other seats start from the first card
// sprite.
void TableRoleView::foldFlight() {
    eng::Vec2 start;
    if (isSelf() && !self_cards.empty()) {
        raise(EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN, true);
        const eng::Node* bg = self_cards[0]->bg();
        start = worldCentre(bg ? bg : self_cards[0]->root().get());
    } else {
        start = worldCentre(cards[0]);
    }
    raise(EVENT_TABLE_PLAY_FOLD_ANIMATION, FoldAnimationData{start});
}

void TableRoleView::playEffect() {
    const int64_t s = state();
    const bool male = userInfo_ && userInfo_->sex == 1;
    auto voice = [male](const char* m, const char* f) { playKey(male ? m : f); };
    switch (s) {
    case PlayerState::check:
        // 51 to 100 gives the knock and 1 to 50 the voice, so each has an even chance with the
        // default generator.
        if (randomPercent() > 50)
            playKey("CHECK_KNOCK_TABLE");
        else
            voice("MALE_CHECK", "FEMALE_CHECK");
        break;
    case PlayerState::follow:
        voice("MALE_CALL", "FEMALE_CALL");
        playKey("CHIPS_CALL");
        break;
    case PlayerState::raise:
        voice("MALE_RAISE", "FEMALE_RAISE");
        playKey("CHIPS_RAISE_OR_ALLIN");
        break;
    case PlayerState::fold:
        if (lastState_ != PlayerState::fold) {
            voice("MALE_FOLD", "FEMALE_FOLD");
            playKey("FOLD");
        }
        break;
    case PlayerState::allin:
        voice("MALE_ALLIN", "FEMALE_ALLIN");
        playKey("SURPRISE_ALLIN");
        break;
    default:
        break;
    }
}

// Drains the ring from 100 to 0 while it turns from green to red, then calls stopCD. Starting
// again first clears the old run, so two sets of actions never work on the same ring.
void TableRoleView::startCD(float seconds) {
    stopCD();
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(seconds > 0)) {
        eng::log::warn("TableRoleView:startCD: {} seconds; the countdown does not run", seconds);
        return;
    }
    isCD_ = true;
    cdProgress_->setPercentage(100);
    cdProgress_->setColor(CD_GREEN);
    std::weak_ptr<TableRoleView> weak = weak_from_this();
    cdProgress_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ProgressFromTo::create(seconds, 100, 0), eng::TintTo::create(seconds, CD_RED)),
        eng::CallFunc::create([weak] {
            if (auto self = weak.lock()) self->stopCD();
        })));
    if (!isSelf()) return;
    // With 15 seconds the notice sounds after 5 and the loop starts after 10. With 8 seconds there
    // is no notice and the loop starts after 3. Both delays run on the ring, so stopAllActions in
    // stopCD cancels them too.
    if (seconds - 10 > 0)
        cdProgress_->runAction(eng::Sequence::create(eng::DelayTime::create(seconds - 10),
                                                     eng::CallFunc::create([] { playKey("MY_TURN_LEFT_TEN_SECOND"); })));
    if (seconds - 5 > 0)
        cdProgress_->runAction(eng::Sequence::create(eng::DelayTime::create(seconds - 5), eng::CallFunc::create([] {
            // The handle is kept because a looping sound goes on until stopCD stops it.
            g_warning = DZSound::playEffectLoop(DZSound::effectFile("MY_TURN_LEFT_FIVE_SECOND"));
        })));
}

// Also runs when no countdown is active, as startCD and most redraws call it; the handle is then
// NO_EFFECT. Resetting the handle keeps a later call from stopping an old sound again.
void TableRoleView::stopCD() {
    isCD_ = false;
    cdProgress_->stopAllActions();
    cdProgress_->setPercentage(0);
    DZSound::stopEffect(g_warning);
    g_warning = eng::NO_EFFECT;
}

void TableRoleView::hideOwnCards() {
    for (auto& c : self_cards) c->setVisible(false);
    if (cardTypePanel) cardTypePanel->setVisible(false);
}

// On another player's seat the codes are ignored and only the card sprites appear. On the own seat
// the sprites give way to the cards with faces.
void TableRoleView::showDealCard(const std::vector<int64_t>& codes, bool animated) {
    if (!isSelf() || self_cards.empty()) {
        for (auto* c : cards) c->setVisible(true);
        return;
    }
    for (auto* c : cards) c->setVisible(false);
    if (codes.size() < 2) {
        eng::log::warn("TableRoleView:showDealCard: {} cards; the own cards stay as they are", codes.size());
        return;
    }
    if (!animated) {
        self_cards[0]->turnToValue(codes[0], false);
        self_cards[1]->turnToValue(codes[1], false);
        return;
    }
    // The second card turns only when the first has finished. Its pointer and code are copied into
    // the callback, because the codes list may be gone by then.
    const DZPaiPtr second = self_cards[1];
    const int64_t code2 = codes[1];
    self_cards[0]->turnToValue(codes[0], true, 0.15f, [second, code2] { second->turnToValue(code2, true, 0.15f); });
}

void TableRoleView::showSelfCardType() {
    if (!isSelf() || !cardTypePanel) return;
    // Index 0 hides the panel, so it also vanishes without a model, without a valid hand and once
    // the final cards are shown.
    int index = 0;
    if (!finalState_ && userInfo_) {
        auto model = tableModel();
        index = model ? bestHandIndexOf(userInfo_->handCard, model->getPublicCard()) : 0;
    }
    if (index == 0) {
        cardTypePanel->setVisible(false);
        return;
    }
    cardType->setString(DZCommonWords::get(HAND_TYPE_KEYS[static_cast<size_t>(index)]));
    cardTypePanel->setVisible(true);
}

// Setting finalState_ first marks the hand as finished for later redraws and for showSelfCardType.
// A card without a face is skipped while the other is still turned, and a hand type outside 1-10
// only costs the hand name.
void TableRoleView::showFinalCard(const FinalCardData& data) {
    finalState_ = true;
    for (size_t i = 0; i < finalCard.size() && i < data.cards.size(); ++i) {
        const int64_t code = data.cards[i];
        if (!DZCard::isFace(code)) {
            eng::log::warn("TableRoleView:showFinalCard: card {} has no face; left alone", code);
            continue;
        }
        finalCard[i]->setData(code);
        finalCard[i]->setVisible(false);
        finalCard[i]->turnToValue(code, true, 0.3f);
    }
    if (data.cardType >= 1 && data.cardType <= 10) {
        operateTxt->setString(DZCommonWords::get(HAND_TYPE_KEYS[static_cast<size_t>(data.cardType)]));
        operateTxt->setVisible(true);
    } else {
        eng::log::warn("TableRoleView:showFinalCard: hand type {} is outside 1-10; no hand name", data.cardType);
        operateTxt->setVisible(false);
    }
    for (auto* c : cards) c->setVisible(false);
    if (isRight_) hideOwnCards();
    operateSpr->setVisible(false);
    name->setVisible(false);
}

void TableRoleView::showWinCardTypebyCardType(int64_t index) {
    // Zero or less means nothing to show and passes silently; only a number above 10 is logged.
    if (index <= 0) return;
    if (index > 10) {
        eng::log::warn("TableRoleView:showWinCardTypebyCardType: hand type {} is outside 1-10", index);
        return;
    }
    // The win panel replaces the action picture, the hand name set by showFinalCard and the
    // player's name.
    operateSpr->setVisible(false);
    operateTxt->setVisible(false);
    winPanel->setVisible(true);
    winCardType->setTexture(winPicture(index));
    winCardType->setVisible(true);
    name->setVisible(false);
}

// Floats a gain above the head: kind 1 is money, and any other kind is experience with a picture
// beside it. The label rises for 1 second, fades for 0.3, removes itself, and then done is called
// if it was given.
void TableRoleView::showSelfAddMoneyOrExp(const AddMoneyOrExp& record, int kind, std::function<void()> done) {
    auto label = eng::ui::GlyphLabel::create({}, ADD_FONT);
    int64_t amount = 0;
    eng::SpritePtr mark;
    if (kind == 1) {
        amount = record.money;
        if (userInfo_) {
            // Money is added to the record itself as well as to the text, so a redraw from this
            // record shows the new sum.
            userInfo_->money += amount;
            setMoney(userInfo_->money);
        }
    } else {
        amount = record.exp;
    }
    label->setString(addText(amount));
    const eng::Size ls = label->getContentSize();
    if (kind != 1) {
        mark = eng::Sprite::create(EXP_PICTURE);
        const eng::Size ms = mark->getContentSize();
        // With a centred anchor, half its own width to the left puts the picture's right edge on
        // the label's left edge.
        mark->setPosition({-ms.width / 2, ls.height / 2 + 3});
        label->addChild(mark);
    }
    // One above the highest child keeps the label in front of the head frame's other children.
    int top = 0;
    for (const auto& c : headFrame->getChildren()) top = std::max(top, c->getLocalZOrder());
    // The head's centre goes through world space because the label becomes a child of headFrame.
    // With a scaled head height of 50 and a label height of 20, the label's centre lies 25 + 10 =
    // 35 above the head's centre.
    const eng::Vec2 headCentre = headFrame->convertToNodeSpace(worldCentre(head));
    const float headHeight = head->getContentSize().height * head->getScaleY();
    eng::Vec2 pos{headCentre.x, headCentre.y + headHeight / 2 + ls.height / 2};
    // The picture hangs out to the left, so the pair is moved right to balance it: a picture 40
    // wide and a label 60 wide give 10 + 15 = 25.
    if (mark) pos.x += mark->getContentSize().width / 4 + ls.width / 4;
    label->setPosition(pos);
    label->setName("Label_addMoneyOrExp");
    headFrame->addChild(label, top + 1);
    label->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, {0, 20}), eng::FadeOut::create(0.3f),
                                           eng::RemoveSelf::create(), eng::CallFunc::create([done = std::move(done)] {
                                               if (done) done();
                                           })));
}

// Prepares the seat for another hand. Clearing finalState_ lets changeState show names and action
// pictures again, and white removes any tint left on the final cards. The record and the countdown
// are not touched.
void TableRoleView::resetData() {
    for (auto& c : finalCard) {
        c->setVisible(false);
        c->setColor(DZPai::WHITE);
    }
    for (auto* c : cards) c->setVisible(false);
    if (isRight_) hideOwnCards();
    operateTxt->setVisible(false);
    showName();
    finalState_ = false;
}

// The opener is optional, and the event goes out whether or not one is installed.
void TableRoleView::showPlayerInfoPanel() {
    if (!userInfo_) return;
    if (g_openPlayerCard)
        g_openPlayerCard(userInfo_->uid);
    else
        eng::log::info("TableRoleView:showPlayerInfoPanel: no player card installed for {}", userInfo_->uid);
    raise(EVENT_TABLE_BACK_BUTTON_RECYCLING);
}

// This position is in the parent's coordinates, while the two getters below return centres in
// world space, so the values must not be mixed without converting them.
eng::Vec2 TableRoleView::getPosition() const { return root_->getPosition(); }
eng::Vec2 TableRoleView::getMoneyPos() const { return worldCentre(money); }
eng::Vec2 TableRoleView::getPlayerPos() const { return worldCentre(playerBtn); }
void TableRoleView::setVisible(bool shown) { root_->setVisible(shown); }
bool TableRoleView::isVisible() const { return root_->isVisible(); }

}  // namespace felt
