#pragma once
// The boot scene: on entering the stage it starts the voice service, preloads the sounds and
// enters the login scene at once. It is never entered again.
#include "packages/mvc/ViewBase.h"

namespace felt {

class MainScene : public ViewBase {
public:
    static constexpr const char* NAME = "MainScene";
    static constexpr const char* RESOURCE_FILENAME = "MainScene";

protected:
    void onCreate() override;
    void onViewEnter() override;
};

}  // namespace felt
