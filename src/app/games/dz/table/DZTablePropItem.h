#pragma once
// One prop in the player card's strip: the button of "dz/table_prop_item", lifted out of its
// layout, showing the prop's picture and price.
#include <cstdint>
#include <memory>

namespace eng {
class Label;
}
namespace eng::ui {
class Button;
}

namespace felt {

class DZTablePropItem {
public:
    static constexpr const char* LAYOUT = "dz/table_prop_item";
    static constexpr const char* PICTURE = "dz/image/dz_common/tykj/dz_dj%d.png";

    struct Data {
        int64_t id = 0;   // prop id: picks the picture
        int64_t num = 0;  // price
    };

    // Throws eng::Error when the layout lacks Button_1 or its Text_1.
    static std::unique_ptr<DZTablePropItem> create();

    void setData(const Data& data);
    const std::shared_ptr<eng::ui::Button>& getItem() const { return button; }
    eng::Label* priceText() const { return numTxt; }

private:
    std::shared_ptr<eng::ui::Button> button;
    eng::Label* numTxt = nullptr;
};

}  // namespace felt
