/*
 * Plays a scripted poker lesson on the ordinary table view: first a demonstration with two
 * players, then a mock hand in which the learner presses the buttons. goToNextStage starts a
 * stage, the stage lays out timed steps with runSteps, and its last step asks for the next stage,
 * except where a tap or the learner's press has to come first. The script feeds the table's model
 * directly in place of the server, and the base view draws the result. Before the view is left,
 * the scripted table has to be taken out of the model again.
 */
#include "app/games/dz/guide/DZGuideTableView.h"

#include <string>

#include "app/MyApp.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/guide/DZGuideEndView.h"
#include "app/games/dz/guide/DZGuideStartView.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/GuideStateView.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

namespace {

// The codes labelled here and below fit one pattern: code / 4 + 2 is the rank and code % 4 the
// suit, with 0 spade, 1 heart, 2 club, 3 diamond. So 24 gives 6 + 2 = 8 and remainder 0, the spade
// 8.
constexpr std::array<int64_t, 2> DEMO_A = {10, 3};   // club 4, diamond 2
constexpr std::array<int64_t, 2> DEMO_B = {49, 8};   // heart ace, spade 4
constexpr std::array<int64_t, 5> DEMO_PUBLIC = {5, 18, 51, 12, 48};
// Both best hands are written out, not computed, so they must be changed together with the cards
// above. Player A's five take 3 and 10 from his hand and 5, 12 and 18 from the public cards;
// player B's take only 49 from his.
constexpr std::array<int64_t, 5> BEST_A = {3, 5, 10, 12, 18};   // straight
constexpr std::array<int64_t, 5> BEST_B = {48, 49, 51, 12, 18};  // three of a kind

constexpr std::array<int64_t, 2> LEARNER_HOLE = {49, 24};  // heart ace, spade 8
// Positions of the action buttons counted from 1; the matching entry in getButtonData() is one
// lower.
constexpr int CALL_BUTTON = 2, RAISE_BUTTON = 3;

// Going through playEffect means that the effects switch and a voice message in use silence the
// tutorial as well.
void play(std::string_view key) { DZSound::playEffect(DZSound::effectFile(key)); }

}  // namespace

void registerDZGuideViews(ViewRegistry& views) {
    views.add<DZGuideTableView>(VIEW_ROOT_DZ_GUIDE, DZGuideTableView::NAME, DZGuideTableView::RESOURCE_FILENAME);
}

DZGuideTableView::DZGuideTableView() = default;
DZGuideTableView::~DZGuideTableView() = default;

// --- the table's operations

void DZGuideTableView::onCreate() {
    // The table is built one step later, on stage, and the first stage follows at once.
    runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this] {
        // The stages come second because the first one leads straight on to the deal, which uses
        // the prompts and cards that buildGuidePanel has looked up.
        TableView::onCreate();
        goToNextStage(stage_);
    })));
}

void DZGuideTableView::onEnter() {
    // No back-key entry and no table music: the quit button is the way out.
    ViewBase::onEnter();
    // The track is paused and not stopped, so that resumeMusic in onExit can take it up again.
    DZSound::pauseMusic();
}

void DZGuideTableView::onExit() {
    // The learner's turn countdown loops its warning until stopped; it must not follow him out.
    for (const auto& role : t_role)
        if (role) role->stopCD();
    // After quitGuide this call finds fedSeat_ already empty and leaves the model alone, so both
    // ways out may call it.
    forgetScriptedTable();
    DZSound::resumeMusic();
    ViewBase::onExit();
}

// Puts a scripted table into the model and keeps a weak hold on the record at the learner's own
// seat. That record is the mark by which forgetScriptedTable later recognises the table as the
// tutorial's; a table fed without going through here would not be recognised.
void DZGuideTableView::feedTable(const EnterTableData& table) {
    model().updateTableData(table);
    fedSeat_ = model().getPlayInfoByClientSeat(SELF_CLIENT_SEAT);
}

void DZGuideTableView::forgetScriptedTable() {
    // A table the server sent meanwhile (a quick start's 221 fills the model before the scenes
    // change) made new records: that one stays.
    auto fed = fedSeat_.lock();
    // The locked pointer keeps the old record alive during the comparison, so a new record cannot
    // turn up at the same address and be taken for it. If the mark has expired or another record
    // sits there, quitTable is not called.
    if (fed && model().getPlayInfoByClientSeat(SELF_CLIENT_SEAT) == fed) model().quitTable();
    fedSeat_.reset();
}

// The base runs first because the lines below use tableName, chatBtn, the seat buttons and the
// roles without a check. What belongs to a real table is then hidden or made deaf to touch, and
// the tutorial's own panels are set up.
void DZGuideTableView::initUI() {
    TableView::initUI();
    tableName->setVisible(false);
    tableBlind->setVisible(false);
    if (auto* talk = find<eng::Node>("Image_heguanTalk")) talk->setVisible(false);
    require<eng::Node>("Button_tps").setVisible(false);
    require<eng::Node>("Button_menu").setVisible(false);
    chatBtn->setTouchEnabled(false);
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        t_seat_btn[static_cast<size_t>(i)]->setVisible(false);
        t_role[static_cast<size_t>(i)]->playerBtn->setTouchEnabled(false);
    }
    onClick("Button_quit_guide", [this] { quitGuide(); });
    // The order matters: buildMockPanel ends with setPanelTaps, which by then finds both panels.
    // takeOverActionPanel comes last and puts the script's handlers on the buttons the base has
    // prepared.
    buildGuidePanel();
    buildMockPanel();
    takeOverActionPanel();
}

