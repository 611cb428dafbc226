#pragma once
// The player's final place and prizes when a tournament is settled for them. Its main button
// leaves the table; the close button, the backdrop and the back key only close it. The caller adds
// it to the running scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "packages/mvc/Popup.h"

namespace felt {

struct DZMatchResultPrize {
    std::string goodName;  // label text
    int64_t goodNum = 0;
};

struct DZMatchResultData {
    int64_t rank = 0;
    std::optional<std::vector<DZMatchResultPrize>> winData;  // absent: none
    bool canView = false;
};

class DZMatchResultPopup : public Popup {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_result";
    static constexpr const char* WIN_CUP = "dz/image/dz_mtt/mtt_jb1.png";
    static constexpr eng::Color3B RANK_COLOR{255, 0, 0};
    static constexpr eng::Color3B PRIZE_COLOR{255, 186, 0};
    static constexpr const char* RESULT_FONT = "Droid Sans Fallback";
    static constexpr float RESULT_FONT_SIZE = 22;

    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZMatchResultPopup> create(DZMatchResultData data);

    // Asks to leave the table and closes.
    void onBack();
    // Closes, for staying to watch.
    void onView();
    // Plays the closing action, then removes the popup. Once only.
    void onClose() { close(); }

    eng::ui::RichText* resultText() const { return rich_.get(); }

private:
    DZMatchResultData data_;
    eng::ui::RichTextPtr rich_;

    void init(DZMatchResultData data);
    void buildResultText();
};

}  // namespace felt
