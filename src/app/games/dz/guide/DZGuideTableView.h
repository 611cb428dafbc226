#pragma once
// The tutorial table: the cash table scene playing a fixed script without the server. The script
// feeds the one table model, so the ordinary table draws seats, cards, bets and pots; the guide
// panels lay prompts and pointers over it. Stages 0-5 teach the hand patterns with two demo
// hands, stages 6-10 play a mock hand in which the learner may only press what a pointer shows.
// Every scripted step runs on the scene's own nodes, so nothing of the script outlives the scene.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/games/dz/table/TableView.h"
#include "packages/mvc/Event.h"

namespace felt {

class ViewRegistry;

inline constexpr const char* VIEW_ROOT_DZ_GUIDE = "app.games.dz.guide";

inline constexpr Event<> EVENT_DZ_GUIDE_QUICK_START_GAME{"DZGuide_Quick_Start_Game"};
inline constexpr Event<> EVENT_DZ_GUIDE_RESTART_GUIDE{"DZGuide_ReStart_Guide"};

// Registers the tutorial table.
void registerDZGuideViews(ViewRegistry& views);

// The stages, in the order they run.
enum class GuideStage : int {
    NotStart = -1,
    DealHandCardPrompt = 0,
    DealFirstCards = 1,
    DealPublicCards = 2,
    FindMaxPatterns = 3,
    FindWinner = 4,
    ShowAllPatterns = 5,
    StartMockGameFirstDeal = 6,
    MockGameFlop = 7,
    MockGameTurn = 8,
    MockGameRiver = 9,
    MockGameOver = 10,
};

// The mock hand's four players: server seat (= client seat, the learner sitting at 5) and name.
struct GuideMockPlayer {
    int64_t seat;
    int nameEntry;  // entry of GLOBAL_DZ_GUIDE_PLAYER_NAME, from 1
};

class DZGuideTableView : public TableView {
public:
    static constexpr const char* NAME = "DZGuideTableView";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_table_guide";
    static constexpr int MOCK_PROMPTS = 11;
    static constexpr int PATTERNS = 10;
    static constexpr int64_t MOCK_CHIPS = 1000;
    static constexpr int64_t MOCK_BIG_BLIND = 20;
    static constexpr size_t LEARNER = 2;  // index of the learner in MOCK_PLAYERS
    static constexpr std::array<GuideMockPlayer, 4> MOCK_PLAYERS = {{{2, 1}, {3, 2}, {5, 3}, {8, 4}}};
    static constexpr uint8_t DIMMED = 50;

    // Seconds.
    static constexpr float STEP = 1;
    static constexpr float DEMO_DEAL = 0.3f;
    static constexpr float DEMO_SLIDE = 0.5f;
    static constexpr float DEMO_FADE = 1;
    static constexpr float STAGE_PAUSE = 3;
    static constexpr float VS_FADE_IN = 0.5f;
    static constexpr float ARROW_LEG = 0.3f;
    static constexpr float ARROW_RISE = 20;
    static constexpr float FINGER_RISE = 150;
    static constexpr float FINGER_TIME = 1;

    DZGuideTableView();
    ~DZGuideTableView() override;

    // --- the table's operations the tutorial replaces
    void onEnter() override;
    void onExit() override;
    void initUI() override;
    void initListener() override;
    void clearTable() override;
    void updateTableData(const std::optional<TurnTimeData>& turn) override;
    void playerTurn(const PlayerTurnData& turn) override;
    void onSitdownSeat(int clientSeat) override;
    void onBack() override;
    void reconnectLoginResponse(std::optional<int64_t> tableID) override;
    void enterForeground() override;

    // --- its own
    void goToNextStage(int stage);
    void quitGuide();
    void restartGuide();
    void quickStartGame();
    void cleanGuideTable();
    void onGuideClick();
    void onMockPanelClick();
    void onSlideGetGuideValue();
    void promptArrowAnimation(eng::Node* node);
    void promptFingerAnimation(eng::Node* node);
    // Stops the pointer, hides it and puts it back at its place.
    void stopPointer(eng::Node* node);