// The quick start and restart events come from DZGuideEndView, which is placed on the scene and
// holds no pointer to this view.
void DZGuideTableView::initListener() {
    listen(EVENT_DZ_GUIDE_QUICK_START_GAME, this, &DZGuideTableView::quickStartGame);
    listen(EVENT_DZ_GUIDE_RESTART_GUIDE, this, &DZGuideTableView::restartGuide);
    listen(EVENT_DZ_GUIDE_SLIDE_GET_GUIDE_VALUE, this, &DZGuideTableView::onSlideGetGuideValue);
    TableView::initListener();
}

// The table can be cleared at other times too, so endViewFlag_, set when the learner taps after
// the mock hand, tells which clearing ends the tutorial. It is dropped before the end view is
// made, so one finished hand brings up one end view.
void DZGuideTableView::clearTable() {
    TableView::clearTable();
    if (!endViewFlag_) return;
    endViewFlag_ = false;
    if (auto* scene = eng::Director::getInstance().getRunningScene()) scene->addChild(DZGuideEndView::create(), 30);
}

// The lock follows the base call here and in playerTurn, so that whatever the base does to the
// buttons, the script has the last word on which one can be pressed.
void DZGuideTableView::updateTableData(const std::optional<TurnTimeData>& turn) {
    TableView::updateTableData(turn);
    lockActionPanel();
}

void DZGuideTableView::playerTurn(const PlayerTurnData& turn) {
    TableView::playerTurn(turn);
    lockActionPanel();
}

// The sit-down buttons are hidden; a stray tap must not open the buy-in (234) all the same.
void DZGuideTableView::onSitdownSeat(int /*clientSeat*/) {}

// The table's leave request (236) has no place here: leaving is leaving the tutorial.
void DZGuideTableView::onBack() { quitGuide(); }

// The tutorial holds no table on the server: a game login without a table id leaves it running.
void DZGuideTableView::reconnectLoginResponse(std::optional<int64_t> /*tableID*/) {}

// Nothing to bring up to date from the server.
void DZGuideTableView::enterForeground() {}

// --- building the panels

void DZGuideTableView::buildGuidePanel() {
    // The guide panel lies over the table and carries the demonstration. Its nodes are looked up
    // once and kept as plain pointers for the stages, and what a stage reveals later starts out
    // hidden.
    guidePanel_ = &require<eng::ui::Widget>("Panel_guide");
    felt::onClick(*guidePanel_, [this] { onGuideClick(); });
    static constexpr std::array<const char*, 4> PROMPT_KEYS = {
        "GLOBAL_DZ_GUIDE_DEAL_FIRST_CARDS_PROMPT", "GLOBAL_DZ_GUIDE_DEAL_PUBLIC_CARDS_PROMPT",
        "GLOBAL_DZ_GUIDE_FIND_MAX_PATTERNS_PROMPT", "GLOBAL_DZ_GUIDE_WIN_JUDGEMENT_PROMPT"};
    for (size_t i = 0; i < guidePrompts_.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        guidePrompts_[i] = &require<eng::Node>("Image_guide" + n);
        require<eng::Label>("Text_guide" + n).setString(DZCommonWords::get(PROMPT_KEYS[i]));
        guidePrompts_[i]->setVisible(false);
    }
    // The order is relied on later: indexes 0 and 1 are player A's cards, 2 and 3 player B's, and
    // slideDemoCards is given 0 or 2 as the first of a pair.
    static constexpr std::array<const char*, 4> HANDS = {"playera_hand1", "playera_hand2", "playerb_hand1",
                                                         "playerb_hand2"};
    static constexpr std::array<const char*, 4> TARGETS = {"playera_move_hand1", "playera_move_hand2",
                                                           "playerb_move_hand1", "playerb_move_hand2"};
    for (size_t i = 0; i < HANDS.size(); ++i) {
        auto& place = require<eng::Node>(std::string("FileNode_") + HANDS[i]);
        demoCards_[i] = DZPai::create(place);
        // The layout's own position is stored as the card's home before anything moves it. The
        // target nodes serve as markers: their position is read and they are hidden.
        demoPlaces_[i] = place.getPosition();
        auto& target = require<eng::Node>(std::string("FileNode_") + TARGETS[i]);
        demoTargets_[i] = target.getPosition();
        target.setVisible(false);
    }
    resetDemoCards();
    const std::array<std::pair<const char*, const char*>, 3> labels = {
        {{"Image_handcard1", "Text_handcard1"}, {"Image_handcard2", "Text_handcard2"},
         {"Image_publiccard", "Text_publiccard"}}};
    for (size_t i = 0; i < labels.size(); ++i) {
        cardLabels_[i] = &require<eng::Node>(labels[i].first);
        require<eng::Label>(labels[i].second)
            .setString(DZCommonWords::get(i < 2 ? "GLOBAL_DZ_GUIDE_HAND_CARD" : "GLOBAL_DZ_GUIDE_PUBLIC_CARD"));
        cardLabels_[i]->setVisible(false);
    }
    // One loop fills both hands, since bestA_ and bestB_ have the same size; the layout counts its
    // places from 1.
    for (size_t i = 0; i < bestA_.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        bestA_[i] = DZPai::create(require<eng::Node>("FileNode_maxpattern_a" + n));
        bestB_[i] = DZPai::create(require<eng::Node>("FileNode_maxpattern_b" + n));
        bestA_[i]->setVisible(false);
        bestB_[i]->setVisible(false);
    }
    // Looks a node up, hides it and returns its pointer. The pattern names are fetched a second
    // time below as labels, because this returns them as plain nodes, which take no text.
    auto hidden = [this](const char* name) {
        auto* n = &require<eng::Node>(name);
        n->setVisible(false);
        return n;
    };
    arrowA_ = hidden("Image_maxpattern_arrowa");
    arrowB_ = hidden("Image_maxpattern_arrowb");
    borderA_ = hidden("Image_pattern_border_a");
    borderB_ = hidden("Image_pattern_border_b");
    patternA_ = hidden("Text_patterna");
    patternB_ = hidden("Text_patternb");
    require<eng::Label>("Text_patterna").setString(DZCommonWords::get("GLOBAL_DZ_STRAIGHT"));
    require<eng::Label>("Text_patternb").setString(DZCommonWords::get("GLOBAL_DZ_THREE_OF_A_KIND"));
    vs_ = hidden("Image_vs");
    resultA_ = hidden("Image_result_bg_a");
    resultB_ = hidden("Image_result_bg_b");

    board_ = hidden("Image_allpattern");
    require<eng::Label>("Text_allpatterns_prompt").setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_ALL_PATTERNS_PROMPT"));
    require<eng::Label>("Text_allpatterns_continue_prompt")
        .setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_ALL_PATTERNS_CONTINUE"));
    // The patterns count from 1 and the list from 0, so pattern 3 takes details[2]. If the list is
    // shorter than PATTERNS, the remaining lines get an empty text instead of reading past its
    // end.
    const auto& details = DZCommonWords::getList("GLOBAL_DZ_GUIDE_ALL_PATTERNS_DETAILS");
    for (int i = 1; i <= PATTERNS; ++i) {
        const std::string n = std::to_string(i);
        require<eng::Label>("Text_allpatterns_name" + n).setString(DZCommonWords::get(HAND_TYPE_KEYS[static_cast<size_t>(i)]));
        require<eng::Label>("Text_allpattern_detail" + n)
            .setString(static_cast<size_t>(i) <= details.size() ? details[static_cast<size_t>(i - 1)] : std::string());
    }
}

