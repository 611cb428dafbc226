#include "app/games/hall/game/GameLogic.h"

#include "app/games/dz/table/DZGameLogic.h"

namespace felt {

// Each model is registered by its logic object's constructor, just before the logic object, and
// the item catalogue comes last. A feature gets its factory here when it is built.
std::vector<GameFeature>& gameFeatures() {
    static std::vector<GameFeature> features = {
        {"DZCommonLogic", {}},  // registers DZCommonModel
        {"DZRoomLogic", {}},    // DZRoomModel
        {"DZGameLogic", createDZGameLogic},  // DZTableModel
        {"DZShopLogic", {}},    // DZShopModel
        {"DZMTTLogic", {}},     // DZMTTModel
        {"DZRankLogic", {}},    // DZRankModel
        {"DZBagLogic", {}},     // DZBagModel
        {"DZSNGLogic", {}},     // DZSNGModel
        {"DZItemModel", {}},    // the item catalogue itself
    };
    return features;
}

}  // namespace felt
