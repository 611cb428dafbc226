/*
 * Takes one button out of a loaded layout, keeps it as the item, and fills it with a picture
 * chosen by prop id and a price text.
 */
#include "app/games/dz/table/DZTablePropItem.h"

#include <cstdio>

#include "app/common/GlobalFunctions.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

std::unique_ptr<DZTablePropItem> DZTablePropItem::create() {
    auto item = std::make_unique<DZTablePropItem>();
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    // An owning pointer, so the button outlives the layout root it is about to leave.
    auto button = std::static_pointer_cast<eng::ui::Button>(
        require<eng::ui::Button>(root.get(), "Button_1", LAYOUT).shared_from_this());
    auto* text = &require<eng::Label>(button.get(), "Text_1", LAYOUT);
    // The item is the button alone; the layout's root is only its carrier.
    button->removeFromParent(false);
    item->button = std::move(button);
    // Not owned: the label sits under the button, which keeps it alive.
    item->numTxt = text;
    return item;
}

void DZTablePropItem::setData(const Data& data) {
    char picture[96];
    // Id 3 gives "dz/image/dz_common/tykj/dz_dj3.png".
    std::snprintf(picture, sizeof picture, PICTURE, static_cast<int>(data.id));
    button->loadTextures(picture, picture, "");
    numTxt->setString("$" + std::to_string(data.num));
}

}  // namespace felt
