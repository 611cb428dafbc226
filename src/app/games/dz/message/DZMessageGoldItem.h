#pragma once
// One line of the chip-spending log: a coloured text of what was spent where, and a time.
#include <cstdint>
#include <memory>

#include "engine/Node.h"
#include "engine/ui/RichText.h"

namespace felt {

class DZMessageGoldItem : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_message_goldlist";
    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZMessageGoldItem> create(int64_t index);

    eng::ui::RichText* content() const { return rich_.get(); }

private:
    eng::NodePtr bg_;
    eng::ui::RichTextPtr rich_;
};

}  // namespace felt
