#pragma once
// A row of the faces tab: up to four face buttons, each showing the still frame of its face; a tap
// raises "chat_Face" with the face id.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Layout.h"

namespace felt {

struct ExpressionRow {
    eng::Size size;                // the row's size (the list's width, 72 high)
    std::vector<int64_t> data;     // face ids, in order
};

class ExpressionIcon : public eng::ui::Layout {
public:
    static constexpr float ICON = 64;
    static constexpr float ICON_SCALE = 1.2f;

    static std::shared_ptr<ExpressionIcon> create() { return std::make_shared<ExpressionIcon>(); }
    void initExpression(const ExpressionRow& row);
    // Position 1-4 in the row.
    void createIcon(int position, int64_t faceID);
    // The x of a face's centre at that position.
    static float iconCentreX(int position) { return ICON * 0.7f + static_cast<float>(position - 1) * ICON * 1.4f; }
};

}  // namespace felt
