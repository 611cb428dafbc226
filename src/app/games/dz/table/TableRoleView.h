#pragma once
// One of the nine seats of the table, bound to a seat node of the table layout ("dz/dz_table_seat"
// embedded as FileNode_player1-9): name, stack, head, the last action, the turn countdown with its
// warnings, card backs of other players, the own hole cards with their best-hand label, the
// showdown cards, the winner's hand picture and the floating winnings. The table scene drives it
// from the table model's events; it reads the model only for the own seat and the public cards.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/games/dz/common/DZPai.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/Audio.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

namespace felt {

// What showFinalCard shows: the two cards (an absent or out-of-range code leaves its card alone)
// and the hand-type index 1-10.
struct FinalCardData {
    std::vector<int64_t> cards;
    int64_t cardType = 0;
};

// The winnings shown over the head: money for kind 1, experience for any other kind.
struct AddMoneyOrExp {
    int64_t money = 0;
    int64_t exp = 0;
};

class TableRoleView : public std::enable_shared_from_this<TableRoleView> {
public:
    static constexpr const char* LAYOUT = "dz/dz_table_seat";
    static constexpr const char* DESK = "dz/image/dz_desk/";
    static constexpr const char* OWN_HEAD_FRAME = "dz/image/dz_desk/desk_wjtou0..png";
    static constexpr float DEFAULT_CD = 15;
    static constexpr int NAME_WIDTH = 8;
    static constexpr uint8_t DIMMED = 100;

    // Action picture by player state 0-8 ("" none).
    static const std::string& operatePicture(int64_t state);
    // Winner picture by hand-type index 1-10 ("" for any other index).
    static const std::string& winPicture(int64_t index);
    // Head picture by sex and icon; an icon outside 1-10 takes 1.
    static std::string headPicture(int64_t sex, int64_t icon);
    // The stack as the seat writes it: plain below 10000, then two cut decimals with 万 or 亿.
    static std::string moneyText(int64_t amount);
    // The floating winnings: "+" and the amount, from 10000 on in 万 (":" in the bitmap font).
    static std::string addText(int64_t amount);
    // The own best-hand index for the hole and public cards: 0 when no label is shown (not two hole
    // cards, a face-down or bad hole card, more than five public cards), else 2-10.
    static int bestHandIndexOf(const std::vector<int64_t>& hand, const std::vector<int64_t>& publicCards);

    // A view bound to the seat node. Throws eng::Error when the node lacks a part the seat needs.
    template <class V = TableRoleView>
    static std::shared_ptr<V> create(eng::NodePtr seatNode, bool isRight) {
        auto v = std::make_shared<V>(std::move(seatNode), isRight);
        v->init();
        return v;
    }

    TableRoleView(eng::NodePtr seatNode, bool isRight);
    virtual ~TableRoleView();

    bool isSelf() const;
    void setUserInfo(SeatRecordPtr info);
    void setMoney(int64_t amount);
    void sitdown();
    void startCD(float seconds = DEFAULT_CD);
    void stopCD();
    void changeState();
    void playEffect();
    void showDealCard(const std::vector<int64_t>& codes, bool animated = false);
    void showSelfCardType();
    void showFinalCard(const FinalCardData& data);
    void showWinCardTypebyCardType(int64_t index);
    void showSelfAddMoneyOrExp(const AddMoneyOrExp& record, int kind, std::function<void()> done = {});
    void resetData();
    virtual void showPlayerInfoPanel();

    eng::Vec2 getPosition() const;
    eng::Vec2 getMoneyPos() const;
    eng::Vec2 getPlayerPos() const;
    void setVisible(bool shown);
    bool isVisible() const;

    // Opens the player card for a user id; the table installs it (nothing opens until then).
    static void setPlayerCardOpener(std::function<void(int64_t uid)> open);
    // A whole number 1-100 deciding the check sound; tests fix it.
    static void setRandom(std::function<int()> random);
    // The shared handle of the looped five-second warning.
    static eng::EffectHandle warningHandle();

    // --- the bound parts (the tutorial reaches into playerBtn and self_cards)
    const eng::NodePtr& root() const { return root_; }
    eng::ui::Button* playerBtn = nullptr;
    std::vector<DZPaiPtr> self_cards;  // empty on seats built without isRight
    std::vector<DZPaiPtr> finalCard;
    std::vector<eng::Sprite*> cards;
    eng::Label* name = nullptr;
    eng::Label* money = nullptr;
    eng::Label* operateTxt = nullptr;
    eng::Label* cardType = nullptr;
    eng::Node* cardTypePanel = nullptr;
    eng::Node* head = nullptr;
    eng::Sprite* headFrame = nullptr;
    eng::Sprite* operateSpr = nullptr;
    eng::Sprite* winCardType = nullptr;
    eng::Node* winPanel = nullptr;
    eng::Sprite* cdSpr = nullptr;
    const eng::ProgressTimerPtr& cdProgress() const { return cdProgress_; }

    const SeatRecordPtr& userInfo() const { return userInfo_; }
    bool isRight() const { return isRight_; }
    bool isCD() const { return isCD_; }
    bool finalState() const { return finalState_; }
    int64_t lastState() const { return lastState_; }

private:
    eng::NodePtr root_;
    bool isRight_;
    SeatRecordPtr userInfo_;
    eng::ProgressTimerPtr cdProgress_;
    bool isCD_ = false;
    bool keepCountdown_ = false;  // while the sit-down fade redraws the state
    bool finalState_ = false;
    int64_t lastState_ = 0;
    eng::ListenerId cardTypeListener_ = 0;

    void init();
    int64_t state() const;
    void hideOwnCards();
    void foldFlight();
    void showOperate(int64_t state);
    void showName();
};
using TableRoleViewPtr = std::shared_ptr<TableRoleView>;

}  // namespace felt
