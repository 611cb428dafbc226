#pragma once
// An amount of chips on the table: its text with 万 and 亿 and a small pile of chip pictures. The
// table uses it for the pots (a pile of up to ten chips) and for the bets in front of the seats (one
// chip, the largest in the amount).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace eng

namespace felt {

class DZPond {
public:
    struct Denomination {
        int64_t value;
        const char* picture;
    };
    // Largest first.
    static constexpr std::array<Denomination, 6> DENOMINATIONS = {{
        {100000, "dz/image/dz_desk/desk_cm6.png"},
        {10000, "dz/image/dz_desk/desk_cm5.png"},
        {1000, "dz/image/dz_desk/desk_cm4.png"},
        {100, "dz/image/dz_desk/desk_cm3.png"},
        {10, "dz/image/dz_desk/desk_cm2.png"},
        {1, "dz/image/dz_desk/desk_cm1.png"},
    }};
    static constexpr int MAX_CHIPS = 10;
    static constexpr const char* LAYOUT_LEFT = "dz/dz_choumaleft";
    static constexpr const char* LAYOUT_RIGHT = "dz/dz_choumaright";

    struct PileUp {
        std::vector<std::string> solution;  // chip pictures, largest first, at most MAX_CHIPS
        int count = 0;                      // chips the walk counted, the cut ones included
    };

    // The pile of an amount: one chip per unit of each decimal digit from the 100000s down, cut
    // after ten chips, so 1000000 and more give ten chips of 100000. `level` is the denomination
    // the walk starts from (1: 100000); callers give 1 and a limit of at least 1, and the pile is
    // cut at ten whatever the limit. An amount below 1 gives no chips.
    static PileUp pileUp(int64_t amount, int level = 1, int limit = 1);
    // The chips that fly from a pot to a winner: the pile, its last chip repeated up to leastCount.
    static std::vector<std::string> pileUpChipsWhenSettle(int64_t amount, int leastCount);
    // The amount as the table writes it: the plain number below 10000, else two decimals (cut)
    // and 万 or 亿. Empty below 1.
    static std::string amountText(int64_t amount);

    // Binds to node (a layout with Text_chipnum and Sprite_chouma_1 to _10); without one it loads
    // its own, the pile left or right of the amount. Throws eng::Error when a node is missing.
    explicit DZPond(eng::NodePtr node = nullptr, bool isPond = false, bool left = false);

    void setData(int64_t amount);
    int64_t getData() const { return value_; }
    // World position of the centre of the amount text.
    eng::Vec2 getMoneyPos() const;
    void setVisible(bool shown);
    void pileUpChips(int64_t amount, int level, int limit);

    const std::vector<std::string>& getPileUpSolution() const { return pileUp_.solution; }
    int getPileUpCount() const { return pileUp_.count; }
    bool isPond() const { return isPond_; }
    eng::Node* getRoot() const { return root_.get(); }
    eng::Label* getNumber() const { return number_.get(); }
    eng::Sprite* getChip(int i) const { return t_chips_[static_cast<size_t>(i)].get(); }

private:
    eng::NodePtr root_;
    std::shared_ptr<eng::Label> number_;
    std::shared_ptr<eng::ui::ImageView> numberBg_;  // optional backing under the text
    std::array<std::shared_ptr<eng::Sprite>, MAX_CHIPS> t_chips_;
    bool isPond_;
    int64_t value_ = 0;
    PileUp pileUp_;

    void fitNumberBg();
};

}  // namespace felt
