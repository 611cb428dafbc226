#pragma once
// A system-message row: title, the open marker (shown while the row is closed), the dimming and
// the goods marker. A tap hides the open marker and asks the list to open or close its content.
#include <cstdint>
#include <memory>

#include "engine/Node.h"

namespace felt {

// The event a row's tap raises; the payload is a DZMessageContentRequest.
inline constexpr const char* EVENT_MESSAGE_ADD_CONTENT = "DZMessageList_addContent";
struct DZMessageContentRequest {
    int64_t userdata = 0;  // the row's index
};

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