// Prepares the mock hand's panel, which stays hidden until mockStart. Prompts keep the layout's
// numbers 1 to MOCK_PROMPTS as indexes, so the numbers in the script below are those of the image
// nodes.
void DZGuideTableView::buildMockPanel() {
    mockPanel_ = &require<eng::ui::Widget>("Panel_guide_mock_game");
    felt::onClick(*mockPanel_, [this] { onMockPanelClick(); });
    mockPanel_->setVisible(false);
    const auto& prompts = DZCommonWords::getList("GLOBAL_DZ_GUIDE_MOCK_GAME_PROMPT");
    for (int i = 1; i <= MOCK_PROMPTS; ++i) {
        const std::string n = std::to_string(i);
        mockPrompts_[static_cast<size_t>(i)] = &require<eng::Node>("Image_mock_prompt" + n);
        require<eng::Label>("Text_mock_prompt" + n)
            .setString(static_cast<size_t>(i) <= prompts.size() ? prompts[static_cast<size_t>(i - 1)] : std::string());
        mockPrompts_[static_cast<size_t>(i)]->setVisible(false);
    }
    tapText_ = &require<eng::Node>("Text_mock_prompt11_click");
    require<eng::Label>("Text_mock_prompt11_click").setString(DZCommonWords::get("GLOBAL_DZ_GUIDE_DEAL_CONTINUE"));
    tapText_->setVisible(false);
    borderFollow_ = &require<eng::Node>("Image_border_follow");
    followArrow_ = &require<eng::Node>("Image_follow_prompt");
    borderRaise_ = &require<eng::Node>("Image_border_raise");
    raiseArrow_ = &require<eng::Node>("Image_raise_prompt");
    confirmArrow_ = &require<eng::Node>("Image_raise_confirm_prompt");
    finger_ = &require<eng::Node>("Image_finger");
    for (eng::Node* n : {borderFollow_, followArrow_, borderRaise_, raiseArrow_, confirmArrow_, finger_}) {
        // The resting places are recorded before any animation has run. placeOf returns them
        // later, when a pointer may have been stopped halfway through a move.
        pointerPlaces_.emplace_back(n, n->getPosition());
        n->setVisible(false);
    }
    setPanelTaps();
}

void DZGuideTableView::takeOverActionPanel() {
    // Every press of the three buttons is the script's; the table's own handlers would send 226.
    auto& layer = tablePlayPanel->getPlayLayer();
    // The handlers stay in place for the whole tutorial; which press counts is decided in
    // onGuideButton by the current turn.
    for (int i = 1; i <= 3; ++i) layer.getButton(i).addClickEventListener([this, i] { onGuideButton(i); });
    for (int i = 1; i <= 3; ++i) layer.getQuickButton(i).addClickEventListener([] {});
    lockActionPanel();
}

// Leaves touch on for at most one action button, the one wantedButton() names, and shuts the quick
// bets and the pre-play layer. It has to be called again after a turn begins or ends and after the
// base has refreshed the table. Without a play panel it does nothing.
void DZGuideTableView::lockActionPanel() {
    if (!tablePlayPanel) return;
    auto& layer = tablePlayPanel->getPlayLayer();
    const int wanted = wantedButton();
    for (int i = 1; i <= 3; ++i) layer.getButton(i).setTouchEnabled(i == wanted);
    for (int i = 1; i <= 3; ++i) {
        layer.getQuickButton(i).setTouchEnabled(false);
        layer.getQuickButton(i).setVisible(false);
    }
    if (auto* quick = layer.getQuickPanel()) quick->setVisible(false);
    if (auto* root = layer.getRoot()) root->setTouchEnabled(false);
    tablePlayPanel->getPrePlayLayer().setVisible(false);
}

// Call this after each change of tapFlag_, since the panels do not follow the flag by themselves.
void DZGuideTableView::setPanelTaps() {
    // A panel over the table takes taps only while its tap is wanted; else they reach the buttons.
    if (guidePanel_) guidePanel_->setTouchEnabled(tapFlag_ && stage_ == static_cast<int>(GuideStage::ShowAllPatterns));
    if (mockPanel_) mockPanel_->setTouchEnabled(tapFlag_ && stage_ == static_cast<int>(GuideStage::MockGameOver));
}

// --- stages

