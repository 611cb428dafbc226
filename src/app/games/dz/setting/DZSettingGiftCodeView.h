#pragma once
// The gift-code page: a field and a redeem button. Redeeming only logs the code; there is no
// request behind it yet.
#include <memory>

#include "engine/Node.h"

namespace eng::ui {
class TextField;
}

namespace felt {

class DZSettingGiftCodeView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_set_conversioncode";
    // Throws eng::Error when the layout cannot be loaded or lacks the field or the button.
    static std::shared_ptr<DZSettingGiftCodeView> create();

    eng::ui::TextField* codeField() const { return field_; }
    void redeem();

private:
    eng::ui::TextField* field_ = nullptr;
};

}  // namespace felt
