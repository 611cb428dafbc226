#pragma once
// The buy-in dialog: how many chips to take to an empty seat of a cash table, and whether the
// server may top the stack up. Confirm asks for the seat (234); the answer reaches the table model
// as usual. The caller adds the dialog to the table scene.
#include <cstdint>
#include <memory>

#include "engine/ui/Slider.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class Button;
class CheckBox;
class GlyphLabel;
}  // namespace eng::ui

namespace eng {
class Label;
}

namespace felt {

struct DZAddTakenChipData {
    int64_t seat = 0;  // server seat of the tapped empty seat
    int64_t minTakeMoney = 0;
    int64_t maxTakeMoney = 0;
    int64_t defTakeMoney = 0;
};

// The take-in range for a table and the player's chips. The table's amounts come from the server
// unchecked: a range that cannot give a sound request (minimum above the maximum once lowered to the
// chips, negative amounts, no chips to take, a seat off the table) is not usable and nothing is
// asked for; a default outside the range is brought into it.
struct TakeInRange {
    int64_t chips = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t deflt = 0;
    bool usable = false;

    static TakeInRange of(const DZAddTakenChipData& table, int64_t chips);
    // The slider position of the default; 100 when the range is a single amount.
    int startPercent() const;
    // minimum + the whole part of (maximum - minimum) * percent / 100, percent held to 0..100.
    int64_t amountAt(int percent) const;
};

class DZAddTakenChip : public Popup {
public:
    static constexpr const char* NAME = "DZAddTakenChip";
    static constexpr const char* LAYOUT = "dz/dz_list_add";

    // Throws eng::Error when the layout lacks one of the dialog's nodes.
    static std::shared_ptr<DZAddTakenChip> create(const DZAddTakenChipData& data);

    void setData(const DZAddTakenChipData& data);
    // The slider's events: each change of its percent shows the take-in at the thumb.
    void freshTakeMoney(eng::ui::Slider* slider, eng::ui::Slider::EventType type);
    void showTakeMoney();
    // Closing animation, then the dialog goes; nothing is sent. Once only.
    void onClose() { close(); }
    // Sends 234 with the amount shown and goes at once.
    void onOK();

    const DZAddTakenChipData& getData() const { return data_; }
    const TakeInRange& getRange() const { return range_; }
    int64_t getTakeMoney() const { return takeMoney_; }

private:
    eng::Label* money_ = nullptr;
    eng::ui::GlyphLabel* takeMoneyLabel_ = nullptr;
    eng::Label* minTakeMoney_ = nullptr;
    eng::Label* maxTakeMoney_ = nullptr;
    eng::ui::CheckBox* checkBox_ = nullptr;
    eng::ui::Slider* slider_ = nullptr;
    eng::ui::Button* okButton_ = nullptr;
    DZAddTakenChipData data_;
    TakeInRange range_;
    int64_t diff_ = 0;
    int64_t takeMoney_ = 0;

    void init(const DZAddTakenChipData& data);
    void setTakeMoney(int64_t amount);
};

}  // namespace felt
