#pragma once
// The feedback page: its button opens the phone's feedback screen (nothing off the phone).
#include <memory>

#include "engine/Node.h"

namespace felt {

class DZSettingAgentView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_set_agent";
    // Throws eng::Error when the layout cannot be loaded or has no Button_1.
    static std::shared_ptr<DZSettingAgentView> create();
};

}  // namespace felt
