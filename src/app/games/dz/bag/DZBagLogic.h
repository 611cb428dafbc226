#pragma once
// The bag's protocol client: asks for the bag, takes whole and one-item updates, uses an item.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/common/CommandListeners.h"
#include "app/games/dz/bag/DZBagModel.h"
#include "packages/mvc/Event.h"

class UpdataOneItemServerMsg;
class UpdataAllItemServerMsg;
class UseItemResultServerMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;
class Registry;

struct BagOneItemData {
    int64_t itemID = 0;
    int64_t num = 0;  // 0: removed
};

struct DZUseItemGot {
    int64_t id = 0;  // catalogue id of what the use gave
    int64_t num = 0;
};
struct DZUseItemResult {
    int64_t result = 0;  // 1: used
    int64_t type = 0;    // item type of the used item
    std::vector<DZUseItemGot> items;
};

inline constexpr Event<> EVENT_BAG_UPDATA_ALL{"DZBagView_updataAll"};
inline constexpr Event<int64_t> EVENT_BAG_ADD_ITEM{"DZBagView_addItem"};  // item id
inline constexpr Event<BagOneItemData> EVENT_BAG_UPDATA_ONE_ITEM{"DZBagView_updataOneItem"};
inline constexpr Event<DZUseItemResult> EVENT_BAG_USE_RESULT{"DZBagView_useResult"};

// One bag entry of 320 or 321 as a record.
DZBagItem decodeOneItem(const UpdataOneItemServerMsg& entry);

// The session's factory: builds the bag client over the registry's "NetNotifyCenter" and
// registers it as "DZBagLogic" (its model as "DZBagModel"). Without it, logs and builds nothing.
void createDZBagLogic(Registry& registry);

class DZBagLogic {
public:
    // Creates the model and registers it as "DZBagModel", then listens on the connection "game"
    // for 320, 321 and 323. Without a "game" connection nothing is heard (logged) and requests are lost.
    explicit DZBagLogic(NetNotifyCenter& center);
    ~DZBagLogic();
    DZBagLogic(const DZBagLogic&) = delete;
    DZBagLogic& operator=(const DZBagLogic&) = delete;

    const std::shared_ptr<DZBagModel>& model() const { return model_; }

    // 319 with nVal 0, or the number given.
    void queryBagInfo(std::optional<int64_t> val = std::nullopt);
    // 322 with the bag item id (not the configuration id).
    void requestUseItem(int64_t itemID);

    void updateOneBagItem(const UpdataOneItemServerMsg& msg);
    void updateBagInfo(const UpdataAllItemServerMsg& msg);
    void useItemResponse(const UseItemResultServerMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZBagModel> model_;
};

}  // namespace felt