void DZGuideTableView::goToNextStage(int stage) {
    // The argument is the stage just finished. Past MockGameOver nothing happens, so the script
    // ends there until restartGuide sets it back.
    if (stage + 1 < 0 || stage + 1 > static_cast<int>(GuideStage::MockGameOver)) return;
    // stage_ is set before the stage's function is called, because that function may itself move
    // on at once, as runInitUI does with goToNextStage(stage_).
    stage_ = stage + 1;
    eng::log::info("DZGuideTableView:goToNextStage {}", stage_);
    switch (static_cast<GuideStage>(stage_)) {
        case GuideStage::DealHandCardPrompt: runInitUI(); break;
        case GuideStage::DealFirstCards: runDealHandCards(); break;
        case GuideStage::DealPublicCards: runDealPublicCards(); break;
        case GuideStage::FindMaxPatterns: runFindMaxPatterns(); break;
        case GuideStage::FindWinner: runWinJudgement(); break;
        case GuideStage::ShowAllPatterns: runShowAllPatterns(); break;
        case GuideStage::StartMockGameFirstDeal: mockStart(); break;
        case GuideStage::MockGameFlop: mockFlop(); break;
        case GuideStage::MockGameTurn: mockTurn(); break;
        case GuideStage::MockGameRiver: mockRiver(); break;
        case GuideStage::MockGameOver: mockOver(); break;
        case GuideStage::NotStart: break;
    }
}

// Runs the functions one after another on this view. Each pause counts from the step before it,
// not from the start: pauses of 1 and 2 seconds fire at 1 and 3. Separate calls run side by side,
// and stopAllActions on the view drops all steps still waiting.
void DZGuideTableView::runSteps(std::vector<std::pair<float, std::function<void()>>> steps) {
    std::vector<eng::FiniteTimeActionPtr> actions;
    for (auto& [pause, fn] : steps) {
        if (pause > 0) actions.push_back(eng::DelayTime::create(pause));
        actions.push_back(eng::CallFunc::create(std::move(fn)));
    }
    if (!actions.empty()) runAction(eng::Sequence::create(std::move(actions)));
}

void DZGuideTableView::runInitUI() {
    for (const char* panel : {"Panel_players", "Panel_dealer", "Panel_playtable"}) require<eng::Node>(panel).setVisible(true);
    goToNextStage(stage_);
}

void DZGuideTableView::runDealHandCards() {
    guidePrompts_[0]->setVisible(true);
    EnterTableData table;
    // The learner's own seat is 5, but the players listed sit at 2 and 8: he watches this part and
    // has no cards in it.
    table.seat = 5;
    table.dealerSeat = 0;
    auto demoPlayer = [](int64_t seat, const char* key, int64_t money, int64_t uid) {
        SeatRecord p;
        p.seat = seat;
        p.strNickName = DZCommonWords::get(key);
        p.money = money;
        p.state = PlayerState::no_action;
        p.uid = uid;
        p.sex = 1;
        p.icon = 1;
        return p;
    };
    table.players = {demoPlayer(2, "GLOBAL_DZ_GUIDE_PLAYER_A", 2500, 1), demoPlayer(8, "GLOBAL_DZ_GUIDE_PLAYER_B", 1100, 2)};
    // Feeding a table stops the root's actions: the timed steps are laid on afterwards.
    feedTable(table);
    // Player A's pair is dealt first, and his label and player B's pair wait for it to arrive,
    // which is why the steps are nested in the callbacks. The next stage begins STEP + 2 *
    // DEMO_DEAL + STAGE_PAUSE after this point.
    runSteps({{STEP, [this] {
                   demoCards_[0]->setData(DEMO_A[0]);
                   demoCards_[1]->setData(DEMO_A[1]);
                   slideDemoCards(0, DEMO_DEAL, demoPlaces_, true, [this] {
                       cardLabels_[0]->setVisible(true);
                       demoCards_[2]->setData(DEMO_B[0]);
                       demoCards_[3]->setData(DEMO_B[1]);
                       slideDemoCards(2, DEMO_DEAL, demoPlaces_, true, [this] {
                           cardLabels_[1]->setVisible(true);
                           runSteps({{STAGE_PAUSE, [this] { goToNextStage(stage_); }}});
                       });
                   });
               }}});
}

// Moves the two cards from index first on to their places and calls done when they have had time
// to arrive. With fromDealer they start opaque at the dealer, with the deal sound; otherwise they
// leave from where they are. The wait runs on this view, so a later stop of a card's actions does
// not cancel done.
void DZGuideTableView::slideDemoCards(size_t first, float seconds, const std::array<eng::Vec2, 4>& to,
                                      bool fromDealer, std::function<void()> done) {
    for (size_t i = first; i < first + 2; ++i) {
        eng::Node& card = *demoCards_[i]->root();
        card.stopAllActions();
        if (fromDealer) {
            // A node's position is measured in its parent, so the dealer's point is converted into
            // that space first.
            card.setPosition(card.getParent()->convertToNodeSpace(getDealerPosition()));
            card.setOpacity(255);
        }
        card.setVisible(true);
        card.runAction(eng::MoveTo::create(seconds, to[i]));
    }
    if (fromDealer) play("DEALCARD");
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(done))));
}

void DZGuideTableView::runDealPublicCards() {
    guidePrompts_[0]->setVisible(false);
    guidePrompts_[1]->setVisible(true);
    // The first field tells the kinds of deal apart in this script: 0 with public cards, as here,
    // and 1 with the learner's own cards in mockStart.
    model().dealCard({0, std::vector<int64_t>(DEMO_PUBLIC.begin(), DEMO_PUBLIC.end())});
    cardLabels_[2]->setVisible(true);
    runSteps({{STAGE_PAUSE, [this] { goToNextStage(stage_); }}});
}

