#pragma once
// The tutorial offer in the lobby: start the tutorial, or skip it and play at once. It holds no
// back-key entry: only its two buttons act.
#include <memory>

#include "packages/mvc/Event.h"
#include "packages/mvc/Popup.h"

namespace felt {

class DZGuideStartView : public Popup {
public:
    static constexpr const char* NAME = "DZGuideStartView";
    static constexpr const char* LAYOUT = "dz/dz_guide_start";

    static std::shared_ptr<DZGuideStartView> create();
    // The lobby's quick start: the server picks the table (205 with table and room 0).
    static void quickStart();

    void onEnter() override;
    void onExit() override;

    void startGuide();
    void quickStartGame();

private:
    bool starting_ = false;
    void init();
};

}  // namespace felt
