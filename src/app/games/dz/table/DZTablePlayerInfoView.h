#pragma once
// The player card of a cash table: the profile popup without its edit and friend buttons, with
// the strip of props to throw at that player. The own card shows no strip.
#include <cstdint>
#include <memory>

#include "app/games/dz/personal/DZPlayerInfoView.h"

namespace felt {

class DZTablePropView;
class DZGameLogic;

class DZTablePlayerInfoView : public DZPlayerInfoView {
public:
    static constexpr int Z_ORDER = 100;

    static std::shared_ptr<DZTablePlayerInfoView> create(DZCommonLogic* common = nullptr,
                                                         DZGameLogic* table = nullptr);

    void setUid(int64_t uid) override;
    DZTablePropView* getPropLayer() const { return propLayer.get(); }

protected:
    void initUI() override;

private:
    std::shared_ptr<DZTablePropView> propLayer;
    DZGameLogic* table_ = nullptr;
};

// The seat view's opener: the card over the running scene, then its uid. Nothing without a
// running scene.
void openTablePlayerCard(int64_t uid);

}  // namespace felt