void DZGuideTableView::runFindMaxPatterns() {
    guidePrompts_[0]->setVisible(false);
    guidePrompts_[1]->setVisible(false);
    for (auto* label : cardLabels_) label->setVisible(false);
    guidePrompts_[2]->setVisible(true);
    // One player's cards join the public cards and fade; the best five of the seven follow.
    auto reveal = [this](size_t first, eng::Node* arrow, std::array<DZPaiPtr, 5>* places,
                         const std::array<int64_t, 5>* codes, eng::Node* border, eng::Node* name) {
        // The slide must be started before the fade is added, because slideDemoCards stops the
        // cards' running actions. The callback is empty since the steps below keep their own time.
        slideDemoCards(first, DEMO_SLIDE, demoTargets_, false, [] {});
        for (size_t i = first; i < first + 2; ++i)
            demoCards_[i]->root()->runAction(eng::Sequence::create(eng::DelayTime::create(DEMO_SLIDE + STEP),
                                                                   eng::FadeOut::create(DEMO_FADE)));
        runSteps({{DEMO_SLIDE + STEP + DEMO_FADE, [arrow] { arrow->setVisible(true); }},
                  {STEP, [this, places, codes, border, name] {
                       showBestFive(*places, *codes);
                       border->setVisible(true);
                       name->setVisible(true);
                   }}});
    };
    reveal(2, arrowB_, &bestB_, &BEST_B, borderB_, patternB_);
    // The time one player's part takes, from the start of the slide to the pattern name.
    const float bSide = DEMO_SLIDE + STEP + DEMO_FADE + STEP;
    // Pauses add up: player A's part starts at bSide + STEP and lasts bSide, and the next stage
    // comes bSide + STAGE_PAUSE after its start, so STAGE_PAUSE after it has finished. reveal is
    // captured by value because this function has returned by then.
    runSteps({{bSide + STEP, [this, reveal] { reveal(0, arrowA_, &bestA_, &BEST_A, borderA_, patternA_); }},
              {bSide + STAGE_PAUSE, [this] { goToNextStage(stage_); }}});
}

void DZGuideTableView::showBestFive(std::array<DZPaiPtr, 5>& places, const std::array<int64_t, 5>& codes) {
    for (size_t i = 0; i < places.size(); ++i) {
        places[i]->setData(codes[i]);
        places[i]->setVisible(true);
    }
}

void DZGuideTableView::runWinJudgement() {
    arrowA_->setVisible(false);
    arrowB_->setVisible(false);
    guidePrompts_[2]->setVisible(false);
    guidePrompts_[3]->setVisible(true);
    vs_->setVisible(true);
    // The picture is made transparent first so that the fade starts from nothing; the result marks
    // wait until it has finished.
    vs_->setOpacity(0);
    vs_->runAction(eng::Sequence::create(eng::FadeIn::create(VS_FADE_IN), eng::CallFunc::create([this] {
        resultA_->setVisible(true);
        resultB_->setVisible(true);
        runSteps({{STAGE_PAUSE, [this] { goToNextStage(stage_); }}});
    })));
}

void DZGuideTableView::runShowAllPatterns() {
    for (eng::Node* n : {vs_, guidePrompts_[3], resultA_, resultB_, borderA_, borderB_, patternA_, patternB_})
        n->setVisible(false);
    for (size_t i = 0; i < bestA_.size(); ++i) {
        bestA_[i]->setVisible(false);
        bestB_[i]->setVisible(false);
    }
    board_->setVisible(true);
    // The demonstration cards have been moved and faded out by now. This brings them home and
    // makes them opaque but hidden, ready for another run.
    resetDemoCards();
    // No timed step follows: the stage waits here until onGuideClick hears a tap.
    tapFlag_ = true;
    setPanelTaps();
}

void DZGuideTableView::resetDemoCards() {
    for (size_t i = 0; i < demoCards_.size(); ++i) {
        eng::Node& card = *demoCards_[i]->root();
        card.stopAllActions();
        card.setPosition(demoPlaces_[i]);
        card.setOpacity(255);
        card.setVisible(false);
    }
}

void DZGuideTableView::onGuideClick() {
    if (!tapFlag_ || stage_ != static_cast<int>(GuideStage::ShowAllPatterns)) return;
    board_->setVisible(false);
    // The flag is cleared before the next stage starts, so a second quick tap is turned away by
    // the check above.
    tapFlag_ = false;
    setPanelTaps();
    goToNextStage(stage_);
}

// --- the mock hand

void DZGuideTableView::feedMockTable() {
    const auto& names = DZCommonWords::getList("GLOBAL_DZ_GUIDE_PLAYER_NAME");
    EnterTableData table;
    // The learner's seat is given as the viewer's own, so the base shows him at SELF_CLIENT_SEAT,
    // where dimCards looks for his cards. chips_ must be filled before this function is called.
    table.seat = MOCK_PLAYERS[LEARNER].seat;
    table.dealerSeat = MOCK_PLAYERS[3].seat;
    TableInfoRecord info;
    info.bigBlind = MOCK_BIG_BLIND;
    info.seatNum = 8;
    info.minTakeMoney = 0;
    info.maxTakeMoney = 100000;
    info.defTakeMoney = 1000;
    table.tableInfo = info;
    for (size_t i = 0; i < MOCK_PLAYERS.size(); ++i) {
        SeatRecord p;
        p.seat = MOCK_PLAYERS[i].seat;
        // nameEntry counts from 1; an entry beyond the list gives an empty name.
        const auto entry = static_cast<size_t>(MOCK_PLAYERS[i].nameEntry);
        p.strNickName = entry <= names.size() ? names[entry - 1] : std::string();
        p.money = chips_[i];
        p.state = PlayerState::no_action;
        // The learner is the player himself, so the win is his; the others are nobody real.
        p.uid = i == LEARNER ? G_User.id : -static_cast<int64_t>(i + 1);
        p.sex = 1;
        p.icon = 1;
        table.players.push_back(p);
    }
    feedTable(table);
}

