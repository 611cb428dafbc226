#pragma once
// The mailbox: system messages and the chip-spending log, both filled with sample rows (there is
// no source for either yet). Its back-key entry is "DZMessageView".
#include <memory>

#include "app/games/dz/popup/DZTabPopup.h"

namespace felt {

class DZMessageView : public DZTabPopup {
public:
    static constexpr const char* NAME = "DZMessageView";
    static constexpr const char* LAYOUT = "dz/dz_message";
    enum TabIndex { TAB_MESSAGE = 1, TAB_GOLDLIST = 2 };

    // Throws eng::Error when the layout cannot be loaded.
    static std::shared_ptr<DZMessageView> create();
};

}  // namespace felt
