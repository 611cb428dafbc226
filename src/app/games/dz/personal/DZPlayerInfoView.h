#pragma once
// The profile popup of one player: asks the server for the player's three records and shows each
// as it arrives. On the own profile its edit button opens the profile editor. The backdrop, the
// close button, the back key and "DZPlayerInfo_Close" close it.
//
// Openers: create(), setUid() and add it to the running scene, in either order. The table's
// player card derives from it and extends init(), initUI() and setUid().
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/games/dz/common/DZPai.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class Widget;
}

namespace felt {

class DZCommonLogic;
class DZCommonModel;

// Closes the open profile (a prop was used on the player).
inline constexpr Event<> EVENT_DZ_PLAYER_INFO_CLOSE{"DZPlayerInfo_Close"};

class DZPlayerInfoView : public Popup {
public:
    static constexpr const char* NAME = "DZPlayerInfoView";
    static constexpr const char* LAYOUT = "dz/dz_personal";
    static constexpr const char* SEX_FOLDER = "dz/image/dz_personal/";
    static constexpr const char* HEAD_FOLDER = "dz/image/dz_common/tykj/";
    static constexpr int CARD_COUNT = 5;

    // Uses the given service or, without one, the registry's "DZCommonLogic". Throws eng::Error
    // when the layout cannot be loaded or lacks a node the popup binds.
    static std::shared_ptr<DZPlayerInfoView> create(DZCommonLogic* logic = nullptr);

    // Stores the uid and asks the server for its records; fills the own profile at once from
    // the model, and hides the edit and friend buttons for anyone else.
    virtual void setUid(int64_t uid);
    int64_t uid() const { return uid_; }

    // Each fills its part from the model's record of uid; nothing while the part is absent.
    void updatePlayerBaseInfo();
    void updatePlayerGameInfo();
    void updatePlayerMatchInfo();
    void refPanel();

    // The closing animation, then removal. Once only.
    void onClose() { close(); }
    // Opens the profile editor over the running scene, once the own record has its base part.
    void onEidtInfo();
    void onAddFriend() {}
    void onDelFriend() {}

    eng::Node* bg() const { return panel(); }
    eng::ui::Widget* editBtn() const { return editBtn_; }
    eng::ui::Widget* addFriendBtn() const { return addFriendBtn_; }
    eng::ui::Widget* delFriendBtn() const { return delFriendBtn_; }
    const DZPaiPtr& card(int index) const { return cards_.at(static_cast<size_t>(index)); }

protected:
    // Creation: loads the layout, then initUI and initListener.
    virtual void init(DZCommonLogic* logic);
    virtual void initUI();
    void initListener();

    DZCommonModel* model() const;
    DZCommonLogic* logic() const { return logic_; }
    void setText(const std::string& node, const std::string& text) const;

private:
    DZCommonLogic* logic_ = nullptr;
    eng::ui::Widget* editBtn_ = nullptr;
    eng::ui::Widget* addFriendBtn_ = nullptr;
    eng::ui::Widget* delFriendBtn_ = nullptr;
    std::array<DZPaiPtr, CARD_COUNT> cards_;
    int64_t uid_ = 0;
};

}  // namespace felt