// amount is what the player adds now, not his total for the round: player 0 bets 10 and later
// follows with 10 more to reach 20. It is passed by value, so bet(0, chips_[0], ...) still adds
// the full stack to the pot after the stack has been reduced to 0.
void DZGuideTableView::bet(size_t player, int64_t amount, int64_t state) {
    chips_[player] -= amount;
    pot_ += amount;
    model().updatePlayerData({MOCK_PLAYERS[player].seat, amount, chips_[player], state});
}

// Numbers outside 1 to MOCK_PROMPTS are ignored, which lets learnerTurn take 0 for "no prompt to
// hide".
void DZGuideTableView::showMockPrompt(int index, bool shown) {
    if (index >= 1 && index <= MOCK_PROMPTS) mockPrompts_[static_cast<size_t>(index)]->setVisible(shown);
}

// pot_ runs through the whole hand, so the model gets the total so far as one pond, not the bets
// of this round.
void DZGuideTableView::roundOverMock() { model().roundOver({pot_}); }

// Fades the cards that do not count, so the learner sees his pattern. On the river the public
// cards 46 and 41 are dimmed, which leaves 27, 48 and 25 with his 49 and 24: the same five that
// mockOver shows. The same arguments with dim false restore them.
void DZGuideTableView::dimCards(bool dim, bool firstHoleCard) {
    const uint8_t opacity = dim ? DIMMED : 255;
    for (size_t i : {size_t{1}, size_t{3}})
        if (auto* face = t_card[i]->bg()) face->setOpacity(opacity);
    auto& self = *t_role[SELF_CLIENT_SEAT];
    if (firstHoleCard && !self.self_cards.empty())
        if (auto* face = self.self_cards[0]->bg()) face->setOpacity(opacity);
}

void DZGuideTableView::mockStart() {
    // The stacks are filled before feedMockTable, which copies them into the seats. The table is
    // cleaned and fed before runSteps, since feeding stops the view's actions.
    chips_.fill(MOCK_CHIPS);
    pot_ = 0;
    mockPanel_->setVisible(true);
    guidePanel_->setVisible(false);
    cleanGuideTable();
    feedMockTable();
    runSteps({
        {STEP, [this] { bet(0, 10, PlayerState::no_action); }},
        {STEP, [this] { bet(1, 20, PlayerState::no_action); }},
        {STEP, [this] {
             t_dealers[static_cast<size_t>(MOCK_PLAYERS[3].seat)]->setVisible(true);
             model().dealCard({1, std::vector<int64_t>(LEARNER_HOLE.begin(), LEARNER_HOLE.end())});
             showMockPrompt(1, true);
         }},
        {2 * STEP, [this] { bet(0, 10, PlayerState::follow); }},
        {STEP, [this] { bet(1, 0, PlayerState::check); }},
        {STEP, [this] {
             // The timed steps end with the learner's turn, and the rest of the round sits in
             // press, which runs when he has pressed the right button. The round brings in 10 + 20
             // + 10 + 0 + 20 + 20 = 80.
             LearnerTurn t;
             t.minBet = 20;
             t.wanted = CALL_BUTTON;
             t.press = [this] {
                 bet(LEARNER, 20, PlayerState::follow);
                 showMockPrompt(2, false);
                 runSteps({{STEP, [this] { bet(3, 20, PlayerState::follow); }},
                           {STEP, [this] { roundOverMock(); }},
                           {STEP, [this] { goToNextStage(stage_); }}});
             };
             learnerTurn(std::move(t), 1, 2);
         }},
    });
}

void DZGuideTableView::mockFlop() {
    model().dealCard({0, {46, 27, 41}});
    runSteps({
        {2 * STEP, [this] {
             showMockPrompt(3, true);
             dimCards(true, true);
         }},
        {STEP, [this] { bet(0, 0, PlayerState::check); }},
        {STEP, [this] { bet(1, 0, PlayerState::check); }},
        {STEP, [this] {
             LearnerTurn t;
             t.minBet = 20;
             // With checking allowed, the same button position offers check instead of call;
             // learnerTurn accepts either operation there.
             t.canCheck = 1;
             t.wanted = CALL_BUTTON;
             t.press = [this] {
                 dimCards(false, true);
                 bet(LEARNER, 0, PlayerState::check);
                 showMockPrompt(4, false);
                 runSteps({{STEP, [this] { bet(3, 0, PlayerState::check); }},
                           {STEP, [this] { roundOverMock(); }},
                           {STEP, [this] { goToNextStage(stage_); }}});
             };
             learnerTurn(std::move(t), 3, 4);
         }},
    });
}

void DZGuideTableView::mockTurn() {
    model().dealCard({0, {48}});
    runSteps({
        {STEP, [this] { bet(0, 100, PlayerState::raise); }},
        {STEP, [this] { bet(1, 100, PlayerState::follow); }},
        {STEP, [this] {
             dimCards(true, false);
             LearnerTurn t;
             t.minBet = 100;
             t.wanted = RAISE_BUTTON;
             // slidePrompt has to be one above the prompt shown when the turn opens, here 5 and
             // then 6, because finishRaise hides slidePrompt - 1 and slidePrompt.
             t.slidePrompt = 6;
             t.range = {120, 400};
             // The slider runs from 120 to 400, but 200 is the one amount that can be confirmed,
             // and press bets that same 200; the two must agree. With it the round adds 100 + 100
             // + 200 + 100 + 100 = 600, and the pot stands at 680.
             t.guideValue = 200;
             t.press = [this] {
                 bet(LEARNER, 200, PlayerState::raise);
                 runSteps({{STEP, [this] {
                                bet(3, 0, PlayerState::fold);
                                showMockPrompt(7, true);
                            }},
                           {STEP, [this] { bet(0, 100, PlayerState::follow); }},
                           {STEP, [this] { bet(1, 100, PlayerState::follow); }},
                           {STEP, [this] {
                                showMockPrompt(7, false);
                                roundOverMock();
                            }},
                           {STEP, [this] { goToNextStage(stage_); }}});
             };
             learnerTurn(std::move(t), 0, 5);
         }},
    });
}

