/*
 * Creates game features by name from the gameFeatures table and checks what they leave in the
 * Registry. build first registers a NetNotifyCenter that knows the "game" connection, because the
 * shop and bag factories create nothing without one. Messages injected afterwards show that both
 * clients listen on that connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/hall/game/GameLogic.h"

namespace felt {
namespace {

class FeaturesTest : public test::LogicTest {
protected:
    // Features are created in the order of the table, not of names. A name the table lacks is
    // passed over without a failure, so the test has to check the registry afterwards. ASSERT_TRUE
    // leaves only this helper, not the test that called it.
    void build(const std::set<std::string>& names) {
        auto shared = std::make_shared<NetNotifyCenter>();
        shared->addObserver("game", game);
        Registry::shared().set("NetNotifyCenter", shared);
        for (const auto& f : gameFeatures())
            if (names.count(f.name)) {
                ASSERT_TRUE(f.create) << f.name;
                f.create(Registry::shared());
            }
    }
};

TEST_F(FeaturesTest, TheSessionRegistersShopBagAndCatalogueWithTheirModels) {
    build({"DZShopLogic", "DZBagLogic", "DZItemModel"});
    auto& r = Registry::shared();
    auto shop = r.getShared<DZShopLogic>("DZShopLogic");
    auto bag = r.getShared<DZBagLogic>("DZBagLogic");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(r.getShared<DZShopModel>("DZShopModel"), shop->model());
    EXPECT_EQ(r.getShared<DZBagModel>("DZBagModel"), bag->model());
    ASSERT_NE(r.get<DZItemModel>("DZItemModel"), nullptr);
    EXPECT_NE(r.get<DZItemModel>("DZItemModel")->getItemInfo(104), nullptr);

    // Both listen on the registry's "game" connection.
    UpdataShopItemListServerMsg list;
    // One item with its tab type set is enough for that tab to exist in the shop model.
    list.add_goods()->set_tabtype(2);
    inject(311, list);
    UpdataOneItemServerMsg one;
    one.set_nitemid(9);
    one.set_namount(1);
    inject(320, one);
    EXPECT_NE(shop->model()->getShopItems(2), nullptr);
    EXPECT_TRUE(bag->model()->checkItem(9));
}

TEST_F(FeaturesTest, WithoutConnectionsNothingIsCreated) {
    // Nothing has been registered, so the factories run without a NetNotifyCenter and must return
    // without leaving an entry.
    for (const auto& f : gameFeatures())
        if (f.name == "DZShopLogic" || f.name == "DZBagLogic") f.create(Registry::shared());
    EXPECT_FALSE(Registry::shared().has("DZShopLogic"));
    EXPECT_FALSE(Registry::shared().has("DZBagLogic"));
}

}  // namespace
}  // namespace felt
