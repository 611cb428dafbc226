#pragma once
// A system-message row: title, the open marker (shown while the row is closed), the dimming and
// the goods marker. A tap hides the open marker and asks the list to open or close its content.
#include <cstdint>
#include <memory>

#include "engine/Node.h"
#include "packages/mvc/Event.h"

namespace felt {

// The event a row's tap raises, with the row's index.
inline constexpr Event<int64_t> EVENT_MESSAGE_ADD_CONTENT{"DZMessageList_addContent"};

class DZMessageItem : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_message_list";
    // Throws eng::Error when the layout lacks a part of the row.
    static std::shared_ptr<DZMessageItem> create(int64_t index);

    int64_t index() const { return index_; }
    void setOpenMarkerVisible(bool on);
    bool isOpenMarkerVisible() const;
    eng::Node* row() const { return bg_.get(); }

private:
    int64_t index_ = 0;
    eng::NodePtr bg_;
    eng::Node* add_ = nullptr;
};

}  // namespace felt