void DZGuideTableView::mockRiver() {
    model().dealCard({0, {25}});
    runSteps({
        {STEP, [this] { bet(0, 200, PlayerState::raise); }},
        {STEP, [this] { bet(1, 0, PlayerState::fold); }},
        {STEP, [this] {
             dimCards(true, false);
             LearnerTurn t;
             t.minBet = 200;
             t.wanted = RAISE_BUTTON;
             t.slidePrompt = 9;
             // The stack is read when this step runs, after the earlier rounds have been paid, so
             // the target is all the learner has left.
             t.range = {120, chips_[LEARNER]};
             t.guideValue = chips_[LEARNER];
             t.press = [this] {
                 bet(LEARNER, chips_[LEARNER], PlayerState::allin);
                 // Player 0 has paid 20, 200 and 200 by now, so his last bet is MOCK_CHIPS - 420.
                 runSteps({{STEP, [this] { bet(0, chips_[0], PlayerState::allin); }},
                           {STEP, [this] { roundOverMock(); }},
                           {STEP, [this] { goToNextStage(stage_); }}});
             };
             learnerTurn(std::move(t), 0, 8);
         }},
    });
}

void DZGuideTableView::mockOver() {
    // Each showdown lists the hole cards, the five that count and the pattern number. The five
    // must come from the hole cards and the board dealt above: here 45 and 43 with 46, 41 and 48.
    model().showCardType({MOCK_PLAYERS[0].seat, {45, 43}, {46, 41, 48, 45, 43}, 7});
    showMockPrompt(10, true);
    runSteps({{2 * STEP, [this] {
                   showMockPrompt(10, false);
                   showMockPrompt(11, true);
                   tapText_->setVisible(true);
                   model().showCardType({MOCK_PLAYERS[LEARNER].seat,
                                         std::vector<int64_t>(LEARNER_HOLE.begin(), LEARNER_HOLE.end()),
                                         {27, 48, 25, 49, 24}, 3});
                   // The tap is allowed only once both hands are shown; the hand is settled in
                   // onMockPanelClick.
                   tapFlag_ = true;
                   setPanelTaps();
                   model().winExp(MOCK_PLAYERS[LEARNER].seat, 0);
               }}});
}

void DZGuideTableView::onMockPanelClick() {
    if (!tapFlag_ || stage_ != static_cast<int>(GuideStage::MockGameOver)) return;
    // The learner is the sole winner and takes the whole of pot_, whatever the cards say; the
    // script does not compare hands.
    model().settlePond({SettleInput{{}, {MOCK_PLAYERS[LEARNER].seat}, pot_}});
    showMockPrompt(11, false);
    tapText_->setVisible(false);
    tapFlag_ = false;
    setPanelTaps();
    // The table's settlement ends by clearing the table, which brings up the end view.
    endViewFlag_ = true;
}

// --- the learner's turns

void DZGuideTableView::learnerTurn(LearnerTurn turn, int hidePrompt, int showPrompt) {
    // Read before the move, because turn is no longer to be relied on afterwards. turn_ is filled
    // before the model is told, so the script's turn is in place when the table reacts.
    const int wanted = turn.wanted;
    turn_ = std::move(turn);
    guideValue_ = 0;
    model().playerTurn({MOCK_PLAYERS[LEARNER].seat, turn_->minBet, turn_->canCheck});
    showMockPrompt(hidePrompt, false);
    showMockPrompt(showPrompt, true);
    auto& layer = tablePlayPanel->getPlayLayer();
    const int64_t id = layer.getButtonData()[static_cast<size_t>(wanted - 1)].id;
    // A mismatch between script and table is only logged. The turn still goes on, with the
    // pointers at the button the script wants.
    const bool expected = wanted == RAISE_BUTTON ? id == OperateId::raise
                                                 : id == OperateId::call || id == OperateId::check;
    if (!expected) eng::log::warn("DZGuideTableView: button {} shows operation {}", wanted, id);
    eng::Node* border = wanted == RAISE_BUTTON ? borderRaise_ : borderFollow_;
    eng::Node* arrow = wanted == RAISE_BUTTON ? raiseArrow_ : followArrow_;
    border->setVisible(true);
    arrow->setVisible(true);
    promptArrowAnimation(arrow);
    lockActionPanel();
}

// A call or check takes one press. A raise takes two: the first opens the slider and turns the
// button into confirm, the second counts once the slider stands at the guide value. Presses
// outside a turn or on another button are ignored.
void DZGuideTableView::onGuideButton(int position) {
    if (!turn_ || position != turn_->wanted) return;
    auto& layer = tablePlayPanel->getPlayLayer();
    if (position != RAISE_BUTTON) {
        stopPointer(followArrow_);
        stopPointer(borderFollow_);
        // press is moved out before turn_ is emptied, since emptying it would destroy the function
        // about to run. Locking the buttons first means another tap finds no turn to act on.
        auto press = std::move(turn_->press);
        turn_.reset();
        lockActionPanel();
        press();
        return;
    }
    // A reference into the layer's own data, so the change to confirm below is what the next press
    // reads back.
    OperateData& op = layer.getButtonData()[static_cast<size_t>(RAISE_BUTTON - 1)];
    if (op.id == OperateId::raise) {
        stopPointer(raiseArrow_);
        op = OperateData{OperateId::confirm, {}};
        layer.getButton(RAISE_BUTTON).setOperate(op);
        TableAddPanel& add = layer.getAddPanel();
        add.setVisible(true);
        add.setData(turn_->range);
        add.setGuideValue(turn_->guideValue);
        add.getAddSlider()->setTouchEnabled(true);
        // From here on onSlideGetGuideValue reacts; it ignores the event while this is 0.
        guideValue_ = turn_->guideValue;
        showMockPrompt(turn_->slidePrompt, true);
        finger_->setVisible(true);
        promptFingerAnimation(finger_);
        return;
    }
    if (op.id != OperateId::confirm || layer.getAddPanel().getMoney() != guideValue_) return;
    finishRaise();
}

