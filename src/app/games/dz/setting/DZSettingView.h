#pragma once
// The settings popup: tabs for the sound switches with the version, feedback, gift codes and
// about. Opens on the switches; its back-key entry is "DZSettingView".
#include <memory>

#include "app/games/dz/popup/DZTabPopup.h"

namespace felt {

class DZCommonModel;

class DZSettingView : public DZTabPopup {
public:
    static constexpr const char* NAME = "DZSettingView";
    static constexpr const char* LAYOUT = "dz/dz_setting";
    enum TabIndex { TAB_SET = 1, TAB_AGENT = 2, TAB_CODE = 3, TAB_ABOUT = 4 };

    // The switches are those of model; without one, those of the registry's "DZCommonModel".
    // Throws eng::Error when a layout cannot be loaded.
    static std::shared_ptr<DZSettingView> create(std::shared_ptr<DZCommonModel> model = nullptr);

private:
    std::shared_ptr<DZCommonModel> model_;
};

}  // namespace felt
