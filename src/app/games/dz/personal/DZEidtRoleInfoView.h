#pragma once
// The profile editor: nickname, sex and head picture of the own player, sent as one change
// request. It closes on an accepted change and stays open, inputs kept, on a refused one; the
// backdrop, the close button and the back key close it without sending anything.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "packages/mvc/Popup.h"

namespace eng::ui {
class CheckBox;
class TextField;
class Widget;
}  // namespace eng::ui

namespace felt {

class DZCommonLogic;

class DZEidtRoleInfoView : public Popup {
public:
    static constexpr const char* NAME = "DZEidtRoleInfoView";
    static constexpr const char* LAYOUT = "dz/dz_personal_set";
    static constexpr const char* HEAD_FOLDER = "dz/image/dz_common/tykj/";
    static constexpr int HEAD_COUNT = 10;
    // Display width of a nickname: a multi-byte character counts 2, any other 1.
    static constexpr int NAME_WIDTH = 10;

    // Uses the given service or, without one, the registry's "DZCommonLogic". Throws eng::Error
    // when the layout cannot be loaded or lacks a node the editor binds.
    static std::shared_ptr<DZEidtRoleInfoView> create(DZCommonLogic* logic = nullptr);

    // Takes the sex from the own record and shows that sex's heads, none chosen.
    void setUid(int64_t uid);

    // 1 male, 0 female.
    void selectSex(int64_t sex);
    // 1-10.
    void selectHead(int index);
    // Sends the change request; the editor stays open until the reply.
    void onConfirm();
    // The closing animation, then removal. Once only.
    void onClose() { close(); }

    int64_t sex() const { return sex_; }
    int iconid() const { return iconid_; }

private:
    DZCommonLogic* logic_ = nullptr;
    eng::ui::TextField* nameField_ = nullptr;
    eng::ui::CheckBox* male_ = nullptr;
    eng::ui::CheckBox* female_ = nullptr;
    struct Head {
        eng::Node* icon = nullptr;
        eng::Node* light = nullptr;
    };
    std::array<Head, HEAD_COUNT> heads_{};
    int64_t uid_ = 0;
    int64_t sex_ = 1;
    int iconid_ = 0;

    void init(DZCommonLogic* logic);
    void showHeads();
    void onResult(int64_t result);
};

}  // namespace felt
