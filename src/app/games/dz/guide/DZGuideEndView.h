#pragma once
// Shown on the tutorial table once the mock hand is settled: run the tutorial again, or play a
// real game at once. It holds no back-key entry: only its two buttons act.
#include <memory>

#include "packages/mvc/Popup.h"

namespace felt {

class DZGuideEndView : public Popup {
public:
    static constexpr const char* NAME = "DZGuideEndView";
    static constexpr const char* LAYOUT = "dz/dz_guide_end";

    static std::shared_ptr<DZGuideEndView> create();

    void onEnter() override;
    void onExit() override;

    void restartGuide();
    void startQuickGame();

private:
    void init();
};

}  // namespace felt
