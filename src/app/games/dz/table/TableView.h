#pragma once
// The cash table scene and the base of the match, sit-and-go and tutorial tables: draws the table
// model (seats, sit-down buttons, dealer marker, public cards, pots and bets, the action panel) and
// animates the course of a hand from the model's events, then pays the pots out, clears the table,
// and leaves it. Every event calls a virtual operation, so a subclass's override hears it. Action
// sequences of the scene (public cards, the seat glide, the settlement) run on the root node, so a
// redraw of the whole table can stop them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/common/VoiceCallBacks.h"
#include "app/games/dz/common/DZPai.h"
#include "app/games/dz/room/DZRoomViews.h"
#include "app/games/dz/table/DZPond.h"
#include "app/games/dz/table/TableAnimation.h"
#include "app/games/dz/table/TablePlayPanel.h"
#include "app/games/dz/table/TableRoleView.h"
#include "app/games/dz/table/chat/ChatEvents.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/EventDispatcher.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/ViewBase.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class Button;
enum class TouchEventType;
}
}  // namespace eng

namespace felt {

class TableModel;
class ViewRegistry;

inline constexpr const char* VIEW_ROOT_DZ_TABLE = "app.games.dz.table";
inline constexpr Event<> EVENT_COME_TO_FOREGROUND{"event_come_to_foreground"};

// Bottom centre of the dealer figure on the screen: deal flights start there, fold flights end there.
extern eng::Vec2 GLOBALE_DZ_TABLE_DEALER_POSITION;

// Registers the table scenes of the cash game.
void registerDZTableViews(ViewRegistry& views);

// A run of consecutive pots won by the same seats in the same order, paid out in one step.
struct SettleGroup {
    std::vector<int> seat;      // winners' client seats
    std::vector<size_t> ponds;          // pot indexes, 0 = main pot
    std::vector<int64_t> pondMoney;     // each pot's amount, as ponds
    int64_t money = 0;                  // sum of the group's pots
};

class TableView : public ViewBase, public TableAnimationView {
public:
    static constexpr const char* NAME = "TableView";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_table";
    static constexpr const char* WIN_PICTURE = "dz/image/dz_desk/tx_youwin.png";
    static constexpr const char* PAI_TPS_PICTURE = "dz/image/dz_desk/guide_pai.png";
    static constexpr const char* CHIP_PICTURE = "dz/image/dz_desk/desk_cm1.png";
    static constexpr const char* FIREWORKS_LAYOUT = "dz/dz_animation_yanhua";
    static constexpr int CARD_TYPE_ANIMATION_TAG = 100;
    static constexpr int FIREWORKS_TAG = 101;
    static constexpr int WIN_PICTURE_TAG = 101;
    static constexpr int ITEM_ANIMATION_TAG = 100;
    static constexpr int PAI_TPS_TAG = 102;
    static constexpr int SETTLEMENT_ACTION_TAG = 230;  // the settlement's steps and its final clear
    static constexpr int SETTLE_CHIPS = 5;

    // Seconds.
    static constexpr float PUBLIC_CARD_GAP = 0.5f;
    static constexpr float SEAT_GLIDE = 0.4f;
    static constexpr float SEAT_REDRAW_AFTER_GLIDE = 0.5f;
    static constexpr float BET_TO_POND = 0.2f;
    static constexpr float CHIP_FADE = 0.1f;
    static constexpr float POND_APPEAR_DELAY = 0.3f;
    static constexpr float POND_FADE_IN = 0.4f;
    static constexpr float SETTLE_ONE_GROUP = 4.0f;
    static constexpr float SETTLE_ALL_GROUPS = 5.0f;
    static constexpr float SETTLE_CHIP_FLIGHT = 0.4f;
    static constexpr float WIN_PICTURE_RISE = 1.5f;
    static constexpr float PAI_TPS_IN = 0.3f;
    static constexpr float PAI_TPS_OUT = 0.4f;

    // Animation name by big-hand index 1-4 (royal flush, straight flush, four of a kind, full
    // house); empty for any other index.
    static std::string cardTypeAnimationName(int64_t index);
    // The groups of a settlement, in order.
    static std::vector<SettleGroup> settleGroups(const std::vector<SettleEntry>& entries);
    // The step length for that many groups; 0 when there is none.
    static float settleStepSeconds(size_t groups);

    TableView();
    ~TableView() override;

