#pragma once
// What the chips page and the items page do alike: buying a goods with chips or diamonds the
// player holds, the not-enough-money dialog that leads to the diamond popup, and the answer to a
// purchase result.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZCommonModel;
struct ShopBuyItemData;

class DZShopPurchase {
public:
    // After the not-enough dialog's buy button, before the diamond popup opens.
    static constexpr float DIAMOND_POPUP_DELAY = 0.5f;

    // The own balance in the goods' price type covers the price. Not without the player record,
    // the part of it that holds that money, or for another price type.
    static bool affordable(const DZShopGoods& goods, const DZCommonModel* players);
    // The format with its "%s" replaced by the name.
    static std::string withName(const std::string& format, const std::string& name);
    // "你没有足够的钻石，是否购买？" for diamonds, the chips' word for anything else.
    static std::string notEnoughText(int64_t priceType);

    // 312 when affordable; otherwise the not-enough dialog. Nothing without goods.
    static void buy(const DZShopGoods* goods);
    // Result 1: the success toast naming the goods (nothing for a goods the model does not
    // have); result 0: the failure dialog whose retry sends 312 again; anything else: nothing.
    static void showResult(const ShopBuyItemData& result);

    // Sizes a shop page, gives it its list (vertical, no margin) and has it answer every purchase
    // result while it is on stage.
    static std::shared_ptr<eng::ui::ListView> setUpPage(eng::Node& page, const char* name, eng::Size size);

    // The goods in lines of three: each line from makeLine, its cells from makeCell filled from the
    // left (a cell without goods hidden) and spread evenly over the width, the line then handed to
    // addLine. The cells are kept in `cells`, line by line.
    template <class Cell>
    static void linesOfThree(const std::vector<DZShopGoods>& goods, float width, const std::function<eng::NodePtr()>& makeLine,
                             const std::function<std::unique_ptr<Cell>()>& makeCell,
                             const std::function<void(eng::NodePtr)>& addLine, std::vector<std::unique_ptr<Cell>>& cells) {
        constexpr size_t PER_LINE = 3;
        for (size_t first = 0; first < goods.size(); first += PER_LINE) {
            eng::NodePtr line = makeLine();
            for (size_t i = 0; i < PER_LINE; ++i) {
                auto cell = makeCell();
                cell->setData(first + i < goods.size() ? &goods[first + i] : nullptr);
                const float centre = width * static_cast<float>(2 * i + 1) / (2 * PER_LINE);
                cell->node()->setPosition({centre - cell->node()->getContentSize().width / 2, 0});
                line->addChild(cell->node());
                cells.push_back(std::move(cell));
            }
            addLine(std::move(line));
        }
    }

    // A new diamond popup on the running scene.
    static void openDiamondPopup();
};

}  // namespace felt