    int stage() const { return stage_; }
    int64_t pot() const { return pot_; }
    const std::array<int64_t, 4>& chips() const { return chips_; }
    bool tapFlag() const { return tapFlag_; }
    bool endViewFlag() const { return endViewFlag_; }
    // The button (1 fold, 2 call or check, 3 raise) the running prompt points at; 0 for none.
    int wantedButton() const { return turn_ ? turn_->wanted : 0; }
    int64_t guideValue() const { return guideValue_; }

protected:
    void onCreate() override;

private:
    // One of the learner's turns: what the model is told, the prompts, the button and the press.
    struct LearnerTurn {
        int64_t minBet = 0;
        int64_t canCheck = 0;
        int wanted = 0;
        int slidePrompt = 0;       // the second prompt of a slider raise
        AddData range{};           // the slider's range of a raise
        int64_t guideValue = 0;    // the amount the slider must reach
        std::function<void()> press;  // the learner's action and the steps after it
    };

    int stage_ = static_cast<int>(GuideStage::NotStart);
    int64_t pot_ = 0;
    std::array<int64_t, 4> chips_{};
    bool tapFlag_ = false;
    bool endViewFlag_ = false;
    std::optional<LearnerTurn> turn_;
    int64_t guideValue_ = 0;
    // The own seat's record of the table last fed: while the model still holds it, the model
    // holds the script's table.
    std::weak_ptr<SeatRecord> fedSeat_;

    // Guide panel.
    eng::ui::Widget* guidePanel_ = nullptr;
    std::array<eng::Node*, 4> guidePrompts_{};
    std::array<DZPaiPtr, 4> demoCards_{};  // A1, A2, B1, B2
    std::array<eng::Vec2, 4> demoPlaces_{};
    std::array<eng::Vec2, 4> demoTargets_{};
    std::array<eng::Node*, 3> cardLabels_{};  // hand 1, hand 2, public
    std::array<DZPaiPtr, 5> bestA_{}, bestB_{};
    eng::Node* arrowA_ = nullptr;
    eng::Node* arrowB_ = nullptr;
    eng::Node* borderA_ = nullptr;
    eng::Node* borderB_ = nullptr;
    eng::Node* patternA_ = nullptr;
    eng::Node* patternB_ = nullptr;
    eng::Node* vs_ = nullptr;
    eng::Node* resultA_ = nullptr;
    eng::Node* resultB_ = nullptr;
    eng::Node* board_ = nullptr;

    // Mock panel and pointers.
    eng::ui::Widget* mockPanel_ = nullptr;
    std::array<eng::Node*, MOCK_PROMPTS + 1> mockPrompts_{};  // 1-11
    eng::Node* tapText_ = nullptr;
    eng::Node* borderFollow_ = nullptr;
    eng::Node* followArrow_ = nullptr;
    eng::Node* borderRaise_ = nullptr;
    eng::Node* raiseArrow_ = nullptr;
    eng::Node* confirmArrow_ = nullptr;
    eng::Node* finger_ = nullptr;
    std::vector<std::pair<eng::Node*, eng::Vec2>> pointerPlaces_;

    // A pointer's remembered place.
    eng::Vec2 placeOf(eng::Node* node) const;
    void buildGuidePanel();
    void buildMockPanel();
    void takeOverActionPanel();
    // Only what the running prompt points at may act: the other buttons, the quick raises, the
    // pre-actions and the tap beside the slider are off.
    void lockActionPanel();
    void setPanelTaps();

    // Runs the steps one after another on the scene, each after its pause.
    void runSteps(std::vector<std::pair<float, std::function<void()>>> steps);

    void runInitUI();
    void runDealHandCards();
    void runDealPublicCards();
    void runFindMaxPatterns();
    void runWinJudgement();
    void runShowAllPatterns();
    void mockStart();
    void mockFlop();
    void mockTurn();
    void mockRiver();
    void mockOver();

    void slideDemoCards(size_t first, float seconds, const std::array<eng::Vec2, 4>& to, bool fromDealer,
                        std::function<void()> done);
    void showBestFive(std::array<DZPaiPtr, 5>& places, const std::array<int64_t, 5>& codes);
    void resetDemoCards();

    void feedTable(const EnterTableData& table);
    // Empties the model if it still holds the script's table; never a table the server sent.
    void forgetScriptedTable();

    // The mock hand.
    void feedMockTable();
    void bet(size_t player, int64_t amount, int64_t state);
    void learnerTurn(LearnerTurn turn, int hidePrompt, int showPrompt);
    void onGuideButton(int position);
    void finishRaise();
    void dimCards(bool dim, bool firstHoleCard);
    void showMockPrompt(int index, bool shown);
    void roundOverMock();
};

}  // namespace felt