    // --- operations (the subclasses override or call these)
    void onEnter() override;
    void onExit() override;
    virtual void initAllRole();
    virtual void initUI();
    virtual void initListener();
    virtual void updateTableData(const std::optional<TurnTimeData>& turn);
    virtual void playerSitdown(const SeatRecordPtr& info);
    virtual void updateSeat(const UpdateSeatData& data);
    virtual void setDealer();
    virtual void updatePlayerData(const SeatRecordPtr& info);
    virtual void playerTurn(const PlayerTurnData& turn);
    virtual void playRep(int64_t result);
    virtual eng::Vec2 getDealerPosition();
    virtual void dealCard(const RoleTable& roles);
    virtual void dealPublicCard(const OpenPublicCardData& data, bool notFlip = false);
    virtual void showFinalCard(const SeatRecordPtr& info);
    virtual void settlePond(const std::vector<SettleEntry>& entries);
    virtual void roundOver(const std::vector<int64_t>& ponds);
    virtual void clearTable();
    virtual void freshAllRole();
    virtual void enterPlay();
    virtual void enterStandBy();
    virtual void onSitdownSeat(int clientSeat);
    virtual void quitTable(int64_t result = 0);
    void requestQuit();
    virtual void onBack();
    virtual void showBackButtonPanel();
    virtual void recycleBackButtonPanel();
    virtual void showPaiTps();
    virtual void handleChatButtonDisplay(bool shown);
    virtual void setCardGrayExceptChoiceCardbyChoiceCardAndWinnerInfo(const std::vector<int64_t>& choiceCard,
                                                                      const std::vector<DZPaiPtr>& cards);
    virtual void playCardTypeAnimationByCardType(int64_t index);
    virtual void useProp(const UsePropData& data);
    virtual void showItemAnimationById(int clientSeat, int propId);
    virtual void hideOperate();
    virtual void tableTurnAction();
    // --- talk at the table: bubbles and faces over the seats, the voice queue, push-to-talk
    virtual void chatBtnCall(eng::ui::TouchEventType type);
    std::filesystem::path createTempFilePath(const std::string& name) const;
    virtual void startRecordVoice();
    virtual void finishRecord();
    virtual void ChatTalkCall(const UserTalkData& talk);
    virtual void showButtleFace(const UserTalkData& talk, int clientSeat);
    virtual void showChatBubble(const UserTalkData& talk, int clientSeat);
    // One seat's mark, or all nine.
    virtual void refAllBubble(std::optional<int> clientSeat = std::nullopt);
    virtual void chatUpFileCall(const ChatVoiceUpLoadData& data);
    virtual void showVoiceorPanel();
    // Plays a voice text now (a tap on a history row); a queued message it cuts off is done.
    virtual void playVoice(const std::string& voice, int64_t userID);
    virtual void clearVoice();
    virtual void playNextVoice();
    virtual void onTuchMoveIsZome();
    virtual void voiceUpLoad(const ChatUpLoadData& data);
    virtual void updateBackmusic(int kind, bool ended);
    virtual void checkVoice(const VoiceStatusData& status);
    void clearVoiceForExitTable();
    virtual void showWinTps();
    virtual void reconnectLoginResponse(std::optional<int64_t> tableID);
    virtual void enterForeground();
    virtual void playFoldAnimation(const FoldAnimationData& data);
    virtual void playFlipCardAnimation(const DZPaiFlipData& flip);

    // TableAnimationView
    eng::Node* getRootNode() override { return this; }
    std::optional<eng::Vec2> getPlayerPos(int seat) override;

    // --- the bound nodes, by client seat 1-9 (index 0 unused) or position 1-5
    std::array<TableRoleViewPtr, TABLE_SEATS + 1> t_role{};
    std::array<eng::ui::Button*, TABLE_SEATS + 1> t_seat_btn{};
    std::array<DZPaiPtr, MAX_PUBLIC_CARDS + 1> t_card{};
    std::array<std::unique_ptr<DZPond>, MAX_PONDS + 1> t_pond{};
    std::array<std::unique_ptr<DZPond>, TABLE_SEATS + 1> t_bet{};
    std::array<eng::Sprite*, TABLE_SEATS + 1> t_dealers{};
    eng::Label* tableName = nullptr;
    eng::Label* tableBlind = nullptr;
    eng::Label* totalPond = nullptr;
    eng::Label* totalPondValue = nullptr;
    std::unique_ptr<TablePlayPanel> tablePlayPanel;
    eng::ui::Button* chatBtn = nullptr;
    eng::Node* animationPanel = nullptr;
    eng::Node* resourceNode_ = nullptr;

    // The push-to-talk state.
    bool isVoiceing = false;     // a recording runs
    bool IsPlayVoice = false;    // a voice message plays
    // A finished recording still waits for its upload to be sent.
    bool isCansendVoice() const { return !sendable_.empty(); }
    int schedulerID = 0;         // 1 while the long-press timer is pending
    static constexpr float LONG_PRESS = 0.5f;
    static constexpr const char* LONG_PRESS_KEY = "TableView_longPress";
    static constexpr const char* RECORD_EXTENSION = ".amr";
    // Not in the game's text table, which has no words for it.
    static constexpr const char* VOICE_SEND_FAILED = "语音发送失败，请重试";

    bool hasQuit() const { return quit_; }
    bool isPaiTpsOpen() const { return paiTps_ != nullptr; }

protected:
    void onCreate() override;
    TableModel& model() const;
    // Clears the table for good and enters `scene` under `root`; once.
    void leaveTo(const char* root, const char* scene);

private:
    std::shared_ptr<TableModel> model_;
    eng::NodePtr paiTps_;
    bool quit_ = false;
    std::string recordName_;             // the running recording
    std::set<std::string> sendable_;     // finished, not cancelled recordings whose upload is due
    bool playingQueue_ = false;          // the message playing is the queue's head
    bool pressCancelled_ = false;

    void longPressFired();
    void playQueueHead();
    bool startPlaying(const std::string& voice, int64_t userID);

    void settleStep(const SettleGroup& group, bool first);
    void flySettleChips(size_t pond, int winner, int64_t money);
    void closePaiTps();
    void stopTurnCountdowns();
    static bool validSeat(int clientSeat) { return clientSeat >= 1 && clientSeat <= TABLE_SEATS; }
};

}  // namespace felt
