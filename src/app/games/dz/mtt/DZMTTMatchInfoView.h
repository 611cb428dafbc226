#pragma once
// Everything about one tournament in four tabs: details with sign-up or cancel, prizes, blind
// levels and ranks. One tab lives in the tab area at a time and is made afresh on every switch.
// The backdrop, the close button and the back key close it; the caller adds it to the running
// scene.
#include <array>
#include <cstdint>
#include <memory>

#include "packages/mvc/Popup.h"

namespace felt {

class DZMTTMatchInfoTab;

class DZMTTMatchInfoView : public Popup {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_matchbg";
    enum class TabKind { BRIEF, REWARD, RAISE_BLIND, RANK };
    static constexpr std::array<const char*, 4> TAB_BUTTONS = {"Button_matchsm", "Button_reward", "Button_smb",
                                                              "Button_rank"};
    static constexpr const char* TAB_IMAGE = "dz/image/dz_more/more_tab.png";
    static constexpr const char* TAB_LIGHT_IMAGE = "dz/image/dz_more/more_tab_light.png";

    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZMTTMatchInfoView> create(int64_t matchID);

    void onMatchBrief();
    void onMatchReward();
    void onRaiseBlind();
    void onMatchRank();
    // Plays the closing action, then removes the popup. Once only.
    void onClose() { close(); }

    int64_t matchID() const { return matchID_; }
    TabKind currentTab() const { return tab_; }
    // The tab on show (never null after create).
    DZMTTMatchInfoTab* tabView() const;

private:
    int64_t matchID_ = 0;
    TabKind tab_ = TabKind::BRIEF;
    eng::Node* holder_ = nullptr;

    void init(int64_t matchID);
    void showTab(TabKind kind);
};

}  // namespace felt
