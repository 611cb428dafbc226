#pragma once
// The raise slider: eleven positions from the smallest raise to the whole stack, in steps of
// whole big blinds, the amount above it and the all-in mark at the top. Loads its own layout.
#include <cstdint>
#include <memory>

#include "app/games/dz/table/TablePlayRecords.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace eng {
class Sprite;
namespace ui {
class GlyphLabel;
class Slider;
}  // namespace ui
}  // namespace eng

namespace felt {

class TableAddPanel {
public:
    static constexpr const char* LAYOUT = "dz/dz_add";
    static constexpr int GRADE = 10;

    // The amount at slider position p (0-GRADE): minBet plus the largest whole number of big
    // blinds within (maxBet - minBet) * p / GRADE, and maxBet itself at the top. A big blind
    // below 1 steps in single chips. Needs 0 <= minBet <= maxBet; p is clamped to the slider.
    static int64_t amountAt(const AddData& data, int64_t bigBlind, int position);
    // Whether a range can be offered: 1 <= minBet <= maxBet.
    static bool validData(const AddData& data) { return data.minBet >= 1 && data.maxBet >= data.minBet; }

    TableAddPanel();

    // The big blind is read from the table model now. A range that cannot be offered is logged;
    // the slider then offers nothing (getMoney is 0) until a good range comes.
    void setData(const AddData& data);
    // From the tutorial: the amount the slider stops showing past (0 or below: off).
    void setGuideValue(int64_t amount) { guideValue_ = amount; }
    // The amount chosen; 0 while the range cannot be offered.
    int64_t getMoney() const { return number_; }
    const AddData& getData() const { return data_; }
    bool isVisible() const;
    void setVisible(bool shown);
    void setPosition(eng::Vec2 p);

    eng::Node* getRoot() const { return root_.get(); }
    eng::ui::Slider* getAddSlider() const { return addSlider_.get(); }
    eng::ui::GlyphLabel* getValue() const { return value_.get(); }
    eng::Sprite* getAllin() const { return allin_.get(); }

private:
    eng::NodePtr root_;
    std::shared_ptr<eng::ui::GlyphLabel> value_;
    std::shared_ptr<eng::Sprite> allin_;
    std::shared_ptr<eng::ui::Slider> addSlider_;
    AddData data_;
    bool valid_ = false;
    int64_t bigBlind_ = 0;
    int64_t diff_ = 0;
    int64_t number_ = 0;
    int64_t guideValue_ = -1;

    void onSlide(int position);
    void showAmount(int64_t amount);
};

}  // namespace felt
