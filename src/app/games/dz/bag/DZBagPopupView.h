#pragma once
// An owned item's detail: name, count, description, picture and the use button, set up by the
// item's type. Using it leads to the tournament lobby (tickets), to the contact form (real
// goods) or to the server (322); the popup then closes.
#include <cstdint>
#include <memory>
#include <string>

#include "app/games/dz/bag/DZBagModel.h"
#include "packages/mvc/Popup.h"

namespace felt {

struct DZItemInfo;

class DZBagPopupView : public Popup {
public:
    static constexpr const char* NAME = "DZBagPopupView";
    static constexpr const char* LAYOUT = "dz/dz_bag_item_describe";
    // From the use of real goods to the contact form.
    static constexpr float CONTACT_DELAY = 0.5f;

    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZBagPopupView> create(DZBagItem infoData);

    // The catalogue name; an item the catalogue lacks shows its configuration id.
    static std::string itemName(int64_t configID, const DZItemInfo* info);
    static std::string itemPicture(const DZItemInfo& info);

    const DZBagItem& infoData() const { return infoData_; }
    // The catalogue type; 0 for an item the catalogue lacks.
    int64_t itemType() const { return itemType_; }
    void useItem();

private:
    void init(DZBagItem infoData);

    DZBagItem infoData_;
    int64_t itemType_ = 0;
    std::string desc_;
};

}  // namespace felt
