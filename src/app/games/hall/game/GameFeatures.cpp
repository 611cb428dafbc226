#include "app/games/hall/game/GameLogic.h"

#include <memory>

#include "app/common/Registry.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "engine/Log.h"
#include "net/NetNotifyCenter.h"

namespace felt {

namespace {

// A logic object that listens on the registry's connections, registered under its name.
template <class Logic>
GameFeature onConnections(const char* name) {
    return {name, [name](Registry& registry) {
                auto* center = registry.get<NetNotifyCenter>("NetNotifyCenter");
                if (!center) {
                    eng::log::error("GameLogic: no NetNotifyCenter; {} is not created", name);
                    return;
                }
                registry.set(name, std::make_shared<Logic>(*center));
            }};
}

}  // namespace

// Each model is registered by its logic object's constructor, just before the logic object, and
// the item catalogue comes last. A feature gets its factory here when it is built.
std::vector<GameFeature>& gameFeatures() {
    static std::vector<GameFeature> features = {
        {"DZCommonLogic", {}},  // registers DZCommonModel
        {"DZRoomLogic", {}},    // DZRoomModel
        {"DZGameLogic", {}},    // DZTableModel
        onConnections<DZShopLogic>("DZShopLogic"),  // DZShopModel
        {"DZMTTLogic", {}},     // DZMTTModel
        {"DZRankLogic", {}},    // DZRankModel
        onConnections<DZBagLogic>("DZBagLogic"),  // DZBagModel
        {"DZSNGLogic", {}},     // DZSNGModel
        {"DZItemModel", [](Registry& r) { r.set("DZItemModel", std::make_shared<DZItemModel>()); }},
    };
    return features;
}

}  // namespace felt
