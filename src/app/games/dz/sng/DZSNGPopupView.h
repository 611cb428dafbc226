#pragma once
// The join popup of a sit-and-go match: the player's chips, the fee split into entry fee and
// service fee, and the first two prizes. Joining sends the sign-up and closes at once; the lobby
// below reports the answer. The caller adds it to the running scene.
#include <memory>

#include "app/games/dz/sng/DZSNGModel.h"
#include "packages/mvc/Popup.h"

namespace felt {

class DZSNGPopupView : public Popup {
public:
    static constexpr const char* NAME = "DZSNGPopupView";
    static constexpr const char* LAYOUT = "dz/dz_sng_popup";

    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZSNGPopupView> create(SNGMatchInfo info);

    void join();
    const SNGMatchInfo& infoData() const { return info_; }

private:
    SNGMatchInfo info_;
    void init(SNGMatchInfo info);
};

}  // namespace felt