// Once the slider reaches the target it is frozen there, so the amount still matches when confirm
// is pressed. The arrow is started only if it is not yet showing, so a repeated event does not
// restart its movement.
void DZGuideTableView::onSlideGetGuideValue() {
    if (!turn_ || turn_->wanted != RAISE_BUTTON || guideValue_ <= 0) return;
    auto& add = tablePlayPanel->getPlayLayer().getAddPanel();
    add.getAddSlider()->setTouchEnabled(false);
    if (finger_->isVisible()) stopPointer(finger_);
    if (!confirmArrow_->isVisible()) {
        confirmArrow_->setVisible(true);
        promptArrowAnimation(confirmArrow_);
    }
}

// Clears away everything the raise has put on the table and then runs the script's reaction. The
// prompts must be hidden before turn_ is emptied, because their numbers are read from it.
void DZGuideTableView::finishRaise() {
    auto& layer = tablePlayPanel->getPlayLayer();
    dimCards(false, false);
    showMockPrompt(turn_->slidePrompt - 1, false);
    showMockPrompt(turn_->slidePrompt, false);
    for (eng::Node* n : {borderRaise_, raiseArrow_, finger_, confirmArrow_}) stopPointer(n);
    layer.getAddPanel().setGuideValue(-1);
    layer.getAddPanel().setVisible(false);
    guideValue_ = 0;
    auto press = std::move(turn_->press);
    turn_.reset();
    lockActionPanel();
    press();
}

// --- pointers

eng::Vec2 DZGuideTableView::placeOf(eng::Node* node) const {
    for (const auto& [n, place] : pointerPlaces_)
        if (n == node) return place;
    return node->getPosition();
}

// Starts from the recorded place and moves up, back, down and back, one round in 4 * ARROW_LEG.
// Starting from the current position instead would let the arrow drift when an animation is
// restarted halfway.
void DZGuideTableView::promptArrowAnimation(eng::Node* node) {
    node->stopAllActions();
    const eng::Vec2 p = placeOf(node);
    node->setPosition(p);
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(ARROW_LEG, {p.x, p.y + ARROW_RISE}), eng::MoveTo::create(ARROW_LEG, p),
        eng::MoveTo::create(ARROW_LEG, {p.x, p.y - ARROW_RISE}), eng::MoveTo::create(ARROW_LEG, p))));
}

void DZGuideTableView::promptFingerAnimation(eng::Node* node) {
    node->stopAllActions();
    const eng::Vec2 p = placeOf(node);
    node->setPosition(p);
    // The finger glides up and then jumps back without a return move, so the loop shows a push in
    // one direction.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(FINGER_TIME, {p.x, p.y + FINGER_RISE}),
                              eng::CallFunc::create([node, p] { node->setPosition(p); }))));
}

void DZGuideTableView::stopPointer(eng::Node* node) {
    node->stopAllActions();
    node->setVisible(false);
    node->setPosition(placeOf(node));
}

// --- leaving and starting again

void DZGuideTableView::cleanGuideTable() {
    pot_ = 0;
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        const auto s = static_cast<size_t>(i);
        t_role[s]->resetData();
        t_role[s]->setVisible(false);
        t_bet[s]->setData(0);
        t_dealers[s]->setVisible(false);
    }
    for (int i = 1; i <= MAX_PUBLIC_CARDS; ++i) {
        const auto s = static_cast<size_t>(i);
        t_card[s]->setVisible(false);
        t_card[s]->setColor(DZPai::WHITE);
        if (auto* face = t_card[s]->bg()) face->setOpacity(255);
    }
    for (int i = 1; i <= MAX_PONDS; ++i) t_pond[static_cast<size_t>(i)]->setData(0);
    totalPond->setVisible(false);
}

void DZGuideTableView::restartGuide() {
    // Pending steps must go first, or they would bet and change stages in the middle of the new
    // run.
    stopAllActions();
    for (const auto& [node, place] : pointerPlaces_) stopPointer(node);
    for (int i = 1; i <= MOCK_PROMPTS; ++i) showMockPrompt(i, false);
    tapText_->setVisible(false);
    turn_.reset();
    guideValue_ = 0;
    tapFlag_ = false;
    cleanGuideTable();
    guidePanel_->setVisible(true);
    mockPanel_->setVisible(false);
    board_->setVisible(false);
    // With the stage back at NotStart and the panels swapped, goToNextStage below begins the
    // demonstration again in the same view.
    stage_ = static_cast<int>(GuideStage::NotStart);
    endViewFlag_ = false;
    setPanelTaps();
    goToNextStage(stage_);
}

// The tutorial stays up while the request is under way. If the server's table reaches the model
// first, forgetScriptedTable sees a different seat record and keeps it.
void DZGuideTableView::quickStartGame() { DZGuideStartView::quickStart(); }

void DZGuideTableView::quitGuide() {
    // Waiting steps are dropped before the model is emptied, so none of them feeds it again on the
    // way to the lobby.
    stopAllActions();
    // The lobby must not find the scripted table in the model.
    forgetScriptedTable();
    if (MyApp* app = getApp()) {
        app->addViewRootPath(VIEW_ROOT_DZ_HALL);
        app->enterScene(HallSceneView::NAME);
    }
}

}  // namespace felt
